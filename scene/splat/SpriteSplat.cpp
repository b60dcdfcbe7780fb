/*
 * Blends small coloured dots into a 15- or 16-bit surface on the CPU. RasterizeSpriteToGrid16
 * checks its input and picks the Splat instance for the green width, which fixes the shifts at
 * compile time. Splat then takes the particles in list order, rejects those that do not fit or
 * fail the depth test, marks the depth buffer and passes nine pixels to BlendPixel. Since later
 * particles blend over earlier results, the order of the list shows in the picture.
 */
#include "scene/splat/SpriteSplat.h"

#include <cmath>

// Alpha 200 gives 200 at the centre, 150 at an edge and 100 at a corner. Splat computes the same
// weights itself, so the two must be changed together.
uint32_t SplatWeight(uint32_t a, int dx, int dy) {
  const int away = (dx != 0) + (dy != 0);
  if (away == 0) return a;
  if (away == 1) return a / 2 + a / 4;
  return a / 2;
}

namespace {
// w must not exceed 255, or 255 - w wraps. Full weight on 255 gives 254, which still shifts down
// to the top value of 31 or 63.
inline uint32_t Blend(uint32_t old8, uint32_t colour8, uint32_t w) { return (old8 * (255 - w) + colour8 * w) >> 8; }

// green bits 6 (5-6-5) or 5 (5-5-5); the channel is read from its top five
// bits either way.
template <int GreenBits>
inline uint16_t BlendPixel(uint16_t p, uint32_t r, uint32_t g, uint32_t b, uint32_t w) {
  // The blend divides by 256, not 255: at weight 0 it would still darken
  // every channel by a step, so a pixel of weight 0 keeps its value.
  if (w == 0) return p;
  constexpr int kGreenShift = 5;
  constexpr int kRedShift = 5 + GreenBits;
  const uint32_t oldR = ((p >> kRedShift) & 0x1f) << 3;
  const uint32_t oldG = ((p >> (kGreenShift + GreenBits - 5)) & 0x1f) << 3;
  const uint32_t oldB = (p & 0x1f) << 3;
  const uint32_t nr = Blend(oldR, r, w) >> 3;
  const uint32_t ng = Blend(oldG, g, w) >> (8 - GreenBits);
  const uint32_t nb = Blend(oldB, b, w) >> 3;
  return uint16_t((nr << kRedShift) | (ng << kGreenShift) | nb);
}

template <int GreenBits>
void Splat(const SurfaceDesc& s, uint16_t* depth, const SplatParticle* const* list, size_t count) {
  // The footprint needs one pixel on every side: at width 640, x ends at 638 and x + 1 at 639. The
  // negated test below also rejects NaN.
  const float maxX = float(s.uWidth) - 1.0f, maxY = float(s.uHeight) - 1.0f;
  for (size_t n = 0; n < count; ++n) {
    const SplatParticle* q = list[n];
    if (!q) continue;
    // Compared as floats first, so that no value outside int's range is
    // ever converted.
    if (!(q->fScreenX >= 1.0f && q->fScreenX < maxX && q->fScreenY >= 1.0f && q->fScreenY < maxY)) continue;
    const int x = int(q->fScreenX), y = int(q->fScreenY);
    if (depth) {
      const double scaled = double(q->fDepth) * 65536.0;
      // Keeps the value within int64_t, since converting a larger one is undefined.
      if (!std::isfinite(scaled) || std::fabs(scaled) >= 9.0e18) continue;
      const uint16_t d = uint16_t(int64_t(scaled) & 0xffff);
      // Moves the particle 64 steps nearer: depth 0.5 scales to 32768 and is tested as 32704. The
      // centre pixel alone decides for the whole footprint.
      const uint16_t mark = uint16_t(d - 64);
      uint16_t* centre = depth + size_t(y) * s.uWidth + size_t(x);
      if (*centre < mark) continue;
      for (int dy = -1; dy <= 1; ++dy) {
        uint16_t* row = centre + std::ptrdiff_t(dy) * std::ptrdiff_t(s.uWidth);
        row[-1] = row[0] = row[1] = mark;
      }
    }
    const uint32_t c = q->uColor;
    const uint32_t b = c & 0xff, g = (c >> 8) & 0xff, r = (c >> 16) & 0xff, a = c >> 24;
    const uint32_t wEdge = a / 2 + a / 4, wCorner = a / 2;
    for (int dy = -1; dy <= 1; ++dy) {
      // iPitch counts bytes, while the depth rows above count entries; the signed casts let dy =
      // -1 step back a row.
      uint16_t* row = reinterpret_cast<uint16_t*>(s.pPixels + std::ptrdiff_t(y + dy) * s.iPitch) + x;
      const uint32_t wSide = dy == 0 ? wEdge : wCorner;
      const uint32_t wMid = dy == 0 ? a : wEdge;
      row[-1] = BlendPixel<GreenBits>(row[-1], r, g, b, wSide);
      row[0] = BlendPixel<GreenBits>(row[0], r, g, b, wMid);
      row[1] = BlendPixel<GreenBits>(row[1], r, g, b, wSide);
    }
  }
}
}  // namespace

void RasterizeSpriteToGrid16(const SurfaceDesc& surface, uint16_t* depthBuffer,
                             const SplatParticle* const* particles, size_t count) {
  if (!surface.pPixels || !particles || surface.uWidth < 3 || surface.uHeight < 3) return;
  if (surface.uColorDepth == 16)
    Splat<6>(surface, depthBuffer, particles, count);
  else if (surface.uColorDepth == 15)
    Splat<5>(surface, depthBuffer, particles, count);
}
