/*
 * Reduces ARGB pixels to a small palette and packs each level as signed run bytes followed by
 * palette indexes. BuildPalette gathers the distinct non-transparent colours and folds the
 * cheapest ones away, EncodePaletteLevel maps pixels onto the result through
 * FindNearestPaletteIndex, and DecodePaletteLevel expands the runs again. PaletteDistance is the
 * measure of likeness behind both merging and lookup. Only indexes are stored, so the decoder
 * needs the encoder's palette in the same order.
 */
#include "scene/texture/PaletteCodec.h"

#include <algorithm>
#include <set>
#include <unordered_map>

#include "core/DebugLog.h"

namespace {
constexpr uint32_t kTransparentBelow = 0x10000000;
// Both signs of a run length must fit a signed byte: 123 opaque pixels are coded as 0x85, which
// int8_t reads back as -123.
constexpr size_t kMaxRun = 123;

// Differences of two bytes lie in -255..255, so the offset of 256 keeps every index inside the
// table.
struct Squares {
  int v[512];
  Squares() {
    for (int d = -256; d < 256; ++d) v[d + 256] = d * d;
  }
  int operator()(int d) const { return v[d + 256]; }
};
const Squares& SquareTable() {
  static const Squares table;
  return table;
}

bool IsTransparent(uint32_t p) { return p < kTransparentBelow; }
}  // namespace

int PaletteDistance(uint32_t x, uint32_t y) {
  const Squares& sq = SquareTable();
  int d = sq(int(x & 0xff) - int(y & 0xff)) + sq(int((x >> 8) & 0xff) - int((y >> 8) & 0xff)) +
          sq(int((x >> 16) & 0xff) - int((y >> 16) & 0xff));
  int ax = int(x >> 24), ay = int(y >> 24);
  bool partialX = ax != 0 && ax != 255, partialY = ay != 0 && ay != 255;
  if (partialX && partialY) return d + sq((ax - ay) / 4);
  // The colour terms sum to at most 3 * 255 * 255 = 195075, so 650000 outweighs them: an opaque
  // pixel takes an opaque entry whenever the palette has one.
  return d + (ax == ay ? 0 : 650000);
}

int FindNearestPaletteIndex(uint32_t colour, const uint32_t* palette, size_t size) {
  int best = 0, bestDistance = 0;
  for (size_t i = 0; i < size; ++i) {
    int d = PaletteDistance(colour, palette[i]);
    if (i == 0 || d < bestDistance) {
      best = int(i);
      bestDistance = d;
    }
  }
  return best;
}

std::vector<uint32_t> BuildPalette(const uint32_t* pixels, size_t count, size_t maxColours) {
  struct Entry {
    uint32_t uColour;
    uint64_t uCount;
    float fError;
    int iNearest;
    bool bAlive;
  };
  std::vector<Entry> entries;
  std::unordered_map<uint32_t, int> byColour;
  for (size_t i = 0; i < count; ++i) {
    uint32_t p = pixels[i];
    if (IsTransparent(p)) continue;
    // Close shades share an entry: 0x87654321 becomes 0x80644220. Alpha 0xff is kept whole, so
    // opaque colours stay opaque.
    p = p > 0xfeffffff ? (p & 0xfffefefe) : (p & 0xf0fefefe);
    auto [it, fresh] = byColour.emplace(p, int(entries.size()));
    if (fresh)
      entries.push_back({p, 1, 0.0f, -1, true});
    else
      ++entries[size_t(it->second)].uCount;
  }
  std::vector<uint32_t> out;
  if (entries.size() <= maxColours) {
    for (const Entry& e : entries) out.push_back(e.uColour);
    return out;
  }

  // Repeatedly fold the colour whose loss costs least (its pixel count times
  // the distance to its nearest neighbour) into that neighbour. Only the
  // absorber and the colours that had the removed one as nearest change.
  const int n = int(entries.size());
  std::vector<std::vector<int>> referrers(static_cast<size_t>(n));
  // The queue orders by fError, so an entry must be erased before findNearest changes its cost and
  // inserted again afterwards. The index breaks ties; without it the set would drop colours of
  // equal cost as duplicates.
  auto byCost = [&](int a, int b) {
    if (entries[size_t(a)].fError != entries[size_t(b)].fError)
      return entries[size_t(a)].fError < entries[size_t(b)].fError;
    return a > b;
  };
  std::set<int, decltype(byCost)> queue(byCost);
  auto findNearest = [&](int i) {
    Entry& e = entries[size_t(i)];
    int best = -1, bestDistance = 0;
    for (int j = 0; j < n; ++j) {
      if (j == i || !entries[size_t(j)].bAlive) continue;
      int d = PaletteDistance(e.uColour, entries[size_t(j)].uColour);
      if (best < 0 || d < bestDistance) {
        best = j;
        bestDistance = d;
      }
    }
    e.iNearest = best;
    // Three pixels at distance 4 cost 12 and one pixel at distance 10 costs 10, so the single
    // pixel's colour goes first.
    e.fError = float(double(e.uCount) * bestDistance);
    if (best >= 0) referrers[size_t(best)].push_back(i);
  };
  for (int i = 0; i < n; ++i) findNearest(i);
  for (int i = 0; i < n; ++i) queue.insert(i);

  size_t alive = size_t(n);
  float lastLogged = -1.0f;
  // A last remaining colour has no neighbour to be folded into, hence the second condition.
  while (alive > maxColours && alive > 1) {
    int victim = *queue.begin();
    queue.erase(queue.begin());
    Entry& v = entries[size_t(victim)];
    v.bAlive = false;
    --alive;
    int absorber = v.iNearest;
    if (v.fError != lastLogged) {
      DebugPrintf("%.2f.\n", double(v.fError));
      lastLogged = v.fError;
    }
    queue.erase(absorber);
    // The absorber keeps its own colour and only gains weight, so distances between the survivors
    // never change.
    entries[size_t(absorber)].uCount += v.uCount;
    findNearest(absorber);
    queue.insert(absorber);
    std::vector<int> stale;
    stale.swap(referrers[size_t(victim)]);
    for (int r : stale) {
      // Entries are not taken out of a referrer list when they find another nearest colour, so the
      // list can hold outdated or repeated indexes.
      if (r == absorber || !entries[size_t(r)].bAlive || entries[size_t(r)].iNearest != victim) continue;
      queue.erase(r);
      findNearest(r);
      queue.insert(r);
    }
  }
  // Largest cost first, as the reduction last ordered them.
  for (auto it = queue.rbegin(); it != queue.rend(); ++it) out.push_back(entries[size_t(*it)].uColour);
  return out;
}

