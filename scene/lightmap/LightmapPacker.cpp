/*
 * Fills square texture pages with blocks of texels and keeps the coordinates of the faces they
 * belong to in step. The packer offers a block to its last page; the page asks the free-rectangle
 * search for a spot, copies the texels and rewrites the coordinates through the pointer it was
 * given. That pointer stays with the placement, because the repack moves blocks and converts the
 * same coordinates again, so the caller's arrays must outlive it. The order is: add blocks,
 * optimise the last page once, then take the textures or write the files.
 */
#include "scene/lightmap/LightmapPacker.h"

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstring>

#include "core/DebugLog.h"
#include "scene/render/RenderManager.h"
#include "scene/texture/Texture.h"

namespace {
constexpr uint32_t kPageCreationFlags = 0x1 | 0x2 | 0x100;
constexpr uint32_t kWhite = 0xFFFFFFFFu;

// Null unless the bitmap holds pixels of 4 bytes each, so the result can be written as whole
// uint32_t texels.
uint32_t* PagePixels(CTexture* t) {
  TextureBitmap* b = t ? t->GetBitmap() : nullptr;
  return b && b->HasPixels() && b->uBytesPerPixel == 4 ? reinterpret_cast<uint32_t*>(b->GetMipData(0)) : nullptr;
}

// Copies a w × h block into the page at (left, top); the page's row length
// is its bitmap's width, and texels outside the bitmap are left out.
void CopyBlock(CTexture* page, const uint32_t* texels, int32_t w, int32_t h, int32_t left, int32_t top) {
  uint32_t* dst = PagePixels(page);
  if (!dst || !texels) return;
  const TextureBitmap* b = page->GetBitmap();
  const int32_t pw = int32_t(b->uWidth), ph = int32_t(b->uHeight);
  for (int32_t y = 0; y < h && top + y < ph; ++y) {
    // Clips the copy at the right edge while source rows still step by the full w: a block 10 wide
    // at left 250 of a 256 page copies 6 texels per row.
    int32_t n = std::min(w, pw - left);
    if (n > 0) std::memcpy(dst + size_t(top + y) * size_t(pw) + size_t(left), texels + size_t(y) * size_t(w), 4 * size_t(n));
  }
}
}  // namespace

bool RectsOverlap(const LightmapRect& a, const LightmapRect& b) {
  return a.iTop <= b.iBottom && b.iTop <= a.iBottom && a.iLeft <= b.iRight && b.iLeft <= a.iRight;
}

// A 40 × 10 block (39, 9) goes before a 30 × 30 one (29, 29) although its area is smaller: 29 − 39
// = −10.
int CompareLightmapRects(const LightmapRect& a, const LightmapRect& b) {
  const int32_t aw = a.iRight - a.iLeft, ah = a.iBottom - a.iTop;
  const int32_t bw = b.iRight - b.iLeft, bh = b.iBottom - b.iTop;
  const int32_t aMax = std::max(aw, ah), bMax = std::max(bw, bh);
  if (aMax == bMax) return (bw + bh) - (aw + ah);
  return bMax - aMax;
}

bool FindFreeLightmapRect(const std::vector<LightmapRect>& rects, int32_t w, int32_t h, int32_t pageWidth,
                          int32_t pageHeight, LightmapRect& out) {
  if (w <= 0 || h <= 0 || w > pageWidth || h > pageHeight) return false;
  LightmapRect c;
  c.iLeft = 0, c.iTop = 0, c.iRight = w - 1, c.iBottom = h - 1;
  int32_t nextRow = INT32_MAX;
  // Every move restarts the scan from the first rectangle: simple and slow
  // (quadratic per block at worst), which an offline tool can afford.
  for (size_t i = 0; i < rects.size();) {
    const LightmapRect& r = rects[i];
    // Tracks the smallest useful drop: one row below the nearest bottom edge that still reaches
    // the candidate's top. A larger step could jump over a gap.
    if (r.iBottom < nextRow && r.iBottom >= c.iTop) nextRow = r.iBottom + 1;
    if (RectsOverlap(r, c)) {
      // r.iRight + w is the new inclusive right edge, hence the strict comparison with the page
      // width.
      if (r.iRight + w < pageWidth) {
        c.iLeft = r.iRight + 1;
        c.iRight = r.iRight + w;
      } else {
        // nextRow is always set here: the overlapping rectangle itself
        // reaches down to the candidate's top or below.
        c.iLeft = 0;
        c.iRight = w - 1;
        c.iTop = nextRow;
        c.iBottom = nextRow + h - 1;
        if (c.iBottom >= pageHeight) return false;
        // The old value now equals the candidate's top, and no bottom edge at or below that row
        // could replace it; unless it is reset, the next drop would stay on the same row forever.
        nextRow = INT32_MAX;
      }
      i = 0;
      continue;
    }
    ++i;
  }
  out.iLeft = c.iLeft, out.iTop = c.iTop, out.iRight = c.iRight, out.iBottom = c.iBottom;
  return true;
}

