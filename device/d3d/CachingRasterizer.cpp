/*
 * Keeps one or two screen-sized pixel surfaces in memory, each paired with a map of one 16-bit
 * word per pixel. InitCache must succeed before the other calls have anything to work on; it takes
 * size and format from the current screen description. The first cache is the one that callers
 * lock and write, and the second holds a copy that can be scrolled back into the first.
 * ReleaseCaches drops both and is also the first step of each InitCache.
 */
#include "device/d3d/CachingRasterizer.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "core/DebugLog.h"

// Rows are packed without padding, so a surface 640 pixels wide at 2 bytes per pixel has a pitch
// of 1280.
CDeviceSurface::CDeviceSurface(uint32_t width, uint32_t height, const SurfaceDesc& f)
    : uWidth(width), uHeight(height), uBytes(f.uBytesPerPixel), iPitch(int32_t(width * f.uBytesPerPixel)), format(f) {
  vPixels.assign(size_t(iPitch) * height, 0);
}

SurfaceDesc CDeviceSurface::Describe() const {
  SurfaceDesc d = format;
  d.pPixels = const_cast<uint8_t*>(vPixels.data());
  d.uWidth = uWidth;
  d.uHeight = uHeight;
  d.iPitch = iPitch;
  d.uBytesPerPixel = uBytes;
  d.uAlphaMask = 0;
  uint32_t bits = 0;
  // Each m &= m - 1 clears the lowest set bit, so the loop counts mask bits. Masks 0xF800, 0x07E0
  // and 0x001F give 5 + 6 + 5 = 16.
  for (uint32_t m : {d.uRedMask, d.uGreenMask, d.uBlueMask})
    for (; m; m &= m - 1) ++bits;
  d.uColorDepth = bits;
  return d;
}

CCachingRasterizer::~CCachingRasterizer() { ReleaseCaches(); }

void CCachingRasterizer::ReleaseCaches() {
  delete pFirst;
  delete pSecond;
  pFirst = pSecond = nullptr;
  vFirstMap.clear();
  vSecondMap.clear();
  // The locked-surface pointer may refer to the cache's own description, whose pixels have just
  // been freed.
  if (pLockedSurface == &cacheDesc) pLockedSurface = nullptr;
  ClearSurfaceDesc(cacheDesc);
}

// Returns 0 when there is no map to reset and -1 after resetting it. The pixels are left alone.
int CCachingRasterizer::InvalidateCacheResult() {
  if (vFirstMap.empty()) return 0;
  std::fill(vFirstMap.begin(), vFirstMap.end(), uint16_t(0xFFFF));
  return -1;
}

void CCachingRasterizer::InvalidateCache() { InvalidateCacheResult(); }

void CCachingRasterizer::ClearCache(bool surface, bool map, uint8_t fill) {
  if (map && !vFirstMap.empty()) std::fill(vFirstMap.begin(), vFirstMap.end(), uint16_t(0xFFFF));
  if (surface && pFirst) std::memset(pFirst->Pixels(), fill, size_t(pFirst->Pitch()) * pFirst->Height());
}

void CCachingRasterizer::ClearSecondCache() {
  if (!vSecondMap.empty()) std::fill(vSecondMap.begin(), vSecondMap.end(), uint16_t(0xFFFF));
  if (pSecond) std::memset(pSecond->Pixels(), 0, size_t(pSecond->Pitch()) * pSecond->Height());
}

