/*
 * Copies triangle batches and lines out of the caller's buffers into lists a test reads
 * afterwards, beside an ordered log of frame, scene and camera calls. Drawing is recorded whether
 * or not a scene is open. Nothing here clears the lists, so they grow until the test empties them.
 */
#pragma once
// A rasterizer that draws nothing and records what it was asked to draw,
// for tests of the scene side.
#include <string>
#include <vector>

#include "core/math/CameraView.h"
#include "scene/render/RasterizerInterface.h"

class CRecordingRasterizer : public CRasterizerInterface {
public:
  struct Draw {
    std::vector<TLVertex> vertices;
    std::vector<uint16_t> indices;
    CTexture* first;
    CTexture* second;
  };
  struct Line {
    TLVertex a, b;
  };

  CRecordingRasterizer() {
    surface.uWidth = 640;
    surface.uHeight = 480;
    surface.uColorDepth = 16;
    surface.uBytesPerPixel = 2;
  }

  SurfaceDesc* GetSurfaceDesc() override { return &surface; }
  SurfaceDesc* LockBackBuffer() override { return nullptr; }
  SurfaceDesc* LockPrimarySurface() override { return nullptr; }
  bool BeginFrame() override {
    calls.push_back("BeginFrame");
    inScene = true;
    return beginResult;
  }
  void EndScene() override {
    calls.push_back("EndScene");
    inScene = false;
  }
  bool IsInScene() override { return inScene; }
  void SetCamera(CameraView& camera, const float* viewport) override {
    calls.push_back("SetCamera");
    // Elements 0 and 1 are the low corner, 3 and 4 the high one: 0, 0 to 640, 480 gives 640 / 480,
    // about 1.33. A null viewport leaves the aspect alone.
    if (viewport) camera.SetAspect((viewport[3] - viewport[0]) / (viewport[4] - viewport[1]));
  }
  void DrawTriangles(const TLVertex* v, int vertexCount, const uint16_t* idx, int triangleCount, CTexture* first,
                     CTexture* second, float) override {
    if (triangleCount <= 0) return;
    // Three indices per triangle, so 2 triangles copy 6; textures are kept as bare pointers.
    draws.push_back({std::vector<TLVertex>(v, v + vertexCount), std::vector<uint16_t>(idx, idx + 3 * triangleCount),
                     first, second});
  }
  void DrawLine(const TLVertex* v, int, const uint16_t* pair, float) override {
    lines.push_back({v[pair[0]], v[pair[1]]});
  }
  void SetFogColor(uint32_t argb) override { fogColor = argb; }

  int TriangleCount() const {
    int n = 0;
    for (const auto& d : draws) n += static_cast<int>(d.indices.size() / 3);
    return n;
  }

  SurfaceDesc surface;
  std::vector<Draw> draws;
  std::vector<Line> lines;
  std::vector<std::string> calls;
  uint32_t fogColor = 0;
  // When false, BeginFrame still logs the call and sets inScene.
  bool beginResult = true;
  bool inScene = false;
};