CTexture* CreateLightmapPageTexture(uint32_t size) {
  std::vector<uint32_t> white(size_t(size) * size, kWhite);
  auto* t = new CTexture();
  if (!t->CreateFromPixels(white.data(), 4, size, size, 0xff0000, 0xff00, 0xff, 0, kPageCreationFlags, "LightMap",
                           true)) {
    delete t;
    return nullptr;
  }
  // The brightness scale the texels are stored at; loading compares it.
  t->uFlags |= uint32_t(GetRenderGlobals().iLightShift) << 12;
  return t;
}

// ---------------------------------------------------------------- page

LightmapPage::~LightmapPage() {
  if (bOwnsTexture) delete pTexture;
}

bool LightmapPage::AddRect(float* coords, int32_t w, int32_t h, const uint32_t* texels) {
  LightmapRect r;
  if (!FindFreeLightmapRect(vRects, w, h, kLightmapPageSize, kLightmapPageSize, r)) return false;
  // The page keeps its own copy of the texels because Optimize draws the block again into another
  // texture.
  r.vPixels.assign(texels, texels + size_t(w) * size_t(h));
  r.pCoords = coords;
  CopyBlock(pTexture, texels, w, h, r.iLeft, r.iTop);
  if (coords)
    for (int k = 0; k < 3; ++k) {
      // For a block at left 64, a u of 3.5 texels becomes 67.5 / 256, about 0.264.
      coords[2 * k] = (coords[2 * k] + float(r.iLeft)) / float(kLightmapPageSize);
      coords[2 * k + 1] = (coords[2 * k + 1] + float(r.iTop)) / float(kLightmapPageSize);
    }
  vRects.push_back(std::move(r));
  return true;
}

// Works out the whole new layout in a separate list first, so if it does not fit or no texture can
// be made, the rectangles, coordinates and texture stay as they were.
void LightmapPage::Optimize() {
  if (vRects.empty()) return;
  // Ties beyond the comparison keep their packing order, so a run repeats.
  std::stable_sort(vRects.begin(), vRects.end(),
                   [](const LightmapRect& a, const LightmapRect& b) { return CompareLightmapRects(a, b) < 0; });
  std::vector<LightmapRect> placed(vRects.size());
  int32_t extentX = 0, extentY = 0;
  for (size_t i = 0; i < vRects.size(); ++i) {
    const LightmapRect& r = vRects[i];
    // These are one less than the block's size in texels, so left + w gives an inclusive right
    // edge; the copy below adds the 1 back.
    const int32_t w = r.iRight - r.iLeft, h = r.iBottom - r.iTop;
    LightmapRect& p = placed[i];
    if (i == 0) {
      p.iLeft = 0, p.iTop = 0, p.iRight = w, p.iBottom = h;
    } else {
      int32_t best = INT32_MAX;
      LightmapRect candidate;
      // Tries the spots right of and below every block already placed and keeps the one that grows
      // the enclosing square least; on a tie the first wins. A free spot always exists, at the
      // latest beyond the rightmost block.
      for (size_t q = 0; q < i; ++q) {
        for (int side = 0; side < 2; ++side) {
          const LightmapRect& Q = placed[q];
          candidate.iLeft = side == 0 ? Q.iRight + 1 : Q.iLeft;
          candidate.iTop = side == 0 ? Q.iTop : Q.iBottom + 1;
          candidate.iRight = candidate.iLeft + w;
          candidate.iBottom = candidate.iTop + h;
          const int32_t cost = std::max({extentX, extentY, candidate.iRight, candidate.iBottom});
          if (cost >= best) continue;
          bool free = true;
          for (size_t o = 0; o < i && free; ++o) free = !RectsOverlap(candidate, placed[o]);
          if (!free) continue;
          best = cost;
          p.iLeft = candidate.iLeft, p.iTop = candidate.iTop, p.iRight = candidate.iRight,
          p.iBottom = candidate.iBottom;
        }
      }
    }
    extentX = std::max(extentX, p.iRight);
    extentY = std::max(extentY, p.iBottom);
  }
  int32_t width = kLightmapPageSize, height = kLightmapPageSize;
  if (extentX < width && extentY < height) {
    // Extents are inclusive, so half the side must hold extent + 1 texels: an extent of 100 halves
    // 256 to 128 (256 ≥ 202) and stops there (128 < 202).
    while (width >= 2 * extentX + 2 && height >= 2 * extentY + 2) {
      width /= 2;
      height /= 2;
    }
    CTexture* page = CreateLightmapPageTexture(uint32_t(width));
    if (page) {
      for (size_t i = 0; i < vRects.size(); ++i) {
        LightmapRect& r = vRects[i];
        const LightmapRect& p = placed[i];
        CopyBlock(page, r.vPixels.data(), r.iRight - r.iLeft + 1, r.iBottom - r.iTop + 1, p.iLeft, p.iTop);
        if (r.pCoords)
          for (int k = 0; k < 3; ++k) {
            float& u = r.pCoords[2 * k];
            float& v = r.pCoords[2 * k + 1];
            // Goes back to texels of the full page, shifts by the block's move and divides by the
            // new side, which serves both axes as the page is square. A u of 0.5 in a block moved
            // from left 100 to 0 gives (128 − 100) / 128 = 0.21875.
            u = (u * float(kLightmapPageSize) + float(p.iLeft - r.iLeft)) / float(width);
            v = (v * float(kLightmapPageSize) + float(p.iTop - r.iTop)) / float(width);
          }
        // The bounds change last, since the copy size and the coordinate shift above are taken
        // from the old ones.
        r.iLeft = p.iLeft, r.iTop = p.iTop, r.iRight = p.iRight, r.iBottom = p.iBottom;
      }
      if (bOwnsTexture) delete pTexture;
      pTexture = page;
      bOwnsTexture = 1;
    } else {
      DebugPrintf("LightmapPacker: the shrunk page could not be made; the page keeps its size.\n");
    }
  }
  // Swapping with an empty vector releases the memory, which clear() need not do. With the texels
  // gone, a page cannot be repacked a second time.
  for (LightmapRect& r : vRects) std::vector<uint32_t>().swap(r.vPixels);
}

