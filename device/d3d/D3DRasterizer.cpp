/*
 * Drives the Direct3D device for the renderer: it sets up the device and its objects, sets render
 * states, brackets frames, switches targets and copies pixels between the screen and the first
 * cache. A frame runs BeginFrame, SetCamera, the draws, EndScene and then EndFrame, which presents
 * it. Much device state is mirrored in members to skip repeated calls, so code that changes the
 * device another way must also update or forget the mirror. BeginFrame and EndFrame both check for
 * a lost device; after a loss the device objects are released, and they are built again once the
 * device can be reset.
 */
#include "device/d3d/D3DRasterizer.h"

#include <algorithm>
#include <cstring>

#include "core/DebugLog.h"
#include "core/math/CameraView.h"
#include "device/d3d/D3DFormat.h"
#include "device/texcache/FixedTextureCache.h"
#include "scene/render/RenderManager.h"
#include "scene/texture/Texture.h"
#include "scene/texture/TextureServices.h"

using namespace gfx;

namespace {
// The rasterizer constructed last. The texture release hook is a plain function without a context
// argument and finds the texture cache through this pointer.
CD3DRasterizer* gRasterizer = nullptr;

// Installed in the texture services. While a cache exists it has to unload the entry itself;
// without one the device texture is deleted directly. The bitmap's pointer is cleared either way,
// so a second call does nothing.
void ReleaseDeviceTextureHook(CTexture& texture) {
  TextureBitmap* b = texture.GetBitmap();
  if (!b || !b->pDeviceTexture) return;
  if (gRasterizer && gRasterizer->TextureCache()) {
    gRasterizer->TextureCache()->Unload(static_cast<CCachedTexture*>(b->pDeviceTexture), true);
  } else {
    delete b->pDeviceTexture;
  }
  b->pDeviceTexture = nullptr;
}

void StageUnbound(void* context, int stage) { static_cast<CD3DRasterizer*>(context)->ForgetStage(stage); }

// A raw copy, which relies on both matrix types holding their elements in the same order and size.
Matrix ToMatrix(const TMatrix4& m) {
  Matrix out;
  std::memcpy(out.m, m.m, sizeof out.m);
  return out;
}
}  // namespace

CD3DRasterizer::CD3DRasterizer() {
  gRasterizer = this;
  iModeWord = 0;
  TextureServices& services = GetTextureServices();
  services.pfnReleaseDeviceTexture = ReleaseDeviceTextureHook;
}

// Goes from dependents to owner: scene, device objects, texture cache, shaders, and last the
// device with the system object. Releasing the holder earlier would leave the others without the
// device they were made on.
CD3DRasterizer::~CD3DRasterizer() {
  if (bInScene) EndScene();
  ReleaseDeviceObjects();
  if (pTextureCache) {
    pTextureCache->ReleaseAll();
    delete pTextureCache;
    pTextureCache = nullptr;
  }
  shaderTable.clear();
  holder.Release(true);
  // If another rasterizer was constructed later, the global pointer and the hook belong to it and
  // are left alone.
  if (gRasterizer == this) {
    gRasterizer = nullptr;
    TextureServices& services = GetTextureServices();
    services.pfnReleaseDeviceTexture = nullptr;
  }
}

CD3DRasterizer* GetShaderRasterizer() { return gRasterizer; }

void CD3DRasterizer::ForgetStage(int stage) {
  // Bindings are remembered for the first two stages only; other stage numbers are ignored.
  if (stage >= 0 && stage < 2) bStageKnown[stage] = false;
}

