/*
 * Picks a display mode and depth format, creates the Direct3D device on one process-wide system
 * object, and tracks the default and current target, depth surface and viewport. CreateDevice
 * stores the presentation parameters that Reset uses again, and both end in FetchDefaults, which
 * reads the surfaces back from the device. The default and current sets share one reference per
 * surface, and a set given to SetRenderTarget is borrowed, so the defaults must be current again
 * before Release gives the references back.
 */
#include "device/d3d/D3DDeviceHolder.h"

#include <cstdlib>

#include "core/DebugLog.h"
#include "device/d3d/D3DFormat.h"

using namespace gfx;

namespace {
CGfxSystem* gSystem = nullptr;
}

CGfxSystem* GetD3DSystem() { return gSystem; }

void SetD3DSystem(CGfxSystem* system) {
  if (gSystem) gSystem->Release();
  gSystem = system;
}

void CreateDirect3D(void* window) {
  (void)window;
  if (gSystem) return;
  gSystem = CreateGfxSystem();
  if (gSystem) return;
  // Nothing can be drawn without it. The exit code says failure, so a script
  // that started the program sees it.
  const char* text = "Could not create D3D, probably because DirectX runtimes need to be updated.";
  const char* caption = "Could not create D3D";
  ShowFatalMessage(text, caption);
  std::exit(1);
}

uint32_t GetAdapterCount() {
  // Unlike CreateDirect3D, a failure here is not fatal: it counts as zero adapters.
  if (!gSystem) gSystem = CreateGfxSystem();
  return gSystem ? gSystem->GetAdapterCount() : 0;
}

void CD3DDeviceHolder::EnumerateModes(uint32_t adapter, uint32_t bits, std::vector<DisplayMode>& modes) {
  // The count is asked first because that call may create gSystem. With no system it is 0, so no
  // adapter index passes.
  if (adapter >= GetAdapterCount() || !gSystem) return;
  uint32_t n = gSystem->GetAdapterModeCount(adapter);
  for (uint32_t i = 0; i < n; ++i) {
    DisplayMode m;
    if (Failed(gSystem->EnumAdapterModes(adapter, i, m))) continue;
    // A depth other than 16 or 32 matches nothing. Matches are appended, so the caller's earlier
    // entries stay.
    bool match = bits == 16 ? (m.format == FMT_R5G6B5 || m.format == FMT_X1R5G5B5)
                 : bits == 32 ? (m.format == FMT_R8G8B8 || m.format == FMT_X8R8G8B8)
                              : false;
    if (match) modes.push_back(m);
  }
}

// The device hands out a reference with each surface, and the holder must release it. A missing
// depth surface is accepted as null, a missing back buffer is not. Copying the set to current adds
// no reference.
bool CD3DDeviceHolder::FetchDefaults() {
  if (Failed(pDevice->GetBackBuffer(0, &defaults.pTarget))) return false;
  if (Failed(pDevice->GetDepthStencilSurface(&defaults.pDepth))) defaults.pDepth = nullptr;
  pDevice->GetViewport(defaults.viewport);
  current = defaults;
  return true;
}

bool CD3DDeviceHolder::CreateDevice(void* window, bool fullScreen, DisplayMode mode, uint32_t adapter, DevType type) {
  Release(false);
  if (!window) return false;
  hWindow = window;
  bFullScreen = fullScreen ? 1 : 0;
  uAdapter = adapter;
  if (!gSystem) gSystem = CreateGfxSystem();
  if (!gSystem) return false;
  // A window takes the desktop's mode, so the caller's mode counts in full screen only.
  if (!fullScreen && Failed(gSystem->GetAdapterDisplayMode(adapter, mode))) return false;

  // Tried in order; the first format that the adapter supports and that can be paired with the
  // target format wins. If D32 fails either check and D24X8 passes both, D24X8 is used and the
  // rest are not asked.
  static const Format kDepthLadder[] = {FMT_D32, FMT_D24X8, FMT_D16, FMT_D16_LOCKABLE,
                                        FMT_D24S8, FMT_D24X4S4, FMT_D15S1};
  Format depth = FMT_UNKNOWN;
  for (Format f : kDepthLadder) {
    if (Failed(gSystem->CheckDeviceFormat(adapter, type, mode.format, usage::kDepthStencil, RTYPE_SURFACE, f)))
      continue;
    if (Failed(gSystem->CheckDepthStencilMatch(adapter, type, mode.format, mode.format, f))) continue;
    depth = f;
    break;
  }
  if (depth == FMT_UNKNOWN) return false;

  params = PresentParameters();
  if (fullScreen) {
    params.uBackBufferWidth = mode.uWidth;
    params.uBackBufferHeight = mode.uHeight;
  } else {
    GetWindowClientSize(window, params.uBackBufferWidth, params.uBackBufferHeight);
  }
  params.backBufferFormat = mode.format;
  params.uBackBufferCount = 1;
  params.uMultiSampleType = 0;
  params.uSwapEffect = SWAPEFFECT_DISCARD;
  params.hDeviceWindow = window;
  params.bWindowed = !fullScreen;
  params.bEnableAutoDepthStencil = true;
  params.autoDepthStencilFormat = depth;
  // The rasterizer locks the back buffer to copy pixels to and from the cache, which Direct3D
  // allows only with this flag.
  params.uFlags = present::kFlagLockableBackBuffer;
  params.uRefreshRate = 0;
  params.uPresentationInterval = fullScreen ? present::kIntervalOne : present::kIntervalDefault;

  // These caps come from the system because the device does not exist yet and they decide its
  // vertex processing. Once it exists, its own caps replace them.
  if (Failed(gSystem->GetDeviceCaps(adapter, type, caps))) return false;
  uint32_t behaviour = (caps.uDevCaps & caps::kDevHwTransformAndLight) ? create::kMixedVertexProcessing
                                                                         : create::kSoftwareVertexProcessing;
  if (Failed(gSystem->CreateDevice(adapter, type, window, behaviour, params, &pDevice)) || !pDevice) {
    pDevice = nullptr;
    return false;
  }
  if (!FetchDefaults()) return false;
  pDevice->GetDeviceCaps(caps);
  return true;
}