bool CCachingRasterizer::InitCache(bool withSecond) {
  // Released before the screen is checked, so a failed call leaves no caches rather than the
  // previous ones.
  ReleaseCaches();
  SurfaceDesc* screen = GetSurfaceDesc();
  if (!screen || screen->uWidth == 0 || screen->uHeight == 0 || screen->uBytesPerPixel == 0) {
    DebugPrintf("Could not create DirectDraw");
    return false;
  }
  SurfaceDesc f = *screen;
  f.uAlphaMask = 0;
  pFirst = new CDeviceSurface(screen->uWidth, screen->uHeight, f);
  if (withSecond) pSecond = new CDeviceSurface(screen->uWidth, screen->uHeight, f);
  cacheDesc = pFirst->Describe();
  // The description keeps size and format, but its pixel pointer stays null until LockCacheSurface
  // fills it in.
  cacheDesc.pPixels = nullptr;
  iCacheRect[0] = 0;
  iCacheRect[1] = 0;
  iCacheRect[2] = int(screen->uWidth) - 1;
  iCacheRect[3] = int(screen->uHeight) - 1;
  uCacheState = 0;
  size_t words = size_t(screen->uWidth) * screen->uHeight;
  vFirstMap.assign(words, 0);
  if (withSecond) vSecondMap.assign(words, 0);
  return true;
}

// The window drawing context is not there: the blits through it fail
// (true means failed for these).
bool CCachingRasterizer::ShowCache() { return true; }
bool CCachingRasterizer::SaveScreenToCache() { return true; }
bool CCachingRasterizer::SaveScreenToSecondCache() { return true; }
bool CCachingRasterizer::ShowSecondCache(int, int, int) { return true; }

bool CCachingRasterizer::CopyCacheToSecond() {
  if (!pFirst || !pSecond) return true;
  if (!vFirstMap.empty() && !vSecondMap.empty()) vSecondMap = vFirstMap;
  // One byte count serves both surfaces because InitCache makes them with the same size and
  // format.
  std::memcpy(pSecond->Pixels(), pFirst->Pixels(), size_t(pFirst->Pitch()) * pFirst->Height());
  return false;
}

// As the other blits between the caches: true means failed, here that
// there is no second cache to copy from. A scroll past the screen copies
// nothing and has not failed.
bool CCachingRasterizer::ScrollSecondCacheToCache(int dx, int dy, int margin) {
  if (!pFirst || !pSecond || vFirstMap.empty() || vSecondMap.empty()) return true;
  int w = int(pFirst->Width()), h = int(pFirst->Height());
  // Only the overlap is copied. With width 640 and dx 10, 630 columns move from column 0 to column
  // 10; with dx -10 they move from column 10 to column 0. The uncovered strip keeps what the first
  // cache held.
  int rows = h - std::abs(dy), cols = w - std::abs(dx);
  if (rows > 0 && cols > 0) {
    for (int y = 0; y < rows; ++y) {
      const uint16_t* src = vSecondMap.data() + size_t(y + std::max(-dy, 0)) * w + std::max(-dx, 0);
      uint16_t* dst = vFirstMap.data() + size_t(y + std::max(dy, 0)) * w + std::max(dx, 0);
      std::memmove(dst, src, size_t(cols) * 2);
    }
  }
  // Pixels are copied over a smaller area than the map: 630 columns with a margin of 8 copy 622,
  // leaving out the right and bottom edges of the overlap.
  int bw = cols - margin, bh = rows - margin;
  if (bw > 0 && bh > 0) {
    uint32_t b = pFirst->BytesPerPixel();
    for (int y = 0; y < bh; ++y) {
      const uint8_t* src = pSecond->Pixels() + size_t(y + std::max(-dy, 0)) * pSecond->Pitch() +
                           size_t(std::max(-dx, 0)) * b;
      uint8_t* dst = pFirst->Pixels() + size_t(y + std::max(dy, 0)) * pFirst->Pitch() + size_t(std::max(dx, 0)) * b;
      std::memmove(dst, src, size_t(bw) * b);
    }
  }
  return false;
}

SurfaceDesc* CCachingRasterizer::LockCacheSurface() {
  if (!pFirst) return nullptr;
  // Described afresh on each lock, because unlocking cleared the pixel pointer. The returned
  // record belongs to this object and is reused by the next lock.
  cacheDesc = pFirst->Describe();
  pLockedSurface = &cacheDesc;
  return &cacheDesc;
}

// Clears the shared record, so a caller still holding it sees a null pixel pointer; the surface
// itself stays allocated.
void CCachingRasterizer::UnlockCacheSurface() { cacheDesc.pPixels = nullptr; }