// May be called again on a live rasterizer: old device objects and the old texture cache go before
// the new device is made. Returns false when no display mode is found or the device cannot be
// created.
bool CD3DRasterizer::Init(void* window, const DisplaySettings& settings, bool safeMode, bool createExtraSurfaces) {
  displaySettings = settings;
  CreateDirect3D(window);
  // The cast turns a negative index into a huge one, so -1 falls back to adapter 0 just as an
  // index past the end does.
  uint32_t adapter = uint32_t(settings.iAdapter) < GetAdapterCount() ? uint32_t(settings.iAdapter) : 0;
  std::vector<DisplayMode> modes;
  CD3DDeviceHolder::EnumerateModes(adapter, settings.uBitsPerPixel, modes);
  if (modes.empty()) CD3DDeviceHolder::EnumerateModes(adapter, 16, modes);
  if (modes.empty()) {
    DebugPrintf("Error: D3D Hardware Display Mode Not Found!\n");
    return false;
  }
  // Among modes of the wanted size the highest refresh rate wins, and on a tie the later one. With
  // 60, 85 and 75 Hz on offer, the 85 Hz entry is picked. If the size is not offered, the first
  // mode in the list is used.
  const DisplayMode* pick = nullptr;
  for (const DisplayMode& m : modes)
    if (m.uWidth == settings.uWidth && m.uHeight == settings.uHeight &&
        (!pick || m.uRefreshRate >= pick->uRefreshRate))
      pick = &m;
  DisplayMode mode = pick ? *pick : modes.front();
  mode.uRefreshRate = 0;

  ReleaseDeviceObjects();
  if (pTextureCache) {
    pTextureCache->ReleaseAll();
    delete pTextureCache;
  }
  pTextureCache = new CFixedTextureCache;
  // Lets the cache report a stage it unbinds, so that the rasterizer does not go on believing the
  // old texture is bound there.
  pTextureCache->pfnStageUnbound = StageUnbound;
  pTextureCache->pUnbindContext = this;
  shaderTable.clear();

  if (!holder.CreateDevice(window, settings.uFullScreen != 0, mode, adapter, DEVTYPE_HAL)) {
    DebugPrintf("Error in D3DRasterizer Init!\n");
    return false;
  }
  RefreshTargetDesc();
  // Clears to opaque black and presents three times, so the window shows black before the first
  // real frame.
  for (int i = 0; i < 3; ++i) {
    holder.pDevice->Clear(clear::kTarget | clear::kZBuffer, 0xFF000000u, 1.0f, 0);
    EndFrame();
  }
  if (createExtraSurfaces) CreateExtraSurfaces();
  pTextureCache->Init(GetD3DSystem(), holder.pDevice, 120, 400, {16, 16, 16, 16, 20, 32, 20, 16, 16},
                      {2, 2, 2, 2, 2, 2, 2, 2, 2}, {128}, safeMode);
  CreateDeviceObjects();
  bStageKnown[0] = bStageKnown[1] = false;
  pVertexBuffer = pIndexBuffer = nullptr;
  bTwoStageAllowed = SupportsCubeMultiTexture();
  if (!(holder.caps.uTextureOpCaps & caps::kTexOpModulate4x)) ResetRenderGlobals();
  return true;
}

// The extra surfaces copy the size and format of the defaults because CopyRects does not convert
// formats. If the second creation fails, the first surface stays and is freed by
// ReleaseDeviceObjects.
bool CD3DRasterizer::CreateExtraSurfaces() {
  if (!hasHolder() || !holder.defaults.pDepth || !holder.defaults.pTarget) return false;
  CGfxSurface* d = holder.defaults.pDepth;
  CGfxSurface* t = holder.defaults.pTarget;
  if (Failed(holder.pDevice->CreateDepthStencilSurface(d->Width(), d->Height(), d->GetFormat(), &pExtraDepth)))
    return false;
  if (Failed(holder.pDevice->CreateRenderTarget(t->Width(), t->Height(), t->GetFormat(), false, &pExtraTarget)))
    return false;
  return true;
}

bool CD3DRasterizer::SupportsCubeMultiTexture() const {
  return (holder.caps.uTextureCaps & caps::kTextureCubeMap) && holder.caps.uMaxTextureBlendStages > 1;
}

bool CD3DRasterizer::SupportsMultiTexture() const {
  return (holder.caps.uTextureOpCaps & caps::kTexOpSelectArg2) && holder.caps.uMaxTextureBlendStages > 1;
}

bool CD3DRasterizer::UseHardwareTnL() {
  return !bForceSoftware && (holder.caps.uDevCaps & caps::kDevHwTransformAndLight);
}

// The low word holds the version as major and minor bytes: 1.1 is 0x0101 and passes, 1.0 is 0x0100
// and does not.
bool CD3DRasterizer::HasVertexShaders() { return (holder.caps.uVertexShaderVersion & 0xFFFF) > 0x100; }