// ---------------------------------------------------------------- packer

int32_t LightmapPacker::AddRect(float* coords, int32_t w, int32_t h, const uint32_t* texels) {
  if (!vPages.empty() && vPages.back()->AddRect(coords, w, h, texels)) return int32_t(vPages.size()) - 1;
  if (w <= 0 || h <= 0 || w > kLightmapPageSize || h > kLightmapPageSize) {
    DebugPrintf("LightmapPacker: a %i x %i block does not fit a page.\n", int(w), int(h));
    return -1;
  }
  CTexture* texture = CreateLightmapPageTexture(uint32_t(kLightmapPageSize));
  if (!texture) return -1;
  auto* page = new LightmapPage();
  page->pTexture = texture;
  vPages.push_back(page);
  // This cannot fail for lack of room: the size was checked above and the page is still empty.
  page->AddRect(coords, w, h, texels);
  return int32_t(vPages.size()) - 1;
}

void LightmapPacker::OptimizeLastPage() {
  if (!vPages.empty()) vPages.back()->Optimize();
}

// Call it after OptimizeLastPage, which may replace the last page's texture. The pages still point
// at their textures but no longer delete them.
void LightmapPacker::TakePageTextures(std::vector<CTexture*>& out) {
  for (LightmapPage* p : vPages) {
    out.push_back(p->pTexture);
    p->bOwnsTexture = 0;
  }
}

std::string LightmapPageFileName(const std::string& base, int page, const char* extension) {
  char number[16];
  // At least two digits: page 7 gives "07", page 120 gives "120".
  std::snprintf(number, sizeof number, "%2.2i", page);
  return base + "_LtMap_" + number + extension;
}

bool LightmapPacker::WritePages(const std::string& base) {
  bool ok = true;
  for (size_t i = 0; i < vPages.size(); ++i) {
    CTexture* t = vPages[i]->pTexture;
    if (!t) continue;
    // &= does not short-circuit, so a failed file does not keep the remaining ones from being
    // written.
    ok &= t->SaveRecordFile(LightmapPageFileName(base, int(i), ".lit"), 0);
    ok &= t->SaveTarga(LightmapPageFileName(base, int(i), ".tga"), false);
  }
  Clear();
  return ok;
}

void LightmapPacker::Clear() {
  for (LightmapPage* p : vPages) delete p;
  vPages.clear();
}
