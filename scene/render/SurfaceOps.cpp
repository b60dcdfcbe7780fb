/*
 * Draws in software into pixel memory described by a SurfaceDesc: clipped pixels, filled
 * rectangles, copies and flat-coloured triangles with an optional 16-bit depth map. Colours arrive
 * as ARGB words and are packed through the surface's channel masks before they are stored. The
 * triangle filler first works out one span per row, then walks the spans to test depth and write
 * pixels. Its span table is static and shared by all calls, so two fills must not run at the same
 * time.
 */
#include "scene/render/SurfaceOps.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <vector>

#include "scene/texture/PixelOps.h"
#include "scene/render/Draw2DTarget.h"

namespace {
uint32_t PlaceChannel(uint32_t channel8, uint32_t mask) { return Place8BitsInMask(channel8, mask); }

// x0 to x1 are inclusive, and the span is empty when x1 < x0; z0 is the depth at x0 and dz its
// change per pixel.
struct CSpan {
  int x0, x1;
  float z0, dz;
};
// Sized from the surface being filled, so no surface height overruns it.
std::vector<CSpan>& SpanTable(size_t rows) {
  static std::vector<CSpan> table;
  if (table.size() < rows) table.resize(rows);
  return table;
}

// Channels are mixed in place, without shifting them down; 64 bits are needed because a channel in
// the top byte times 255 overflows 32. Masking then drops the fraction that spills below the
// channel: mask 0xF800, full red over black at alpha 128 gives 0x7C7C, kept as 0x7800. The
// destination keeps its own alpha.
uint32_t BlendPixel(uint32_t dst, uint32_t src, uint32_t alpha, const SurfaceDesc& s) {
  uint32_t out = 0;
  for (uint32_t mask : {s.uRedMask, s.uGreenMask, s.uBlueMask}) {
    uint32_t d = dst & mask, c = src & mask;
    uint64_t mixed = (static_cast<uint64_t>(c) * alpha + static_cast<uint64_t>(d) * (255 - alpha)) / 255;
    out |= static_cast<uint32_t>(mixed) & mask;
  }
  return out | (dst & s.uAlphaMask);
}
}  // namespace

void ClearSurfaceDesc(SurfaceDesc& desc) { desc = SurfaceDesc(); }

// The target shares this pixel memory, which must outlive its use. Two-byte pixels report
// uColorDepth because they can hold either 15 or 16 colour bits.
void SurfaceDesc::CopyTo(Draw2DTarget& target) const {
  target.pPixels = pPixels;
  target.uWidth = uWidth;
  target.uHeight = uHeight;
  target.iPitch = iPitch;
  target.uBitsPerPixel = uBytesPerPixel == 2 ? uColorDepth : uBytesPerPixel * 8;
  target.hImage.Reset();
}

uint32_t ArgbToSurfacePixel(const SurfaceDesc& s, uint32_t argb) {
  return PlaceChannel((argb >> 16) & 0xFF, s.uRedMask) | PlaceChannel((argb >> 8) & 0xFF, s.uGreenMask) |
         PlaceChannel(argb & 0xFF, s.uBlueMask) | PlaceChannel(argb >> 24, s.uAlphaMask);
}

void SurfacePutPixel16(SurfaceDesc& s, int x, int y, uint32_t argb) {
  if (!s.pPixels || s.uBytesPerPixel != 2) return;
  if (x < 0 || y < 0 || static_cast<uint32_t>(x) >= s.uWidth || static_cast<uint32_t>(y) >= s.uHeight) return;
  uint16_t px = static_cast<uint16_t>(ArgbToSurfacePixel(s, argb));
  std::memcpy(s.pPixels + static_cast<ptrdiff_t>(y) * s.iPitch + x * 2, &px, 2);
}

// right and bottom are inclusive: left 0 and right 3 fill four columns. SurfacePutPixel16 ignores
// pixels outside the surface.
void SurfaceFillRect16(SurfaceDesc& s, int left, int top, int right, int bottom, uint32_t argb) {
  if (s.uBytesPerPixel != 2) return;
  for (int y = top; y <= bottom; ++y)
    for (int x = left; x <= right; ++x) SurfacePutPixel16(s, x, y, argb);
}

bool SurfaceCopyRect(SurfaceDesc& target, int tx, int ty, int width, int height, const SurfaceDesc& source, int sx,
                     int sy) {
  if (!target.pPixels || !source.pPixels) return false;
  // Two surfaces of one colour depth can still differ in pixel size.
  if (target.uColorDepth != source.uColorDepth || target.uBytesPerPixel != source.uBytesPerPixel) return false;
  // Moves both origins by the more negative one so that they stay aligned: tx = -3, sx = 2, width
  // 10 becomes tx = 0, sx = 5, width 7.
  auto shift = [&](int& a, int& b, int& size) {
    int n = std::min(a, b);
    if (n < 0) {
      a -= n;
      b -= n;
      size += n;
    }
  };
  shift(tx, sx, width);
  shift(ty, sy, height);
  width = std::min({width, static_cast<int>(target.uWidth) - tx, static_cast<int>(source.uWidth) - sx});
  height = std::min({height, static_cast<int>(target.uHeight) - ty, static_cast<int>(source.uHeight) - sy});
  if (width <= 0 || height <= 0) return true;
  size_t bpp = target.uBytesPerPixel;
  for (int row = 0; row < height; ++row) {
    uint8_t* d = target.pPixels + static_cast<ptrdiff_t>(ty + row) * target.iPitch + static_cast<ptrdiff_t>(tx) * bpp;
    const uint8_t* s =
        source.pPixels + static_cast<ptrdiff_t>(sy + row) * source.iPitch + static_cast<ptrdiff_t>(sx) * bpp;
    std::memmove(d, s, static_cast<size_t>(width) * bpp);
  }
  return true;
}