// Frees what must not outlive the device or a reset. Pointers are nulled as they are released, so
// it can run again on each frame while the device stays lost.
void CD3DRasterizer::ReleaseDeviceObjects() {
  if (!hasHolder()) return;
  if (bInScene) EndScene();
  SetShader(nullptr, nullptr, nullptr, nullptr, nullptr, -1);
  // Puts the default target back, so that the device drops its reference to a texture or cube face
  // that was being drawn to.
  SetRenderTarget(nullptr, -1, 0, false);
  for (uint32_t s = 0; s < kMaxStages; ++s) holder.pDevice->SetTexture(s, nullptr);
  bStageKnown[0] = bStageKnown[1] = false;
  // Mesh device data names shaders and buffers: it goes first, and every
  // mesh is built again once the device objects exist again.
  ReleasePending();
  bufferClasses.ReleaseBufferClasses();
  // The device keeps references to the bound vertex and index buffers. Unbinding them lets the
  // releases below really free the buffers.
  holder.pDevice->SetStreamSource(0, nullptr, 0);
  holder.pDevice->SetIndices(nullptr, 0);
  pVertexBuffer = pIndexBuffer = nullptr;
  bStreamKnown = bIndicesKnown = false;
  shaderTable.clear();
  pCurrentShader = nullptr;
  for (DynamicBuffer* b : {&hardwareIndices, &hardwareVertices, &softwareVertices, &softwareIndices})
    ReleaseBuffer(*b);
  if (pLineBuffer) {
    // A non-null pLineData means that the line buffer is still locked, and it must be unlocked
    // before it is released.
    if (pLineData) pLineBuffer->Unlock();
    pLineBuffer->Release();
  }
  pLineBuffer = nullptr;
  pLineData = nullptr;
  uLineCount = 0;
  bLineBufferTried = false;
  if (pExtraTarget) pExtraTarget->Release();
  if (pExtraDepth) pExtraDepth->Release();
  pExtraTarget = pExtraDepth = nullptr;
  if (pTextureCache) pTextureCache->Flush();
}

// Rebuilds what ReleaseDeviceObjects dropped, both at Init and after a reset. Default states come
// first, and the shader table must be filled before its entry 0 can be selected at the end.
void CD3DRasterizer::CreateDeviceObjects() {
  if (!hasHolder()) return;
  RefreshTargetDesc();
  SetDefaultStates();
  uint32_t first = 0;
  if (UseHardwareTnL()) {
    // A successful Ensure call returns with the buffer locked, hence the immediate unlock. The
    // calls here only create the buffers at their starting size, and the returned position is not
    // used.
    if (EnsureHardwareVertexBuffer(4000, first)) UnlockHardwareVertexBuffer();
    if (EnsureHardwareIndexBuffer(18000, first)) UnlockHardwareIndexBuffer();
  }
  if (EnsureIndexBuffer(18000, first)) UnlockIndexBuffer();
  if (EnsureVertexBuffer(12000, first)) UnlockVertexBuffer();
  CreateShaderTable(this, shaderTable);
  bufferClasses.CreateBufferClasses(this);
  // Forgets the current shader, vertex format and pixel shader, so the selection below is not
  // compared with state from before the reset.
  pCurrentShader = nullptr;
  bVertexFormatKnown = bPixelShaderKnown = false;
  SetShader(GetShader(shaderTable, 0), nullptr, nullptr, nullptr, nullptr, -1);
}

// Returns true only when the device can be drawn to now. A lost device has to be waited for; one
// that is ready for reset is reset and refilled here, yet the answer is still false, so the caller
// skips this frame and goes on with the next.
bool CD3DRasterizer::HandleDeviceLoss() {
  if (!hasHolder()) return false;
  Result r = holder.pDevice->TestCooperativeLevel();
  if (r == kErrDeviceLost) {
    ReleaseDeviceObjects();
    return false;
  }
  if (r == kErrDeviceNotReset) {
    // Direct3D fails a reset while resources in its default memory pool exist, so the release has
    // to come first.
    ReleaseDeviceObjects();
    holder.Reset();
    CreateDeviceObjects();
    return false;
  }
  return r == kOk;
}

