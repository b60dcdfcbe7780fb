/*
 * Reduces a 24-bit picture to a palette of 16-bit colours with one index per pixel, and assembles
 * the complete image block in memory. CreateFromRgb counts the colours in a histogram of packed
 * keys, ChoosePalette thins them out by merging cheap ones into their nearest neighbours, and the
 * pixels are then matched against the result. The indices are stored as a plain block or pass
 * through EncodeImageRow, which also carries transparency levels. A 15-colour conversion leaves
 * its first sixteen entries in a process-wide table that later 240-colour conversions start from,
 * so the order of conversions changes the outcome.
 */
#include "image/ImageConvert.h"

#include <algorithm>
#include <cstring>

#include "image/GenericImage.h"
#include "image/PalettizedImage.h"

// Hands out the writable static itself, not a copy, so a change through the pointer is seen by
// later callers. There is no locking around it.
uint16_t* GetSharedColorTable() {
  static uint16_t table[16] = {0x7FFF, 0x7FFF, 0x7FFF, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
  return table;
}

namespace {

enum class PixelClass { None, Run, Literal, Skip, Translucent, Shadow, ShadowRun };

void PutU16(std::vector<uint8_t>& out, size_t n) {
  out.push_back(static_cast<uint8_t>(n));
  out.push_back(static_cast<uint8_t>(n >> 8));
}

}  // namespace

// Works in two passes: the first gives each pixel a class, looking ahead and at the class before
// it, and the second joins neighbours of equal class into codes. Source colours matter only for
// levels 1 to 30, where black pixels become shadow codes that store no index.
void EncodeImageRow(std::vector<uint8_t>& out, const uint8_t* indices, const uint8_t* levels, const uint8_t* source,
                    int width) {
  std::vector<PixelClass> cls(static_cast<size_t>(width > 0 ? width : 0), PixelClass::None);
  PixelClass prev = PixelClass::None;
  for (int x = 0; x < width; ++x) {
    int remain = width - x;
    uint8_t idx = indices[x];
    // A run must begin with four equal indices and more than four pixels left, which also keeps x
    // + 3 inside the row. Five equal pixels alone in a row give 0x85 and the index; four give the
    // literal 0xC4 and four indices.
    bool fourIdx = remain > 4 && indices[x + 1] == idx && indices[x + 2] == idx && indices[x + 3] == idx;
    // prev can be Run only from the second pixel on, so x - 1 is valid here.
    bool sameRun = prev == PixelClass::Run && idx == indices[x - 1];
    PixelClass c;
    if (!levels) {
      // Right after a run, a pixel with another index becomes a literal even if four equal ones
      // follow; the new run can start one pixel later. Neighbouring Run pixels therefore share one
      // index.
      c = (sameRun || (prev != PixelClass::Run && fourIdx)) ? PixelClass::Run : PixelClass::Literal;
    } else {
      int lv = levels[x];
      if (lv >= 31) {
        bool fourLv = remain > 4 && levels[x + 1] == lv && levels[x + 2] == lv && levels[x + 3] == lv;
        // With levels, the end-of-row limit also applies to a run already going. Ten equal opaque
        // pixels give a run of 6 and a literal of 4, where the branch without levels gives one run
        // of 10.
        c = remain > 4 && (sameRun || (prev != PixelClass::Run && fourIdx && fourLv)) ? PixelClass::Run
                                                                                      : PixelClass::Literal;
      } else if (lv == 0) {
        c = PixelClass::Skip;
      } else {
        const uint8_t* s = source + 3 * static_cast<size_t>(x);
        // A black pixel at the same level carries the shadow run on without the four-pixel
        // look-ahead, so a run can reach the row's end. A pixel with colour leaves it as
        // Translucent.
        bool afterShadowRun = prev == PixelClass::ShadowRun && levels[x - 1] == lv;
        if (afterShadowRun && s[0] != 0) {
          c = PixelClass::Translucent;
        } else if (afterShadowRun && s[1] == 0 && s[2] == 0) {
          c = PixelClass::ShadowRun;
        } else if (s[0] | s[1] | s[2]) {
          c = PixelClass::Translucent;
        } else {
          // Needing four remaining pixels keeps both the levels and the twelve source bytes read
          // below inside the row.
          bool shadowRun = remain >= 4 && levels[x + 1] == lv && levels[x + 2] == lv && levels[x + 3] == lv;
          for (int g = 0; shadowRun && g < 3; ++g)
            shadowRun = s[4 * g] == s[4 * g + 1] && s[4 * g] == s[4 * g + 2] && s[4 * g] == s[4 * g + 3];
          c = shadowRun ? PixelClass::ShadowRun : PixelClass::Shadow;
        }
      }
    }
    cls[static_cast<size_t>(x)] = c;
    prev = c;
  }

  int x = 0;
  while (x < width) {
    PixelClass c = cls[static_cast<size_t>(x)];
    int n = 1;
    bool byteCount = c == PixelClass::Run || c == PixelClass::Literal;
    while (x + n < width && cls[static_cast<size_t>(x + n)] == c) {
      // The count shares its byte with the code, leaving six bits. A count of 64 would turn 0x80
      // into 0xC0, the literal code. A run of 100 is split into 63 and 37: 0xBF, index, 0xA5,
      // index.
      if (byteCount && n == 63) break;
      // One code holds one level for a shadow run, one index for a run.
      if (c == PixelClass::ShadowRun && levels[x + n] != levels[x]) break;
      if (c == PixelClass::Run && indices[x + n] != indices[x]) break;
      ++n;
    }
    // A wholly transparent row thus shrinks to the single end byte, which GetImageBounds relies on
    // to pass over empty rows at the top.
    if (c == PixelClass::Skip && x + n == width) break;  // the terminator covers it
    switch (c) {
      case PixelClass::Run:
        out.push_back(static_cast<uint8_t>(0x80 + n));
        out.push_back(indices[x]);
        break;
      case PixelClass::Literal:
        out.push_back(static_cast<uint8_t>(0xC0 + n));
        out.insert(out.end(), indices + x, indices + x + n);
        break;
      case PixelClass::Skip:
        out.push_back(0x01);
        // The count goes out low byte first, so 300 pixels become 0x2C 0x01. It has 16 bits,
        // enough for the 32767 pixels CreateFromRgb allows in a row.
        PutU16(out, static_cast<size_t>(n));
        break;
      case PixelClass::Translucent:
        out.push_back(0x02);
        PutU16(out, static_cast<size_t>(n));
        for (int i = 0; i < n; ++i) {
          out.push_back(indices[x + i]);
          out.push_back(levels[x + i]);
        }
        break;
      case PixelClass::Shadow:
        out.push_back(0x04);
        PutU16(out, static_cast<size_t>(n));
        out.insert(out.end(), levels + x, levels + x + n);
        break;
      case PixelClass::ShadowRun:
        out.push_back(0x05);
        PutU16(out, static_cast<size_t>(n));
        out.push_back(levels[x]);
        break;
      case PixelClass::None:
        break;
    }
    x += n;
  }
  out.push_back(0x00);
}

namespace {

// Packs colours as 5-6-5 bits when b16 is set, otherwise 5-5-5. Red 255, green 128, blue 8 gives
// 0xFC01 in the first and 0x7E01 in the second. Keys from the two layouts must not be mixed, since
// the same bits mean different colours.
struct ColourSpace {
  bool b16;
  int Key(int r, int g, int b) const {
    return b16 ? ((r >> 3) << 11) | ((g >> 2) << 5) | (b >> 3) : ((r >> 3) << 10) | ((g >> 3) << 5) | (b >> 3);
  }
  // Squared distance in units of the packed components, not of 8-bit values. In 5-6-5 green has
  // twice as many steps, so an equal 8-bit difference weighs more there than in red or blue.
  int Distance(int a, int b) const {
    int ar, ag, ab, br, bg, bb;
    if (b16) {
      ar = (a >> 11) & 31, ag = (a >> 5) & 63, ab = a & 31;
      br = (b >> 11) & 31, bg = (b >> 5) & 63, bb = b & 31;
    } else {
      ar = (a >> 10) & 31, ag = (a >> 5) & 31, ab = a & 31;
      br = (b >> 10) & 31, bg = (b >> 5) & 31, bb = b & 31;
    }
    return (ar - br) * (ar - br) + (ag - bg) * (ag - bg) + (ab - bb) * (ab - bb);
  }
};

// One candidate palette entry. uCount grows as removed colours hand over their pixels, while uCost
// stays as last computed by FindNearest.
struct Colour {
  int iKey;
  uint64_t uCount;
  int iNearest;  // index into the colour list
  uint64_t uCost;
  uint32_t uVersion;  // bumped whenever the cost changes
  bool bAlive;
};

// Colours live in a grid of their components, at most one per cell, so the
// nearest colour is found by searching shells around a cell outwards.
class CColourGrid {
public:
  // 65536 cells cover the keys of both layouts; -1 marks an empty cell.
  explicit CColourGrid(const ColourSpace& cs) : cs(cs), iGreenLevels(cs.b16 ? 64 : 32), vCell(65536, -1) {}
  void Set(int key, int colour) { vCell[static_cast<size_t>(key)] = colour; }
  // The alive colour nearest to key other than itself; ties go to the
  // smaller key. -1 when there is none.
  int Nearest(int key, int self, const std::vector<Colour>& cols, int& outDist) const {
    int r0, g0, b0;
    Split(key, r0, g0, b0);
    int best = -1, bestD = 0, bestKey = 0;
    const int maxR = iGreenLevels;
    // Starts at 1 because a cell holds at most one colour, so the start cell can only be the
    // colour itself. The first hit need not be the nearest: a corner of shell 2 has squared
    // distance 12, while shell 3 may hold a colour at 9, so the search goes on for another shell.
    for (int rad = 1; rad <= maxR; ++rad) {
      for (int dr = -rad; dr <= rad; ++dr) {
        int r = r0 + dr;
        if (r < 0 || r > 31) continue;
        for (int dg = -rad; dg <= rad; ++dg) {
          int g = g0 + dg;
          if (g < 0 || g >= iGreenLevels) continue;
          bool edge = dr == -rad || dr == rad || dg == -rad || dg == rad;
          // On the rim of the shell the whole blue range is walked; inside it only the two end
          // faces are new, hence the step of 2 * rad. For rad 2 that means -2 to 2 on the rim, but
          // just -2 and 2 within.
          for (int db = -rad; db <= rad; db += edge ? 1 : 2 * rad) {
            int b = b0 + db;
            if (b < 0 || b > 31) continue;
            int k = Join(r, g, b);
            int c = vCell[static_cast<size_t>(k)];
            if (c < 0 || c == self || !cols[static_cast<size_t>(c)].bAlive) continue;
            int d = dr * dr + dg * dg + db * db;
            if (best < 0 || d < bestD || (d == bestD && k < bestKey)) {
              best = c;
              bestD = d;
              bestKey = k;
            }
          }
        }
      }
      // Anything in a further shell is at least (rad + 1)^2 away.
      if (best >= 0 && bestD <= (rad + 1) * (rad + 1)) break;
    }
    outDist = bestD;
    return best;
  }

private:
  void Split(int key, int& r, int& g, int& b) const {
    if (cs.b16) {
      r = (key >> 11) & 31, g = (key >> 5) & 63, b = key & 31;
    } else {
      r = (key >> 10) & 31, g = (key >> 5) & 31, b = key & 31;
    }
  }
  int Join(int r, int g, int b) const { return cs.b16 ? (r << 11) | (g << 5) | b : (r << 10) | (g << 5) | b; }

  ColourSpace cs;
  int iGreenLevels;
  std::vector<int> vCell;
};

// The cost of dropping a colour is its pixel count times the squared distance to its replacement:
// 10 pixels at distance 1 cost 10, 3 pixels at distance 9 cost 27, so the first goes sooner.
// Raising the version makes heap entries queued earlier for this colour stale.
void FindNearest(std::vector<Colour>& cols, size_t i, const CColourGrid& grid) {
  int d = 0;
  int best = grid.Nearest(cols[i].iKey, static_cast<int>(i), cols, d);
  cols[i].iNearest = best;
  cols[i].uCost = best < 0 ? 0 : cols[i].uCount * static_cast<uint64_t>(d);
  cols[i].uVersion++;
}

// Colours of the picture reduced to at most limit entries, most important
// first.
std::vector<int> ChoosePalette(const std::vector<uint32_t>& histogram, size_t limit, const ColourSpace& cs) {
  // Greedy reduction: the cheapest colour is removed again and again, giving its pixels to its
  // nearest neighbour, until limit colours remain. The list is built in rising key order, which
  // settles ties in the stable sorts.
  std::vector<Colour> cols;
  for (size_t k = 0; k < histogram.size(); ++k)
    if (histogram[k]) cols.push_back(Colour{static_cast<int>(k), histogram[k], -1, 0, 0, true});
  std::vector<int> out;
  // With few enough colours nothing is merged, and importance is simply the pixel count. The
  // reduced list below is ordered by cost instead.
  if (cols.size() <= limit) {
    std::stable_sort(cols.begin(), cols.end(), [](const Colour& a, const Colour& b) { return a.uCount > b.uCount; });
    for (const Colour& c : cols) out.push_back(c.iKey);
    return out;
  }
  CColourGrid grid(cs);
  for (size_t i = 0; i < cols.size(); ++i) grid.Set(cols[i].iKey, static_cast<int>(i));
  // Needs the complete grid from the loop before; a colour not yet entered there would be missed
  // as a neighbour.
  for (size_t i = 0; i < cols.size(); ++i) FindNearest(cols, i, grid);
  // Order by decreasing cost once; the rank breaks ties among equal costs
  // (the colour furthest down goes first).
  std::vector<size_t> order(cols.size());
  for (size_t i = 0; i < order.size(); ++i) order[i] = i;
  std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) { return cols[a].uCost > cols[b].uCost; });
  std::vector<size_t> rank(cols.size());
  for (size_t i = 0; i < order.size(); ++i) rank[order[i]] = i;
  // Who names each colour as its nearest, so a removal revisits only them.
  std::vector<std::vector<int>> referrers(cols.size());
  for (size_t i = 0; i < cols.size(); ++i)
    if (cols[i].iNearest >= 0) referrers[static_cast<size_t>(cols[i].iNearest)].push_back(static_cast<int>(i));
  struct Entry {
    uint64_t uCost;
    size_t uRank;
    size_t uIndex;
    uint32_t uVersion;
  };
  // The standard heap keeps the greatest element in front, so this reversed order brings the
  // lowest cost there. Of two entries with cost 5 and ranks 2 and 7, the one with rank 7 is taken
  // first.
  auto later = [](const Entry& a, const Entry& b) {
    return a.uCost != b.uCost ? a.uCost > b.uCost : a.uRank < b.uRank;
  };
  std::vector<Entry> heap;
  for (size_t i = 0; i < cols.size(); ++i) heap.push_back(Entry{cols[i].uCost, rank[i], i, cols[i].uVersion});
  std::make_heap(heap.begin(), heap.end(), later);
  size_t alive = cols.size();
  while (alive > limit && !heap.empty()) {
    std::pop_heap(heap.begin(), heap.end(), later);
    Entry e = heap.back();
    heap.pop_back();
    Colour& victim = cols[e.uIndex];
    // Changed costs are pushed as new entries instead of being updated in place, so an entry
    // counts only if its version is still current.
    if (!victim.bAlive || victim.uVersion != e.uVersion) continue;  // stale entry
    victim.bAlive = false;
    --alive;
    grid.Set(victim.iKey, -1);
    // Must come before the loop over the referrers: if the receiver had the victim as its own
    // nearest, its cost is recomputed there with the enlarged count. Otherwise its queued cost
    // stays as it was.
    if (victim.iNearest >= 0) cols[static_cast<size_t>(victim.iNearest)].uCount += victim.uCount;
    std::vector<int> refs;
    // The list is moved out first because the loop appends to the lists of the new nearest
    // colours. After the loop, living colours again point to living neighbours.
    refs.swap(referrers[e.uIndex]);
    for (int r : refs) {
      Colour& c = cols[static_cast<size_t>(r)];
      if (!c.bAlive || c.iNearest != static_cast<int>(e.uIndex)) continue;
      FindNearest(cols, static_cast<size_t>(r), grid);
      if (c.iNearest >= 0) referrers[static_cast<size_t>(c.iNearest)].push_back(r);
      heap.push_back(Entry{c.uCost, rank[static_cast<size_t>(r)], static_cast<size_t>(r), c.uVersion});
      std::push_heap(heap.begin(), heap.end(), later);
    }
  }
  std::vector<size_t> rest;
  for (size_t i : order)
    if (cols[i].bAlive) rest.push_back(i);
  std::stable_sort(rest.begin(), rest.end(), [&](size_t a, size_t b) { return cols[a].uCost > cols[b].uCost; });
  for (size_t i : rest) out.push_back(cols[i].iKey);
  return out;
}

}  // namespace