void SoftwareFillTriangle(const TLVertex& a, const TLVertex& b, const TLVertex& c, SurfaceDesc& target,
                          uint16_t* depthMap, uint32_t argb) {
  // Culls by winding, which has to happen before the sort by y loses the vertex order. (0,0),
  // (10,0), (0,10) gives 100 and is drawn; swapping the last two gives -100.
  if ((c.sy - a.sy) * (b.sx - a.sx) - (b.sy - a.sy) * (c.sx - a.sx) < 0.0f) return;
  const int w = static_cast<int>(target.uWidth), h = static_cast<int>(target.uHeight);
  if (w <= 0 || h <= 0) return;
  if ((a.sx < 0 && b.sx < 0 && c.sx < 0) || (a.sy < 0 && b.sy < 0 && c.sy < 0) ||
      (a.sx > w && b.sx > w && c.sx > w) || (a.sy > h && b.sy > h && c.sy > h))
    return;
  const uint32_t pixel = ArgbToSurfacePixel(target, argb);
  const uint32_t alpha = argb >> 24;
  const bool translucent = alpha != 255;
  // Smaller depths are nearer. A translucent pixel still passes up to 4 depth steps behind the
  // stored value, and it leaves that value unchanged.
  const int bias = translucent ? 4 : 0;

  // Sort by y and walk the two sides into per-row spans.
  const TLVertex* v[3] = {&a, &b, &c};
  std::sort(v, v + 3, [](const TLVertex* p, const TLVertex* q) { return p->sy < q->sy; });
  // Rows run from the top edge up to but not including the bottom one: sy 2.0 to 5.0 covers 2, 3
  // and 4. A triangle starting at 5.0 takes row 5, so a shared edge is not drawn twice.
  int yStart = std::max(0, static_cast<int>(std::ceil(v[0]->sy)));
  int yEnd = std::min(h - 1, static_cast<int>(std::ceil(v[2]->sy)) - 1);
  if (yStart > yEnd) return;
  std::vector<CSpan>& spans = SpanTable(static_cast<size_t>(h));
  auto edgeAt = [](const TLVertex* p, const TLVertex* q, float y, float& x, float& z) {
    float t = (q->sy == p->sy) ? 0.0f : (y - p->sy) / (q->sy - p->sy);
    x = p->sx + (q->sx - p->sx) * t;
    z = p->sz + (q->sz - p->sz) * t;
  };
  for (int y = yStart; y <= yEnd; ++y) {
    float fy = static_cast<float>(y);
    float xl, zl, xr, zr;
    edgeAt(v[0], v[2], fy, xl, zl);
    if (fy < v[1]->sy)
      edgeAt(v[0], v[1], fy, xr, zr);
    else
      edgeAt(v[1], v[2], fy, xr, zr);
    if (xl > xr) {
      std::swap(xl, xr);
      std::swap(zl, zr);
    }
    CSpan& s = spans[static_cast<size_t>(y)];
    s.x0 = static_cast<int>(std::ceil(xl));
    s.x1 = static_cast<int>(std::ceil(xr)) - 1;
    s.dz = (xr > xl) ? (zr - zl) / (xr - xl) : 0.0f;
    // Carries the depth from the exact edge to the first pixel column; the left clip below then
    // advances it by the skipped columns.
    s.z0 = zl + (static_cast<float>(s.x0) - xl) * s.dz;
    if (s.x0 < 0) {
      s.z0 += s.dz * static_cast<float>(-s.x0);
      s.x0 = 0;
    }
    s.x1 = std::min(s.x1, w - 1);
  }
  const size_t bpp = target.uBytesPerPixel;
  for (int y = yStart; y <= yEnd; ++y) {
    const CSpan& s = spans[static_cast<size_t>(y)];
    uint8_t* row = target.pPixels ? target.pPixels + static_cast<ptrdiff_t>(y) * target.iPitch : nullptr;
    uint16_t* zrow = depthMap ? depthMap + static_cast<size_t>(y) * static_cast<size_t>(w) : nullptr;
    float z = s.z0;
    for (int x = s.x0; x <= s.x1; ++x, z += s.dz) {
      if (zrow) {
        float zc = std::clamp(z, 0.0f, 1.0f) * 65535.0f;
        int depth = static_cast<int>(zc);
        if (depth > static_cast<int>(zrow[x]) + bias) continue;
        if (!translucent) zrow[x] = static_cast<uint16_t>(depth);
      }
      if (!row) continue;
      uint8_t* p = row + static_cast<size_t>(x) * bpp;
      uint32_t out = pixel;
      if (translucent && zrow) {
        // Starts at zero because a two-byte pixel fills just part of the word.
        uint32_t under = 0;
        std::memcpy(&under, p, bpp);
        out = BlendPixel(under, pixel, alpha, target);
      }
      std::memcpy(p, &out, bpp);
    }
  }
}