// Refreshes size and masks without locking, so the description has no pixel pointer until
// LockBackBuffer.
void CD3DRasterizer::RefreshTargetDesc() { LockSurfaceDesc(targetDesc, holder.current.pTarget, false); }

// The detail value at byte 20 of the display block is its sixth float.
bool CD3DRasterizer::MipLinearAllowed() const {
  // Both conditions are needed, and the comparison is strict: a detail value of exactly 0.9f does
  // not qualify.
  return displaySettings.fDetail[5] > 0.9f && (holder.caps.uTextureFilterCaps & 0x1);
}

// Sets the device to a known state and resets the members that mirror it. A new or reset device
// starts from Direct3D's own defaults, so values remembered from before would make later calls
// skip changes that are needed.
void CD3DRasterizer::SetDefaultStates() {
  if (!hasHolder()) return;
  bDrawEnabled = true;
  SetAuxiliaryState(true);
  SetFogEnable(true);
  SetTextureFiltering(true);
  SetCulling(true);
  SetZEnable(true);
  static const std::pair<RenderState, uint32_t> kStates[] = {
      {RS_ALPHABLENDENABLE, 1},        {RS_SRCBLEND, BLEND_SRCALPHA},  {RS_DESTBLEND, BLEND_INVSRCALPHA},
      {RS_DITHERENABLE, 0},            {RS_SPECULARENABLE, 0},         {RS_RANGEFOGENABLE, 1},
      {RS_CLIPPING, 1},                {RS_NORMALIZENORMALS, 1},       {RS_LIGHTING, 0},
      {RS_SHADEMODE, SHADE_GOURAUD},   {RS_SOFTWAREVERTEXPROCESSING, 0}, {RS_EDGEANTIALIAS, 0},
      {RS_ZBIAS, 0},                   {RS_FILLMODE, FILL_SOLID},      {RS_LINEPATTERN, 0},
      {RS_ALPHAREF, 0},                {RS_ALPHAFUNC, CMP_GREATEREQUAL}, {RS_ALPHATESTENABLE, 1},
      {RS_COLORVERTEX, 1},             {RS_FOGENABLE, 1}};
  // The alpha test starts enabled but has no effect: with reference 0 and greater-or-equal, any
  // alpha passes until SetAlphaTest raises the reference.
  for (auto& [state, value] : kStates) SetState(state, value);
  material = Material();
  material.diffuse = material.ambient = {1, 1, 1, 1};
  material.specular = {0, 0, 0, 1};
  holder.pDevice->SetMaterial(material);
  bMaterialSet = true;
  vLightCache.clear();
  vLightOnCache.clear();
  bAmbientKnown = false;
  uAddressBits = 0;
  uBlendBits = 0;
  uAlphaRef = 0;
  bAlphaBlend = true;
  uCullMode = CULL_NONE;
  fEnvStrength = 0.0f;
  fLodBias = 0.0f;
  iStageCount = 0;
  // Forces the next SetZWriteCached through to the device, whatever bZWrite holds.
  bZWriteKnown = false;
}

void CD3DRasterizer::SetTextureFiltering(bool on) {
  if (!hasHolder()) return;
  if (!on) {
    for (uint32_t s = 0; s < 2; ++s) {
      SetStage(s, TSS_MINFILTER, TEXF_POINT);
      SetStage(s, TSS_MAGFILTER, TEXF_POINT);
      SetStage(s, TSS_MIPFILTER, TEXF_NONE);
    }
    return;
  }
  // Linear filtering is the base, and the later calls overwrite it where the caps allow better. On
  // a device with both anisotropic caps, the minify and magnify filters of the two stages end up
  // anisotropic. Stage 1 never uses mip levels.
  for (uint32_t s = 0; s < 2; ++s) {
    SetStage(s, TSS_MINFILTER, TEXF_LINEAR);
    SetStage(s, TSS_MAGFILTER, TEXF_LINEAR);
  }
  SetStage(0, TSS_MIPFILTER, TEXF_POINT);
  SetStage(1, TSS_MIPFILTER, TEXF_NONE);
  if (MipLinearAllowed()) SetStage(0, TSS_MIPFILTER, TEXF_LINEAR);
  if (holder.caps.uTextureFilterCaps & caps::kFilterMinAnisotropic) {
    SetStage(0, TSS_MINFILTER, TEXF_ANISOTROPIC);
    SetStage(1, TSS_MINFILTER, TEXF_ANISOTROPIC);
    SetStage(0, TSS_MAXANISOTROPY, 8);
  }
  if (holder.caps.uTextureFilterCaps & caps::kFilterMagAnisotropic) {
    SetStage(0, TSS_MAGFILTER, TEXF_ANISOTROPIC);
    SetStage(1, TSS_MAGFILTER, TEXF_ANISOTROPIC);
    SetStage(0, TSS_MAXANISOTROPY, 8);
  }
}