// Direct3D refuses a reset while references to the old back buffer or depth surface are held, so
// they are dropped first. Releasing through defaults is enough, as current shares those
// references.
bool CD3DDeviceHolder::Reset() {
  if (!pDevice) return false;
  if (defaults.pTarget) defaults.pTarget->Release();
  if (defaults.pDepth) defaults.pDepth->Release();
  defaults.pTarget = defaults.pDepth = nullptr;
  current = defaults;
  if (Failed(pDevice->Reset(params))) return false;
  return FetchDefaults();
}

bool CD3DDeviceHolder::Release(bool releaseSystem) {
  bool clean = true;
  if (current.pDepth) {
    uint32_t left = current.pDepth->Release();
    // The device still holds its own reference to the surface, so one is the expected remainder.
    // The device itself must reach zero.
    if (left != 1) {
      DebugPrintf("Release Error: Z Buffer Still Referenced! Count = %i", int(left));
      clean = false;
    }
  }
  if (current.pTarget) {
    uint32_t left = current.pTarget->Release();
    if (left != 1) {
      DebugPrintf("Release Error: Render Target Still Referenced! Count = %i", int(left));
      clean = false;
    }
  }
  current = defaults = RenderTargetSet();
  if (pDevice) {
    uint32_t left = pDevice->Release();
    if (left != 0) {
      DebugPrintf("Release Error: D3DDevice Still Referenced! Count = %i", int(left));
      clean = false;
    }
    pDevice = nullptr;
  }
  if (releaseSystem) SetD3DSystem(nullptr);
  return clean;
}

bool CD3DDeviceHolder::Present() { return pDevice && !Failed(pDevice->Present()); }

void CD3DDeviceHolder::SetViewport(const float* box) {
  if (!pDevice) return;
  Viewport v;
  if (box) {
    // Conversion goes through int because a negative float cast straight to unsigned is undefined.
    // Sizes are cut after subtracting: x from 10.5 to 20.2 gives a width of 9.
    v.uX = uint32_t(int(box[0]));
    v.uY = uint32_t(int(box[1]));
    v.uWidth = uint32_t(int(box[3] - box[0]));
    v.uHeight = uint32_t(int(box[4] - box[1]));
    v.fMinZ = box[2];
    v.fMaxZ = box[5];
  } else if (current.pTarget) {
    v.uWidth = current.pTarget->Width();
    v.uHeight = current.pTarget->Height();
    v.fMinZ = 0.0f;
    v.fMaxZ = 1.0f;
  }
  current.viewport = v;
  pDevice->SetViewport(v);
}

bool CD3DDeviceHolder::SetRenderTarget(const RenderTargetSet& set) {
  if (!pDevice) return false;
  // Saves the viewport in use on the default target before current is overwritten, so that
  // RestoreRenderTarget brings it back.
  if (current.pTarget == defaults.pTarget) pDevice->GetViewport(defaults.viewport);
  current = set;
  // current already names the new set even if the device refuses it, so a caller that gets false
  // has to call RestoreRenderTarget.
  bool ok = !Failed(pDevice->SetRenderTarget(set.pTarget, set.pDepth));
  pDevice->SetViewport(set.viewport);
  return ok;
}

void CD3DDeviceHolder::RestoreRenderTarget() {
  if (!pDevice) return;
  current = defaults;
  pDevice->SetRenderTarget(current.pTarget, current.pDepth);
  pDevice->SetViewport(current.viewport);
}