bool CPalettizedImage::CreateFromRgb(CGenericImage& source) {
  if (source.GetBitsPerPixel() != 24 || !(source.GetStateFlags() & kImgStatePixels)) return false;
  DropData();
  const int w = source.GetWidth(), h = source.GetHeight();
  // Width and height are stored as signed 16-bit header fields. The limit also keeps the pixel
  // total below 2^30, within the 32-bit histogram counters.
  if (w > 32767 || h > 32767) return false;
  const ColourSpace cs{iPixelFormat == 16};
  const plat::CDibSection& dib = source.Dib();

  std::vector<uint32_t> histogram(65536, 0);
  for (int y = 0; y < h; ++y) {
    const uint8_t* p = dib.Row(y);
    for (int x = 0; x < w; ++x, p += 3) histogram[static_cast<size_t>(cs.Key(p[2], p[1], p[0]))]++;
  }

  // An explicit count wins over the option flags; -1 means none was given. The clamp afterwards
  // turns 0 into 1 and caps the count at 256, the most an 8-bit index can address.
  int limit = iFixedColorCount != -1              ? iFixedColorCount
              : (uOptionFlags & kImgOpt240Colors) ? 240
              : (uOptionFlags & kImgOpt15Colors)  ? 15
                                                  : 255;
  limit = std::clamp(limit, 1, 256);
  std::vector<int> chosen = ChoosePalette(histogram, static_cast<size_t>(limit), cs);

  std::vector<uint16_t> palette;
  int matchFirst = 0, matchEnd;
  uint16_t* shared = GetSharedColorTable();
  if (uOptionFlags & kImgOpt240Colors) {
    palette.assign(256, 0);
    std::copy(shared, shared + 16, palette.begin());
    // An explicit count may yield up to 256 colours, but only 240 places remain behind the sixteen
    // shared ones. Places left over stay 0.
    for (size_t i = 0; i < chosen.size() && i < 240; ++i) palette[16 + i] = static_cast<uint16_t>(chosen[i]);
    // Matching starts at 1, so entry 0 is not picked by colour and is left for transparent pixels.
    matchFirst = 1;
    matchEnd = 255;
  } else if (uOptionFlags & kImgOpt15Colors) {
    palette.assign(256, 0x7FE0);
    palette[0] = 0;
    for (size_t i = 0; i < 15; ++i) palette[1 + i] = i < chosen.size() ? static_cast<uint16_t>(chosen[i]) : 0;
    // Publishes the new colours; 240-colour conversions that run after this one take them as their
    // first sixteen entries.
    std::copy(palette.begin(), palette.begin() + 16, shared);
    matchFirst = 1;
    matchEnd = 255;
  } else {
    for (int k : chosen) palette.push_back(static_cast<uint16_t>(k));
    matchEnd = static_cast<int>(palette.size());
  }

  // Index plane, with a per-key cache of the nearest entry.
  std::vector<int16_t> cache(65536, -1);
  // Finds the palette index for a key: an exact entry ends the search, otherwise the first entry
  // at the smallest distance wins. The cache holds 16-bit values so that -1 can mean unknown
  // beside indices 0 to 255.
  auto match = [&](int key) -> uint8_t {
    if (cache[static_cast<size_t>(key)] >= 0) return static_cast<uint8_t>(cache[static_cast<size_t>(key)]);
    int best = matchFirst, bestD = -1;
    for (int i = matchFirst; i < matchEnd; ++i) {
      if (palette[static_cast<size_t>(i)] == key) {
        best = i;
        break;
      }
      int d = cs.Distance(key, palette[static_cast<size_t>(i)]);
      if (bestD < 0 || d < bestD) {
        best = i;
        bestD = d;
      }
    }
    cache[static_cast<size_t>(key)] = static_cast<int16_t>(best);
    return static_cast<uint8_t>(best);
  };
  const bool dither = (uOptionFlags & kImgOptDither) != 0;
  const uint8_t* alpha = source.GetAlphaPlane();
  const bool keyOn = source.IsColorKeyOn();
  const uint32_t key = source.GetColorKey();
  const bool withLevels = alpha || keyOn;
  std::vector<uint8_t> indices(size_t(w) * size_t(h)), levels(withLevels ? indices.size() : 0);
  for (int y = 0; y < h; ++y) {
    const uint8_t* p = dib.Row(y);
    for (int x = 0; x < w; ++x, p += 3) {
      size_t i = size_t(y) * size_t(w) + size_t(x);
      int b = p[0], g = p[1], r = p[2];
      // On every other pixel, in a checkerboard, a component with bit 2 set is raised by 4, which
      // lifts it to the next 5-bit step. The value 12 becomes 16 and packs to 2 instead of 1,
      // while 8 stays at 1. The result may be a key the histogram did not contain, which match
      // resolves by distance.
      if (dither && ((x + y) & 1) == 0) {
        b = std::min(b + (b & 4), 255);
        g = std::min(g + (g & 4), 255);
        r = std::min(r + (r & 4), 255);
      }
      uint8_t idx = match(cs.Key(r, g, b));
      if (alpha) {
        // Scales 0 to 255 down to levels 0 to 31. Alpha below 8 gives level 0, and exactly those
        // pixels get index 0. An alpha plane takes precedence over the colour key.
        levels[i] = static_cast<uint8_t>(alpha[i] / 8);
        if (alpha[i] < 8) idx = 0;
      } else if (keyOn) {
        // Compares the untouched source bytes, since dithering may have altered r, g and b. The
        // lowest byte of the key is blue.
        bool isKey = p[0] == (key & 0xFF) && p[1] == ((key >> 8) & 0xFF) && p[2] == ((key >> 16) & 0xFF);
        levels[i] = isKey ? 0 : 31;
        if (isKey) idx = 0;
      }
      indices[i] = idx;
    }
  }

  // A plain block has no room for levels, so transparency forces row coding. Otherwise coding is
  // chosen if more than a quarter of the positions start four equal indices: 160 pixels need at
  // least 41.
  bool coded = withLevels;
  if (!coded && !dither && w >= 16) {
    size_t repeats = 0, total = indices.size();
    for (size_t i = 0; i + 5 <= total; ++i)
      if (indices[i] == indices[i + 1] && indices[i] == indices[i + 2] && indices[i] == indices[i + 3]) ++repeats;
    coded = repeats > total / 4;
  }

  ImageHeader hdr;
  hdr.iWidth = static_cast<int16_t>(w);
  hdr.iHeight = static_cast<int16_t>(h);
  hdr.uRowCoding = coded ? 1 : 0;
  hdr.iPaletteCount = static_cast<int16_t>(palette.size());
  hdr.uColorFormat = static_cast<uint8_t>(iPixelFormat == 16 ? 16 : 15);
  size_t base = kImageHeaderSize + 2 * palette.size();
  std::vector<uint8_t> pix;
  if (coded) {
    pix.resize(4 * size_t(h));
    for (int y = 0; y < h; ++y) {
      // The offset counts from the start of the image and is taken before the row is appended.
      // With 255 colours and 2 rows, base is 33 + 510 = 543 and the first row starts at 543 + 8 =
      // 551. pix.data() is fetched anew for each row because appending may move the buffer.
      WriteU32(pix.data() + 4 * size_t(y), static_cast<uint32_t>(base + pix.size()));
      size_t row = size_t(y) * size_t(w);
      EncodeImageRow(pix, indices.data() + row, withLevels ? levels.data() + row : nullptr, dib.Row(y), w);
    }
  } else {
    pix = std::move(indices);
  }
  std::vector<uint8_t> data(base + pix.size());
  hdr.uTotalSize = static_cast<uint32_t>(data.size());
  WriteImageHeader(data.data(), hdr);
  for (size_t i = 0; i < palette.size(); ++i) WriteU16(data.data() + kImageHeaderSize + 2 * i, palette[i]);
  std::memcpy(data.data() + base, pix.data(), pix.size());
  // Saved and put back so that the pixel format is the same after AdoptOwned, whatever that call
  // sets.
  int format = iPixelFormat;
  bool ok = AdoptOwned(std::move(data));
  iPixelFormat = format;
  if (ok) {
    std::vector<uint8_t>& own = vOwned;
    // GetImageBounds follows the row offsets unchecked, so it runs only once the data has been
    // accepted. The header was written with zero bounds, which are now replaced in place.
    ImageRect b = GetImageBounds(own.data(), own.size());
    WriteU32(own.data() + kImgOffBounds, static_cast<uint32_t>(b.left));
    WriteU32(own.data() + kImgOffBounds + 4, static_cast<uint32_t>(b.top));
    WriteU32(own.data() + kImgOffBounds + 8, static_cast<uint32_t>(b.right));
    WriteU32(own.data() + kImgOffBounds + 12, static_cast<uint32_t>(b.bottom));
  }
  return ok;
}
