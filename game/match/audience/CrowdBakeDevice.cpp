/*
 * Opens a drawing device for the baker and ties the render manager to it, either on a null system
 * without a window or on a real window. Both ways first close what was open, then share Start; the
 * window path also draws a probe and reads it back, since a device can start and still draw
 * nothing. A failed open leaves no rasterizer behind.
 */
#include "game/match/audience/CrowdBakeDevice.h"

#include "core/DebugLog.h"
#include "device/d3d/D3DDeviceHolder.h"
#include "device/d3d/D3DRasterizer.h"
#include "platform/gfx/GfxDevice.h"
#include "platform/window/PlatformWindow.h"
#include "scene/texture/Texture.h"

namespace {

constexpr int kWindowWidth = 320;
constexpr int kWindowHeight = 240;
constexpr uint32_t kProbeColour = 0xFF20C040u;
constexpr uint32_t kProbeSize = 16;

}  // namespace

CCrowdBakeDevice::CCrowdBakeDevice() = default;
CCrowdBakeDevice::~CCrowdBakeDevice() { Close(); }

// The render manager is detached before the rasterizer it was given is destroyed, and the window
// goes last. Only a window opened here is destroyed; a second call finds nothing to do.
void CCrowdBakeDevice::Close() {
  if (pRasterizer) {
    renderManager.Attach(nullptr, CameraView(), nullptr, &lights, 0);
    pRasterizer.reset();
    SetD3DSystem(nullptr);
  }
  if (bOwnsWindow && plat::HasMainWindow()) plat::DestroyMainWindow();
  bOwnsWindow = false;
}

bool CCrowdBakeDevice::Start(void* window, uint32_t width, uint32_t height) {
  pRasterizer = std::make_unique<CD3DRasterizer>();
  DisplaySettings display;
  display.uWidth = width;
  display.uHeight = height;
  display.uBitsPerPixel = 32;
  display.uFullScreen = 0;
  if (!pRasterizer->Init(window, display, false, false)) {
    DebugPrintf("crowdbake: the device could not be started.\n");
    pRasterizer.reset();
    SetD3DSystem(nullptr);
    return false;
  }
  renderManager.Attach(pRasterizer.get(), CameraView(), nullptr, &lights, 0);
  return true;
}

bool CCrowdBakeDevice::OpenNull() {
  Close();
  // Set after Close, which would otherwise clear the new system along with an open rasterizer.
  SetD3DSystem(new gfx::CGfxSystem(gfx::CNullScript()));
  return Start(&iWindowToken, 640, 480);
}

bool CCrowdBakeDevice::OpenGl() {
  Close();
  if (!plat::HasMainWindow()) {
    plat::CreateMainWindow("crowdbake", kWindowWidth, kWindowHeight);
    bOwnsWindow = true;
  }
  if (plat::GetWindowBackend() != plat::WindowBackend::Sdl) {
    DebugPrintf("crowdbake: no display to open an OpenGL window on (is DISPLAY set?).\n");
    Close();
    return false;
  }
  SetD3DSystem(nullptr);
  int w = 0, h = 0;
  plat::GetWindowPixelSize(w, h);
  if (!Start(gfx::GetMainWindowHandle(), uint32_t(w > 0 ? w : kWindowWidth), uint32_t(h > 0 ? h : kWindowHeight))) {
    Close();
    return false;
  }
  if (!DrawsPixels()) {
    DebugPrintf("crowdbake: the window's device draws nothing (no OpenGL there).\n");
    Close();
    return false;
  }
  return true;
}

bool CCrowdBakeDevice::DrawsPixels() {
  CD3DRasterizer& r = *pRasterizer;
  CTexture target, copy;
  SurfaceDesc* desc = r.GetSurfaceDesc();
  if (!desc || !desc->uBytesPerPixel) return false;
  target.CreateFromPixels(nullptr, desc->uBytesPerPixel, kProbeSize, kProbeSize, desc->uRedMask, desc->uGreenMask,
                          desc->uBlueMask, desc->uAlphaMask, texflag::kReleased, "probe", false);
  // The copy starts as all zeros, so if nothing is drawn or copied its alpha stays 0 and the final
  // test fails.
  std::vector<uint32_t> blank(size_t(kProbeSize) * kProbeSize, 0);
  copy.CreateFromPixels(blank.data(), 4, kProbeSize, kProbeSize, kArgbRed, kArgbGreen, kArgbBlue, kArgbAlpha, 0,
                        "probe copy", true);
  bool ok = r.PrepareTexture(&target) && r.SetRenderTarget(&target, -1, -1, true);
  if (ok && r.BeginFrame()) {
    r.Clear(true, true, kProbeColour);
    r.EndScene();
  }
  // Runs on failure too, so the probe is not left as the render target when it goes out of scope.
  r.SetRenderTarget(nullptr, -1, -1, false);
  if (ok) r.CopyTextureColorKeyed(&target, &copy);
  if (target.GetBitmap() && target.GetBitmap()->pDeviceTexture) r.ReleaseTexture(&target, false);
  const TextureBitmap* b = copy.GetBitmap();
  if (!ok || !b || !b->HasPixels()) return false;
  // 16-bit targets keep five or six bits of each channel.
  uint32_t got = reinterpret_cast<const uint32_t*>(b->GetMipData(0))[0];
  // Accepts a difference of up to 11 either way: a five-bit channel has steps of about 8, so its
  // rounding passes, while red and blue swapped (32 against 64) would not.
  auto near = [](uint32_t a, uint32_t b2, int shift) {
    int x = int((a >> shift) & 0xFF), y = int((b2 >> shift) & 0xFF);
    return x - y < 12 && y - x < 12;
  };
  return (got >> 24) == 0xFF && near(got, kProbeColour, 16) && near(got, kProbeColour, 8) &&
         near(got, kProbeColour, 0);
}