void CD3DRasterizer::SetMipFilter(bool on) {
  if (!hasHolder()) return;
  SetStage(0, TSS_MIPFILTER, !on ? TEXF_NONE : MipLinearAllowed() ? TEXF_LINEAR : TEXF_POINT);
}

// A mirrored transform reverses the winding of triangles, and two mirrorings cancel out. With both
// flags equal the cull mode is CULL_CCW; with just one set it is CULL_CW, or front faces would
// vanish.
uint32_t CD3DRasterizer::MirrorCull() const { return bViewMirrored == bInstanceMirrored ? CULL_CCW : CULL_CW; }

void CD3DRasterizer::SetCulling(bool on) {
  // The wish is stored even without a device; the device state follows only when there is one.
  bCulling = on;
  if (!hasHolder()) return;
  uCullMode = on ? MirrorCull() : CULL_NONE;
  SetState(RS_CULLMODE, uCullMode);
}

void CD3DRasterizer::SetZWrite(bool on) {
  bZWrite = on;
  bZWriteKnown = true;
  if (hasHolder()) SetState(RS_ZWRITEENABLE, on ? 1 : 0);
}

// Skips the device call when the value is known and unchanged. SetZWrite itself always sends it,
// and also marks the value as known.
void CD3DRasterizer::SetZWriteCached(bool on) {
  if (bZWriteKnown && bZWrite == on) return;
  SetZWrite(on);
}

void CD3DRasterizer::SetZEnable(bool on, int) {
  if (hasHolder()) SetState(RS_ZENABLE, on ? 1 : 0);
}
void CD3DRasterizer::SetFogEnable(bool on) {
  if (hasHolder()) SetState(RS_FOGENABLE, on ? 1 : 0);
}
void CD3DRasterizer::SetFogColor(uint32_t argb) {
  if (hasHolder()) SetState(RS_FOGCOLOR, argb);
}
void CD3DRasterizer::SetWireframe(bool on) {
  if (hasHolder()) SetState(RS_FILLMODE, on ? FILL_WIREFRAME : FILL_SOLID);
}
void CD3DRasterizer::SetAlphaTest(bool on, uint8_t reference) {
  if (!hasHolder()) return;
  if (on) {
    SetState(RS_ALPHATESTENABLE, 1);
    SetState(RS_ALPHAFUNC, CMP_GREATEREQUAL);
    SetState(RS_ALPHAREF, reference);
    uAlphaRef = reference;
  } else {
    // The reference and its mirror uAlphaRef keep their last values while the test is off.
    SetState(RS_ALPHATESTENABLE, 0);
  }
}
void CD3DRasterizer::SetAlphaBlend(bool on) {
  if (!hasHolder()) return;
  SetState(RS_ALPHABLENDENABLE, on ? 1 : 0);
  bAlphaBlend = on;  // the next bind compares with what the caller set
}

namespace {
double (*gGameClock)() = nullptr;
}

void SetRasterizerGameClock(double (*seconds)()) { gGameClock = seconds; }

