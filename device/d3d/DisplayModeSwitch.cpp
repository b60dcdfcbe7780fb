#include "device/d3d/DisplayModeSwitch.h"

#include "device/d3d/D3DRasterizer.h"
#include "scene/instance/MeshInstance.h"

namespace {
CD3DRasterizer* gRasterizer = nullptr;
}

CD3DRasterizer* GetD3DRasterizer() { return gRasterizer; }

bool SwitchDisplayMode(const DisplaySettings& settings, bool frontEnd, bool safeMode) {
  if (!gRasterizer) {
    gRasterizer = new CD3DRasterizer;
    // Root instances made from now on register with the program's one
    // rasterizer (while the instance side's registration switch is on).
    SetMeshInstanceRegistrationTarget(gRasterizer);
  }
  DisplaySettings mode = settings;
  if (frontEnd) {
    // The front end always draws at full detail in its own mode; only the
    // full-screen choice comes from the settings.
    for (float& d : mode.fDetail) d = 1.0f;
    mode.uWidth = 640;
    mode.uHeight = 480;
    mode.uBitsPerPixel = 16;
    mode.uTextureOption = 0;
  }
  if (!gRasterizer->Init(gfx::GetMainWindowHandle(), mode, safeMode, false)) return false;
  if (!frontEnd) gRasterizer->InitCache(true);
  return true;
}

int GetInterfacePixelFormat() {
  SurfaceDesc* d = gRasterizer ? gRasterizer->GetSurfaceDesc() : nullptr;
  if (!d) return 16;
  return d->uGreenMask == 0x3E0 ? 15 : int(8 * d->uBytesPerPixel);
}

void DestroyD3DRasterizer() {
  SetMeshInstanceRegistrationTarget(nullptr);
  delete gRasterizer;
  gRasterizer = nullptr;
}
