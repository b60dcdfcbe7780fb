#pragma once
// A rasterizer that draws nothing and is always inside a scene, with a
// 640 by 480 surface: enough for the render manager to run its passes in
// benchmarks and fuzz targets that measure or probe what comes before the
// device.
#include "scene/render/RasterizerInterface.h"

class CNullSceneRasterizer : public CRasterizerInterface {
public:
  CNullSceneRasterizer() {
    surface.uWidth = 640;
    surface.uHeight = 480;
  }
  SurfaceDesc* GetSurfaceDesc() override { return &surface; }
  SurfaceDesc* LockBackBuffer() override { return nullptr; }
  SurfaceDesc* LockPrimarySurface() override { return nullptr; }
  void SetCamera(CameraView&, const float*) override {}
  void DrawTriangles(const TLVertex*, int, const uint16_t*, int, CTexture*, CTexture*, float) override {}
  bool IsInScene() override { return true; }
  SurfaceDesc surface;
};