// False means that no scene is open and the caller must not draw. The frame number advances even
// then.
bool CD3DRasterizer::BeginFrame() {
  ++uFrame;
  if (!HandleDeviceLoss()) return false;
  SetShader(nullptr, nullptr, nullptr, nullptr, nullptr, -1);
  // Together with the strength marker on the next line, this makes the frame start without
  // trusting stage or environment settings left from the last one.
  bStageKnown[0] = bStageKnown[1] = false;
  fEnvStrength = kEnvNotSet;
  SetState(RS_LIGHTING, 1);
  SetState(RS_SPECULARENABLE, 0);
  SetDeviceLights(nullptr, 0);
  double seconds = gGameClock ? gGameClock() : 0.0;
  // The cache ages its textures in milliseconds: a clock of 2.5 seconds is passed as 2500. Without
  // a clock the time stays 0.
  if (pTextureCache) pTextureCache->Age(uint32_t(seconds * 1000.0));
  BuildPendingMeshBuffers();
  bInScene = !Failed(holder.pDevice->BeginScene());
  for (DynamicBuffer* b : {&hardwareIndices, &hardwareVertices, &softwareVertices, &softwareIndices})
    b->bDiscardPending = true;
  uTrianglesDrawn = uStreamChanges = uTextureBinds = 0;
  return bInScene;
}

// Does nothing when no scene is open, so cleanup code may call it freely. Queued lines are flushed
// first, since drawing has to happen before the device's scene ends.
void CD3DRasterizer::EndScene() {
  if (!bInScene) return;
  FlushLines();
  // The camera belongs to the caller and is only borrowed for the length of the scene.
  pCamera = nullptr;
  holder.pDevice->EndScene();
  bInScene = false;
}

bool CD3DRasterizer::EndFrame() {
  // The picture is saved before presenting, because the discard swap effect leaves the back buffer
  // undefined afterwards. EndFrame does not close the scene; the caller does that with EndScene.
  if (bScreenshotPending && hasHolder()) {
    holder.pDevice->SaveSurfaceToBmp(sScreenshot.c_str(), holder.current.pTarget);
    bScreenshotPending = false;
    sScreenshot.clear();
  }
  if (!HandleDeviceLoss()) return false;
  return holder.Present();
}

bool CD3DRasterizer::ShowBlankFrame() {
  if (!HandleDeviceLoss()) return false;
  // If no scene can be opened the clear is skipped, but EndFrame is still tried.
  if (BeginFrame()) {
    Clear(true, true, 0);
    EndScene();
  }
  return EndFrame();
}

void CD3DRasterizer::SetScreenshotFileName(const char* name) {
  if (!name) return;
  // One request is held at a time: a second name before EndFrame replaces the first.
  sScreenshot = name;
  bScreenshotPending = true;
}

void CD3DRasterizer::Clear(bool depth, bool target, uint32_t argb) {
  if (!hasHolder()) return;
  uint32_t flags = (depth ? clear::kZBuffer : 0) | (target ? clear::kTarget : 0);
  holder.pDevice->Clear(flags, argb, 1.0f, 0);
}

void CD3DRasterizer::SetCamera(CameraView& camera, const float* viewport) {
  if (!hasHolder()) return;
  // The viewport must be set before the aspect ratio is taken from it: 640 by 480 gives 1.333. A
  // zero height leaves the camera's aspect as it was, which avoids a division by zero.
  holder.SetViewport(viewport);
  pCamera = &camera;
  const Viewport& v = holder.current.viewport;
  if (v.uHeight > 0) camera.SetAspect(float(v.uWidth) / float(v.uHeight));
  TMatrix4 proj, view;
  camera.GetProjectionMatrix(proj);
  camera.GetDeviceViewMatrix(view);
  mProjection = ToMatrix(proj);
  mView = ToMatrix(view);
  holder.pDevice->SetTransform(TS_PROJECTION, mProjection);
  holder.pDevice->SetTransform(TS_VIEW, mView);
  // MirrorCull reads this flag, so the cull mode follows it the next time culling is set.
  bViewMirrored = camera.view.rot.IsMirrored();
  // Builds the transpose of the view's 3 by 3 part with its translation dropped; t.m[4], for
  // example, takes mView.m[1]. For a pure rotation the transpose is the inverse, so the matrix
  // turns camera-space directions back to world space.
  Matrix t;
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 4; ++c) t.m[r * 4 + c] = (c == 3 || r == 3) ? (r == c ? 1.0f : 0.0f) : mView.m[c * 4 + r];
  holder.pDevice->SetTransform(TS_TEXTURE1, t);
  if (pCurrentShader) {
    pCurrentShader->ApplyRenderStates();
    iStage0Mode = 0;  // the shader set stage 0 its own way
  }
}