size_t EncodePaletteLevel(std::vector<uint8_t>& out, const uint32_t* pixels, const uint32_t* palette, size_t size,
                          size_t count) {
  size_t start = out.size();
  uint8_t last = 0;
  bool pending = false, opaqueWritten = false;
  size_t pendingAt = 0;
  size_t i = 0;
  while (i < count) {
    bool transparent = IsTransparent(pixels[i]);
    size_t run = 1;
    while (i + run < count && run < kMaxRun && IsTransparent(pixels[i + run]) == transparent) ++run;
    if (transparent) {
      out.push_back(uint8_t(run));
      out.push_back(last);
      out.push_back(last);
      // The second index waits for the next opaque run. Two transparent pixels, three opaque ones
      // with indexes 4, 4, 7 and one transparent pixel give 02 04 04, FD 04 04 07, 01 07 07. A
      // position is kept, not a pointer, because out may reallocate.
      pendingAt = out.size() - 1;
      pending = true;
    } else {
      out.push_back(uint8_t(-int(run)));
      uint8_t first = uint8_t(FindNearestPaletteIndex(pixels[i], palette, size));
      if (pending) {
        out[pendingAt] = first;
        if (!opaqueWritten) out[pendingAt - 1] = first;
        pending = false;
      }
      for (size_t k = 0; k < run; ++k) {
        last = k == 0 ? first : uint8_t(FindNearestPaletteIndex(pixels[i + k], palette, size));
        out.push_back(last);
      }
      opaqueWritten = true;
    }
    i += run;
  }
  return out.size() - start;
}

bool DecodePaletteLevel(uint32_t* dst, size_t pixelCount, const uint8_t* coded, size_t length,
                        const uint32_t* palette, size_t size) {
  size_t at = 0, i = 0;
  while (i < length) {
    int c = int8_t(coded[i++]);
    if (c < 0) {
      size_t run = size_t(-c);
      // Comparing with what is left, rather than adding to i or at, cannot overflow. Pixels of
      // earlier runs are already written when a later run is refused.
      if (run > length - i || run > pixelCount - at) return false;
      for (size_t k = 0; k < run; ++k) {
        uint8_t index = coded[i++];
        if (index >= size) return false;
        dst[at++] = palette[index];
      }
    } else {
      if (length - i < 2 || size_t(c) > pixelCount - at) return false;
      uint8_t i1 = coded[i], i2 = coded[i + 1];
      i += 2;
      // An all-transparent chain has an empty palette and codes index 0.
      if (size && (i1 >= size || i2 >= size)) return false;
      uint32_t c1 = size ? palette[i1] & 0xffffff : 0, c2 = size ? palette[i2] & 0xffffff : 0;
      // The left half takes the colour before the gap and the rest the colour after it, with alpha
      // 0; a run of 5 splits into 2 and 3.
      size_t half = size_t(c) / 2;
      for (size_t k = 0; k < size_t(c); ++k) dst[at++] = k < half ? c1 : c2;
    }
  }
  return true;
}
