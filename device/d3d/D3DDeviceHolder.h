#pragma once
// The device of the program: the process-wide system object, the device
// created on it with its presentation parameters, and the default and
// current render target, depth surface and viewport.
#include <cstdint>
#include <vector>

#include "platform/gfx/GfxDevice.h"

// The process-wide system object; created on first need.
gfx::CGfxSystem* GetD3DSystem();
// Installs a system object (tests install a scripted null one); takes the
// caller's reference. Null releases the current one.
void SetD3DSystem(gfx::CGfxSystem* system);
// Creates the system object when there is none. Failure is fatal: the
// message is shown and the process ends with a failure code.
void CreateDirect3D(void* window);
uint32_t GetAdapterCount();

struct RenderTargetSet {
  gfx::CGfxSurface* pTarget = nullptr;
  gfx::CGfxSurface* pDepth = nullptr;
  gfx::Viewport viewport;
};

class CD3DDeviceHolder {
public:
  CD3DDeviceHolder() = default;
  ~CD3DDeviceHolder() { Release(false); }
  CD3DDeviceHolder(const CD3DDeviceHolder&) = delete;
  CD3DDeviceHolder& operator=(const CD3DDeviceHolder&) = delete;

  static void EnumerateModes(uint32_t adapter, uint32_t bitsPerPixel, std::vector<gfx::DisplayMode>& modes);
  bool CreateDevice(void* window, bool fullScreen, gfx::DisplayMode mode, uint32_t adapter, gfx::DevType type);
  bool Reset();
  bool Release(bool releaseSystem);
  bool Present();
  // box: x0, y0, z0, x1, y1, z1; null for the whole current target.
  void SetViewport(const float* box);
  bool SetRenderTarget(const RenderTargetSet& set);
  void RestoreRenderTarget();

  void* hWindow = nullptr;
  uint8_t bFullScreen = 0;
  gfx::CGfxDevice* pDevice = nullptr;
  gfx::PresentParameters params;
  RenderTargetSet defaults;
  RenderTargetSet current;
  gfx::Caps caps;
  uint32_t uAdapter = 0;

private:
  bool FetchDefaults();
};