// Selects one of three targets: a texture that has a bitmap, a face of a cube target, or the
// default screen. A texture without a bitmap is treated as none, and then an index of -1 or a face
// above 5 means the screen.
bool CD3DRasterizer::SetRenderTarget(CTexture* texture, int customIndex, int cubeFace, bool withDepth) {
  if (!hasHolder()) return false;
  bool hasPixels = texture && texture->GetBitmap();
  if (hasPixels) {
    CGfxTexture* t = pTextureCache ? pTextureCache->Bind(texture) : nullptr;
    if (!t) return false;
    RenderTargetSet set;
    set.pTarget = t->GetSurfaceLevel(0);
    set.pDepth = withDepth ? pTextureCache->GetDepthSurface(set.pTarget->Width()) : nullptr;
    // The full depth range: a range of 0 to 0 would make every depth equal.
    set.viewport = {0, 0, set.pTarget->Width(), set.pTarget->Height(), 0.0f, 1.0f};
    bool ok = holder.SetRenderTarget(set);
    // GetSurfaceLevel returned a reference of our own. The device holds another while the surface
    // is its target, so ours is released whether or not the switch worked.
    set.pTarget->Release();
    if (!ok) {
      // The holder already recorded the refused set as current, so the defaults have to be put
      // back.
      holder.RestoreRenderTarget();
      return false;
    }
  } else if (customIndex == -1 || cubeFace > 5) {
    holder.RestoreRenderTarget();
  } else {
    CubeTarget* c = pTextureCache ? pTextureCache->GetCubeTarget(customIndex) : nullptr;
    if (!c || !c->pTexture) return false;
    // Marks the cube as rendered when it is selected, before anything is drawn;
    // GetCustomTextureState answers 0 from then on.
    c->bRendered = 1;
    RenderTargetSet set;
    // A negative face is clamped to 0; faces above 5 were already sent to the screen branch.
    set.pTarget = c->pTexture->GetCubeMapSurface(uint32_t(std::max(cubeFace, 0)), 0);
    if (!set.pTarget) return false;
    set.pDepth = pTextureCache->GetDepthSurface(c->uSize);
    set.viewport = {0, 0, set.pTarget->Width(), set.pTarget->Height(), 0.0f, 1.0f};
    bool ok = holder.SetRenderTarget(set);
    set.pTarget->Release();
    if (!ok) {
      holder.RestoreRenderTarget();
      return false;
    }
  }
  // Without a depth surface there is nothing to compare with, so every pixel has to pass.
  SetState(RS_ZFUNC, holder.current.pDepth ? CMP_LESSEQUAL : CMP_ALWAYS);
  RefreshTargetDesc();
  return true;
}

// Locks whatever target is current, which may be a texture or cube face. The result points to a
// member, and its pixel pointer is good only until UnlockBackBuffer.
SurfaceDesc* CD3DRasterizer::LockBackBuffer() {
  if (!hasHolder() || !LockSurfaceDesc(targetDesc, holder.current.pTarget, true)) return nullptr;
  pLockedSurface = &targetDesc;
  return &targetDesc;
}

void CD3DRasterizer::UnlockBackBuffer() {
  if (!hasHolder() || !holder.current.pTarget) return;
  Result r = holder.current.pTarget->Unlock();
  if (Failed(r)) DebugPrintf("%s", GetD3DErrorText(r));
  targetDesc.pPixels = nullptr;
}

SurfaceDesc* CD3DRasterizer::LockDepthBuffer() {
  if (!hasHolder() || !LockSurfaceDesc(depthDesc, holder.current.pDepth, true)) return nullptr;
  // Having no depth surface counts as a successful lock without pixels, so the pixel pointer
  // decides the answer.
  return depthDesc.pPixels ? &depthDesc : nullptr;
}

void CD3DRasterizer::UnlockDepthBuffer() {
  if (!hasHolder() || !holder.current.pDepth) return;
  Result r = holder.current.pDepth->Unlock();
  if (Failed(r)) DebugPrintf("%s", GetD3DErrorText(r));
  depthDesc.pPixels = nullptr;
}

