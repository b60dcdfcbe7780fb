#pragma once
// A render manager drawing into a recording rasterizer through a camera at
// the origin that looks along +x (near 1, far 1000).
#include "core/math/CameraView.h"
#include "scene/render/RenderManager.h"
#include "support/RecordingRasterizer.h"

struct CRecordingScene {
  CRecordingScene() {
    camera.near = 1.0f;
    camera.far = 1000.0f;
    rm.Attach(&raster, camera, nullptr, nullptr, 0);
  }

  CRecordingRasterizer raster;
  CRenderManager rm;
  CameraView camera;
};
