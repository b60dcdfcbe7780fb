#pragma once
// Small particles splatted straight into a locked 16-bit surface: each
// particle blends a fixed 3 × 3 footprint of its colour into the pixels
// around its screen point, weighted by its alpha, after an optional test
// against a 16-bit depth buffer. No division and no texture per pixel.
#include <cstddef>
#include <cstdint>

#include "scene/render/RasterizerInterface.h"

// One projected particle as the particle renderer lays it out.
struct SplatParticle {
  float fScreenX = 0.0f;
  float fScreenY = 0.0f;
  float fDepth = 0.0f;  // 0 near .. 1 far
  uint32_t uUnused = 0;
  uint32_t uColor = 0;  // bytes blue, green, red, alpha from the lowest
};

// The footprint weight of a pixel dx, dy (each −1, 0 or 1) from the
// particle's own pixel, for the particle's alpha.
uint32_t SplatWeight(uint32_t alpha, int dx, int dy);

// Blends every particle of the list, in order, into surface (uColorDepth 16
// for 5-6-5, 15 for 5-5-5; any other format draws nothing). depthBuffer
// holds one u16 per pixel, uWidth entries a row, or is null for no depth
// test. Particles whose footprint would leave the surface are skipped, and
// so are particles with a coordinate or depth that is not a finite number.
void RasterizeSpriteToGrid16(const SurfaceDesc& surface, uint16_t* depthBuffer,
                             const SplatParticle* const* particles, size_t count);