// The four save and restore calls copy between the default surfaces and the extra ones, whatever
// target is current. They return false when the extra surface was not created.
bool CD3DRasterizer::SaveDepthBuffer() {
  if (!hasHolder() || !pExtraDepth || !holder.defaults.pDepth) return false;
  return !Failed(holder.pDevice->CopyRects(holder.defaults.pDepth, pExtraDepth));
}
bool CD3DRasterizer::RestoreDepthBuffer() {
  if (!hasHolder() || !pExtraDepth || !holder.defaults.pDepth) return false;
  return !Failed(holder.pDevice->CopyRects(pExtraDepth, holder.defaults.pDepth));
}
bool CD3DRasterizer::SaveRenderTarget() {
  if (!hasHolder() || !pExtraTarget || !holder.defaults.pTarget) return false;
  return !Failed(holder.pDevice->CopyRects(holder.defaults.pTarget, pExtraTarget));
}
bool CD3DRasterizer::RestoreRenderTarget() {
  if (!hasHolder() || !pExtraTarget || !holder.defaults.pTarget) return false;
  return !Failed(holder.pDevice->CopyRects(pExtraTarget, holder.defaults.pTarget));
}

void CD3DRasterizer::SetTextureCacheLimits(const std::vector<int>& cubeSizes) {
  if (pTextureCache && SupportsCubeMultiTexture()) pTextureCache->SetCubeTargetSizes(cubeSizes);
}

// Answers 2 when there is no such cube target or it has no texture, 1 when it has not been
// selected for drawing yet, and 0 once it has.
int CD3DRasterizer::GetCustomTextureState(int index) {
  CubeTarget* c = pTextureCache ? pTextureCache->GetCubeTarget(index) : nullptr;
  if (!c || !c->pTexture) return 2;
  return c->bRendered ? 0 : 1;
}

// Copies the first cache to the current target. Both surfaces must share one pixel format, since
// the bytes are copied unchanged and the row length uses the cache's pixel size.
bool CD3DRasterizer::ShowCache() {
  if (!pFirst || !hasHolder()) return false;
  SurfaceDesc* cache = LockCacheSurface();
  if (!cache) return false;
  SurfaceDesc target;
  if (!LockSurfaceDesc(target, holder.current.pTarget, true)) {
    // The cache is already locked here, so each early exit from this point has to unlock it.
    UnlockCacheSurface();
    return false;
  }
  // Copies the area common to both surfaces. A cache of 800 by 600 at 4 bytes and a target of 640
  // by 480 give 480 rows of 2560 bytes. Rows go one at a time because the two pitches may differ.
  uint32_t rows = std::min(cache->uHeight, target.uHeight);
  size_t bytes = size_t(std::min(cache->uWidth, target.uWidth)) * cache->uBytesPerPixel;
  for (uint32_t y = 0; y < rows; ++y)
    std::memcpy(target.pPixels + size_t(y) * target.iPitch, cache->pPixels + size_t(y) * cache->iPitch, bytes);
  holder.current.pTarget->Unlock();
  UnlockCacheSurface();
  return true;
}

// The reverse of ShowCache, with the same clipping. The target is locked for reading only because
// nothing is written to it. The redraw maps are not touched here.
bool CD3DRasterizer::SaveScreenToCache() {
  if (!pFirst || !hasHolder()) return false;
  SurfaceDesc* cache = LockCacheSurface();
  if (!cache) return false;
  SurfaceDesc target;
  if (!LockSurfaceDesc(target, holder.current.pTarget, true, lock::kReadOnly)) {
    UnlockCacheSurface();
    return false;
  }
  uint32_t rows = std::min(cache->uHeight, target.uHeight);
  size_t bytes = size_t(std::min(cache->uWidth, target.uWidth)) * cache->uBytesPerPixel;
  for (uint32_t y = 0; y < rows; ++y)
    std::memcpy(cache->pPixels + size_t(y) * cache->iPitch, target.pPixels + size_t(y) * target.iPitch, bytes);
  holder.current.pTarget->Unlock();
  UnlockCacheSurface();
  return true;
}
