#pragma once
// Small software routines on a described surface: single pixels, filled
// rectangles, copies between surfaces and a depth-tested triangle fill. All
// of them clip to the surface, whatever the caller passes.
#include <cstdint>

#include "scene/render/RasterizerInterface.h"
#include "scene/texture/PixelOps.h"

// An ARGB colour in the surface's pixel format.
uint32_t ArgbToSurfacePixel(const SurfaceDesc& s, uint32_t argb);

void SurfacePutPixel16(SurfaceDesc& s, int x, int y, uint32_t argb);
// Inclusive bounds; 2-byte surfaces only.
void SurfaceFillRect16(SurfaceDesc& s, int left, int top, int right, int bottom, uint32_t argb);
// False when a surface is missing or their formats differ; true also when
// clipping leaves nothing.
bool SurfaceCopyRect(SurfaceDesc& target, int tx, int ty, int width, int height, const SurfaceDesc& source, int sx,
                     int sy);

// Fills one screen-space triangle, front faces only. With a depth map the
// interpolated depth is tested against it (and written); with no pixels only
// the depth map is written.
void SoftwareFillTriangle(const TLVertex& a, const TLVertex& b, const TLVertex& c, SurfaceDesc& target,
                          uint16_t* depthMap, uint32_t argb);
