/*
 * Builds a cleared frame out of the virtual calls alone, and replays drawn triangles in software
 * into the cache map.
 */
#include "scene/render/RasterizerInterface.h"

#include "scene/render/SurfaceOps.h"

bool CRasterizerInterface::ShowBlankFrame() {
  if (!IsDeviceReady()) return false;
  if (BeginFrame()) {
    Clear(true, true, 0xFF000000u);
    EndScene();
  }
  return EndFrame();
}

void CRasterizerInterface::TrackDirtyTriangles(const TLVertex* vertices, const uint16_t* indices,
                                               int triangleCount) {
  if (!bDirtyTracking) return;
  uint16_t* map = GetCacheBuffer();
  SurfaceDesc* surface = GetSurfaceDesc();
  if (!map || !surface) return;
  // Works on a copy, so that taking away the pixel pointer leaves the device's own description
  // intact.
  SurfaceDesc depthOnly = *surface;
  depthOnly.pPixels = nullptr;
  for (int t = 0; t < triangleCount; ++t)
    SoftwareFillTriangle(vertices[indices[3 * t]], vertices[indices[3 * t + 1]], vertices[indices[3 * t + 2]],
                         depthOnly, map, 0xFFFFFFFFu);
}
