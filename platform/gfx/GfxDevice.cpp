/*
 * Models a graphics device in plain memory, with its answers, limits and failures taken from the
 * script held by CGfxSystem. Calls on the device are noted first when recording is on, then
 * checked against the current state, and then stored or passed to a Backend function. The device
 * keeps counted references to what is bound, and a reference to its system for as long as it
 * lives. Reset depends on that bookkeeping: it refuses while default-pool resources or outside
 * references to the swap chain remain. Draw calls need an open scene, and Present needs a closed
 * one.
 */
#include "platform/gfx/GfxDevice.h"

#include <algorithm>
#include <cstring>

namespace gfx {

// The count is read before the delete, because the member is gone afterwards.
uint32_t CGfxSystem::Release() {
  uint32_t left = --uRefs;
  if (left == 0) delete this;
  return left;
}

CGfxSystem::CGfxSystem(const CNullScript& s) : script(s) {}

uint32_t CGfxSystem::GetAdapterCount() const { return script.uAdapterCount; }

// Adapters share one scripted mode list, and an adapter out of range has no modes.
uint32_t CGfxSystem::GetAdapterModeCount(uint32_t adapter) const {
  return adapter < script.uAdapterCount ? uint32_t(script.modes.size()) : 0;
}

Result CGfxSystem::EnumAdapterModes(uint32_t adapter, uint32_t index, DisplayMode& out) const {
  if (adapter >= script.uAdapterCount || index >= script.modes.size()) return kErrInvalidCall;
  out = script.modes[index];
  return kOk;
}

Result CGfxSystem::GetAdapterDisplayMode(uint32_t adapter, DisplayMode& out) const {
  if (adapter >= script.uAdapterCount) return kErrInvalidCall;
  out = script.desktop;
  return kOk;
}

Result CGfxSystem::CheckDeviceFormat(uint32_t adapter, DevType, Format, uint32_t use, ResourceType rtype,
                                     Format format) const {
  if (adapter >= script.uAdapterCount) return kErrInvalidCall;
  if (script.refusedFormats.count(format)) return kErrNotAvailable;
  bool depth = IsDepthFormat(format);
  // Usage and format must agree both ways: a depth format without the depth usage is refused, and
  // so is a colour format with it. Depth formats are also limited to plain surfaces, so a depth
  // texture is turned down.
  if ((use & usage::kDepthStencil) != 0 && !depth) return kErrNotAvailable;
  if ((use & usage::kDepthStencil) == 0 && depth) return kErrNotAvailable;
  if (rtype != RTYPE_SURFACE && depth) return kErrNotAvailable;
  return kOk;
}

// The answer depends on the depth format alone; the adapter format and the target format are not
// looked at.
Result CGfxSystem::CheckDepthStencilMatch(uint32_t adapter, DevType, Format, Format, Format depthFormat) const {
  if (adapter >= script.uAdapterCount) return kErrInvalidCall;
  return script.refusedDepthMatch.count(depthFormat) ? kErrNotAvailable : kOk;
}

Result CGfxSystem::GetDeviceCaps(uint32_t adapter, DevType, Caps& out) const {
  if (adapter >= script.uAdapterCount) return kErrInvalidCall;
  out = script.caps;
  return kOk;
}

CGfxDevice* CGfxSystem::MakeDevice(const PresentParameters& params) { return new CGfxDevice(this, params); }

// The parameters work in both directions: a windowed request with width 0 comes back holding the
// size that was used. On failure the caller's device pointer is null.
Result CGfxSystem::CreateDevice(uint32_t adapter, DevType, void* window, uint32_t, PresentParameters& params,
                                CGfxDevice** out) {
  *out = nullptr;
  if (adapter >= script.uAdapterCount || !window) return kErrInvalidCall;
  if (Failed(script.createDeviceResult)) return script.createDeviceResult;
  if (params.bWindowed && params.uBackBufferWidth == 0) {
    params.uBackBufferWidth = script.uWindowWidth;
    params.uBackBufferHeight = script.uWindowHeight;
  }
  CGfxDevice* device = MakeDevice(params);
  if (!device->Initialise()) {
    // Releasing runs the destructor, which also gives back the reference taken on the system.
    device->Release();
    return kErrNotAvailable;
  }
  *out = device;
  return kOk;
}

CGfxDevice::CGfxDevice(CGfxSystem* system, const PresentParameters& p) : pSystem(system), params(p) {
  pSystem->AddRef();
  // Read once here, so changing the script's flag later does not affect a device that already
  // exists.
  bRecord = pSystem->script.bRecordCalls;
  SetDefaultStates();
}

// Bindings go first, then the swap chain's surfaces, then the link to objects that callers still
// hold. The system is released last because that may delete it.
CGfxDevice::~CGfxDevice() {
  for (auto*& t : pTextures) {
    if (t) t->Release();
    t = nullptr;
  }
  if (pStream) pStream->Release();
  if (pIndices) pIndices->Release();
  // Uses the back buffer pointer for comparison, so it has to run while that surface still has its
  // reference.
  DropBinding(pRenderTarget, pBackBuffer);
  DropBinding(pDepthStencil, pAutoDepth);
  if (pBackBuffer) pBackBuffer->Release();
  if (pAutoDepth) pAutoDepth->Release();
  // Whatever is still listed may outlast the device, so it is told before the device's memory
  // goes.
  for (CGfxObject* o : liveObjects) o->Detach();
  pSystem->Release();
}

uint32_t CGfxDevice::Release() {
  uint32_t left = --uRefs;
  if (left == 0) delete this;
  return left;
}

bool CGfxDevice::Initialise() { return MakeDefaultSurfaces(); }

// Shared by creation and Reset. A zero size fails, which CreateDevice reports as not available and
// Reset as an invalid call.
bool CGfxDevice::MakeDefaultSurfaces() {
  if (params.uBackBufferWidth == 0 || params.uBackBufferHeight == 0) return false;
  pBackBuffer = new CGfxSurface(this, SurfaceKind::BackBuffer, params.uBackBufferWidth, params.uBackBufferHeight,
                                params.backBufferFormat, POOL_DEFAULT,
                                (params.uFlags & present::kFlagLockableBackBuffer) != 0);
  // The swap chain's own surfaces do not block a reset.
  pBackBuffer->bCountedLive = false;
  // Keeps the surface out of the count that Reset tests, so that the count stands for resources
  // the caller has to release.
  --iLiveDefaultPool;
  if (params.bEnableAutoDepthStencil) {
    pAutoDepth = new CGfxSurface(this, SurfaceKind::DepthStencil, params.uBackBufferWidth, params.uBackBufferHeight,
                                 params.autoDepthStencilFormat, POOL_DEFAULT,
                                 params.autoDepthStencilFormat == FMT_D16_LOCKABLE);
    pAutoDepth->bCountedLive = false;
    --iLiveDefaultPool;
  }
  // The swap chain's reference also stands for the binding of its surfaces.
  pRenderTarget = pBackBuffer;
  pDepthStencil = pAutoDepth;
  // The viewport starts as the full back buffer with depth 0 to 1.
  viewport = {0, 0, params.uBackBufferWidth, params.uBackBufferHeight, 0.0f, 1.0f};
  return true;
}

// Used by the constructor and by Reset, so a reset device starts from the same states as a new
// one. States not named here stay at the 0 written first.
void CGfxDevice::SetDefaultStates() {
  std::memset(uRenderStates, 0, sizeof uRenderStates);
  uRenderStates[RS_ZENABLE] = 1;
  uRenderStates[RS_FILLMODE] = FILL_SOLID;
  uRenderStates[RS_SHADEMODE] = SHADE_GOURAUD;
  uRenderStates[RS_ZWRITEENABLE] = 1;
  uRenderStates[RS_SRCBLEND] = BLEND_ONE;
  uRenderStates[RS_DESTBLEND] = BLEND_ZERO;
  uRenderStates[RS_CULLMODE] = CULL_CCW;
  uRenderStates[RS_ZFUNC] = CMP_LESSEQUAL;
  uRenderStates[RS_ALPHAFUNC] = CMP_ALWAYS;
  uRenderStates[RS_FOGSTART] = 0;
  uRenderStates[RS_TEXTUREFACTOR] = 0xFFFFFFFFu;
  uRenderStates[RS_CLIPPING] = 1;
  uRenderStates[RS_LIGHTING] = 1;
  uRenderStates[RS_COLORVERTEX] = 1;
  uRenderStates[RS_DIFFUSEMATERIALSOURCE] = MCS_COLOR1;
  uRenderStates[RS_SPECULARMATERIALSOURCE] = MCS_COLOR2;
  float one = 1.0f;
  // The table holds 32-bit integers, so a float state is stored as its bit pattern: 1.0f becomes
  // 0x3F800000, not 1.
  std::memcpy(&uRenderStates[RS_FOGEND], &one, 4);
  for (uint32_t s = 0; s < kMaxStages; ++s) {
    uint32_t* st = uStageStates[s];
    // Stage 0 multiplies the texture with the current colour and the other stages start disabled,
    // so a single texture works without any stage setup.
    st[TSS_COLOROP] = s == 0 ? TOP_MODULATE : TOP_DISABLE;
    st[TSS_COLORARG1] = TA_TEXTURE;
    st[TSS_COLORARG2] = TA_CURRENT;
    st[TSS_ALPHAOP] = s == 0 ? TOP_SELECTARG1 : TOP_DISABLE;
    st[TSS_ALPHAARG1] = TA_TEXTURE;
    st[TSS_ALPHAARG2] = TA_CURRENT;
    // By default a stage reads the texture coordinate set of its own number.
    st[TSS_TEXCOORDINDEX] = s;
    st[TSS_ADDRESSU] = TADDRESS_WRAP;
    st[TSS_ADDRESSV] = TADDRESS_WRAP;
    st[TSS_MAGFILTER] = TEXF_POINT;
    st[TSS_MINFILTER] = TEXF_POINT;
    st[TSS_MIPFILTER] = TEXF_NONE;
    st[TSS_MAXANISOTROPY] = 1;
  }
  material = {};
}

// The swap chain's surfaces are bound without an extra reference, so releasing them here would
// take away the device's only one.
void CGfxDevice::DropBinding(CGfxSurface* bound, CGfxSurface* swapChainOwn) {
  if (bound && bound != swapChainOwn) bound->Release();
}

// Callers record before they check their arguments, so refused calls are in the list as well. The
// pointer is kept for comparison and adds no reference, so it must not be followed later.
void CGfxDevice::Record(Call c, uint32_t a, uint32_t b, uint32_t cc, float f, const void* p) {
  if (bRecord) calls.push_back({c, a, b, cc, f, p});
}

size_t CGfxDevice::CountCalls(Call c) const {
  return size_t(std::count_if(calls.begin(), calls.end(), [c](const CallRecord& r) { return r.call == c; }));
}

// Counts calls, not changes: setting one state twice to the same value counts as 2.
size_t CGfxDevice::CountRenderState(RenderState s) const {
  return size_t(std::count_if(calls.begin(), calls.end(), [s](const CallRecord& r) {
    return r.call == Call::SetRenderState && r.a == s;
  }));
}

// Relies on SetTextureStageState recording the stage in a and the state in b.
size_t CGfxDevice::CountStageState(uint32_t stage, StageState s) const {
  return size_t(std::count_if(calls.begin(), calls.end(), [stage, s](const CallRecord& r) {
    return r.call == Call::SetTextureStageState && r.a == stage && r.b == s;
  }));
}

// Consumes one scripted answer per call. With two answers queued, the first two calls return them
// in order and the third returns kOk.
Result CGfxDevice::TestCooperativeLevel() {
  Record(Call::TestCooperativeLevel);
  auto& q = pSystem->script.cooperativeLevels;
  if (q.empty()) return kOk;
  Result r = q.front();
  q.pop_front();
  return r;
}

// The checks come before any change, so a refusal by them leaves the device as it was. After they
// pass, old bindings and surfaces are gone even if a later step fails.
Result CGfxDevice::Reset(PresentParameters& p) {
  Record(Call::Reset);
  if (Failed(pSystem->script.resetResult)) return pSystem->script.resetResult;
  // Everything of the default pool must be gone, and the caller must hold no
  // reference to the swap chain's surfaces beyond the device's own.
  if (iLiveDefaultPool > 0) return kErrInvalidCall;
  // A caller that has drawn to its own target must bind the back buffer and the automatic depth
  // surface again before resetting.
  if (pRenderTarget != pBackBuffer || pDepthStencil != pAutoDepth) return kErrInvalidCall;
  // A count above 1 means that a surface from GetBackBuffer has not been released yet.
  if (pBackBuffer && pBackBuffer->RefCount() > 1) return kErrInvalidCall;
  if (pAutoDepth && pAutoDepth->RefCount() > 1) return kErrInvalidCall;
  // Pointers are nulled along with each release, so the destructor does not release them again if
  // the reset stops halfway.
  for (auto*& t : pTextures) {
    if (t) t->Release();
    t = nullptr;
  }
  if (pStream) pStream->Release();
  pStream = nullptr;
  if (pIndices) pIndices->Release();
  pIndices = nullptr;
  if (pBackBuffer) pBackBuffer->Release();
  if (pAutoDepth) pAutoDepth->Release();
  pRenderTarget = pDepthStencil = pBackBuffer = pAutoDepth = nullptr;
  // The same rule as in CreateDevice, with the size written back to the caller.
  if (p.bWindowed && p.uBackBufferWidth == 0) {
    p.uBackBufferWidth = pSystem->script.uWindowWidth;
    p.uBackBufferHeight = pSystem->script.uWindowHeight;
  }
  params = p;
  SetDefaultStates();
  vLights.clear();
  vLightOn.clear();
  // Unbinds the program but leaves vPrograms alone, so SetVertexShader still accepts handles made
  // earlier. Transforms also keep their values.
  uVertexShader = 0;
  if (!MakeDefaultSurfaces()) return kErrInvalidCall;
  // Runs last, when the new parameters, states and surfaces are in place.
  if (!BackendReset()) return kErrNotAvailable;
  return kOk;
}

Result CGfxDevice::Present() {
  Record(Call::Present);
  if (bInScene) return kErrInvalidCall;
  BackendPresent();
  return kOk;
}

Result CGfxDevice::BeginScene() {
  Record(Call::BeginScene);
  if (bInScene) return kErrInvalidCall;
  if (Failed(pSystem->script.beginSceneResult)) return pSystem->script.beginSceneResult;
  // Set after the scripted result is checked, so a failed BeginScene leaves no scene open and the
  // matching EndScene fails too.
  bInScene = true;
  return kOk;
}

Result CGfxDevice::EndScene() {
  Record(Call::EndScene);
  if (!bInScene) return kErrInvalidCall;
  bInScene = false;
  return kOk;
}

Result CGfxDevice::Clear(uint32_t flags, uint32_t argb, float z, uint32_t) {
  Record(Call::Clear, flags, argb, 0, z);
  // Clearing depth needs a bound depth surface; a colour clear does not.
  if ((flags & clear::kZBuffer) && !pDepthStencil) return kErrInvalidCall;
  BackendClear(flags, argb, z);
  return kOk;
}

Result CGfxDevice::GetDeviceCaps(Caps& out) const { return pSystem->GetDeviceCaps(0, DEVTYPE_HAL, out); }

uint32_t CGfxDevice::GetAvailableTextureMem() const { return pSystem->script.uAvailableTextureMemory; }

Result CGfxDevice::SetRenderState(RenderState state, uint32_t value) {
  Record(Call::SetRenderState, state, value);
  // The state doubles as an array index, so this bound protects the table.
  if (state >= kRenderStateCount) return kInvalidArg;
  uRenderStates[state] = value;
  return kOk;
}

Result CGfxDevice::SetTextureStageState(uint32_t stage, StageState state, uint32_t value) {
  Record(Call::SetTextureStageState, stage, state, value);
  if (stage >= kMaxStages || state >= kStageStateCount) return kInvalidArg;
  uStageStates[stage][state] = value;
  return kOk;
}

Result CGfxDevice::SetTexture(uint32_t stage, CGfxTexture* texture) {
  Record(Call::SetTexture, stage, 0, 0, 0.0f, texture);
  if (stage >= kMaxStages) return kInvalidArg;
  // The new reference is taken before the old one is dropped. Otherwise, binding the same texture
  // again could destroy it when the device holds its last reference. Null unbinds the stage.
  if (texture) texture->AddRef();
  if (pTextures[stage]) pTextures[stage]->Release();
  pTextures[stage] = texture;
  return kOk;
}

Result CGfxDevice::SetTransform(TransformKind kind, const Matrix& m) {
  Record(Call::SetTransform, kind);
  switch (kind) {
    case TS_WORLD: mWorld = m; break;
    case TS_VIEW: mView = m; break;
    case TS_PROJECTION: mProjection = m; break;
    default:
      // Texture matrices share the parameter with the three fixed kinds, and the distance from
      // TS_TEXTURE0 is the stage.
      if (kind >= TS_TEXTURE0 && kind < TS_TEXTURE0 + kMaxStages) mTexture[kind - TS_TEXTURE0] = m;
      else return kInvalidArg;
  }
  return kOk;
}

const Matrix& CGfxDevice::GetTransform(TransformKind kind) const {
  switch (kind) {
    case TS_WORLD: return mWorld;
    case TS_VIEW: return mView;
    case TS_PROJECTION: return mProjection;
    default: return mTexture[(kind - TS_TEXTURE0) % kMaxStages];
  }
}

// The rectangle must lie inside the current target: on one 640 wide, x 600 with width 40 passes
// and width 41 does not. A refused viewport leaves the old one active.
Result CGfxDevice::SetViewport(const Viewport& v) {
  Record(Call::SetViewport, v.uWidth, v.uHeight);
  if (!pRenderTarget || v.uX + v.uWidth > pRenderTarget->Width() || v.uY + v.uHeight > pRenderTarget->Height())
    return kErrInvalidCall;
  viewport = v;
  return kOk;
}

Result CGfxDevice::GetViewport(Viewport& v) const {
  v = viewport;
  return kOk;
}

Result CGfxDevice::SetMaterial(const Material& m) {
  Record(Call::SetMaterial);
  material = m;
  return kOk;
}

// The two light tables always have the same length.
void CGfxDevice::GrowLights(uint32_t index) {
  // Grows and never shrinks: index 5 on empty tables makes 6 entries in both, with the new lights
  // switched off.
  if (vLights.size() > index) return;
  vLights.resize(index + 1);
  vLightOn.resize(index + 1, 0);
}

Result CGfxDevice::SetLight(uint32_t index, const Light& light) {
  Record(Call::SetLight, index);
  // Also limits how far a single call can grow the tables.
  if (index >= 64) return kInvalidArg;
  GrowLights(index);
  vLights[index] = light;
  return kOk;
}

Result CGfxDevice::LightEnable(uint32_t index, bool on) {
  Record(Call::LightEnable, index, on ? 1 : 0);
  if (index >= 64) return kInvalidArg;
  // A light may be switched on before SetLight has described it; it then has the default values of
  // Light.
  GrowLights(index);
  vLightOn[index] = on ? 1 : 0;
  return kOk;
}

// Lights beyond the end of the table were never touched and count as off.
bool CGfxDevice::IsLightEnabled(uint32_t index) const { return index < vLightOn.size() && vLightOn[index]; }

Result CGfxDevice::GetBackBuffer(uint32_t index, CGfxSurface** out) {
  *out = nullptr;
  if (index != 0 || !pBackBuffer) return kErrInvalidCall;
  // The caller owns this reference and must release it, or the next Reset is refused.
  pBackBuffer->AddRef();
  *out = pBackBuffer;
  return kOk;
}

Result CGfxDevice::GetDepthStencilSurface(CGfxSurface** out) {
  *out = pDepthStencil;
  // The output is already null here, so the caller gets an error and no surface.
  if (!pDepthStencil) return kErrNotFound;
  pDepthStencil->AddRef();
  return kOk;
}

// The two arguments treat null differently: a null target keeps the current one, while a null
// depth unbinds the depth surface. The checks come first, so a refused call changes no binding.
Result CGfxDevice::SetRenderTarget(CGfxSurface* target, CGfxSurface* depth) {
  Record(Call::SetRenderTarget, 0, 0, 0, 0.0f, target);
  if (target && !target->IsRenderTarget()) return kErrInvalidCall;
  // A depth surface may be larger than the target but not smaller in either direction.
  if (target && depth && (depth->Width() < target->Width() || depth->Height() < target->Height()))
    return kErrInvalidCall;
  if (target) {
    // References are taken before the old binding is dropped, so binding the same surface again
    // does not destroy it. The back buffer gets none, to match DropBinding.
    if (target != pBackBuffer) target->AddRef();
    DropBinding(pRenderTarget, pBackBuffer);
    pRenderTarget = target;
  }
  if (depth && depth != pAutoDepth) depth->AddRef();
  DropBinding(pDepthStencil, pAutoDepth);
  pDepthStencil = depth;
  // A change of target discards the caller's viewport, so SetViewport has to follow this call, not
  // precede it.
  viewport = {0, 0, pRenderTarget->Width(), pRenderTarget->Height(), 0.0f, 1.0f};
  BackendSetRenderTarget();
  return kOk;
}

Result CGfxDevice::CreateTexture(uint32_t size, uint32_t levels, uint32_t use, Format format, Pool pool,
                                 CGfxTexture** out) {
  Record(Call::CreateTexture, size, levels, format);
  *out = nullptr;
  if (size == 0 || levels == 0) return kInvalidArg;
  if (pSystem->script.refusedFormats.count(format)) return kErrNotAvailable;
  if (pool == POOL_DEFAULT) {
    // A negative limit means no limit. With a limit of 2, two default-pool textures succeed and
    // the third reports that video memory is out.
    int limit = pSystem->script.iTextureCreatesBeforeFailure;
    if (limit >= 0 && iTextureCreates >= limit) return kErrOutOfVideoMemory;
    ++iTextureCreates;
  }
  *out = new CGfxTexture(this, size, levels, use, format, pool, false);
  return kOk;
}

Result CGfxDevice::CreateCubeTexture(uint32_t size, uint32_t levels, uint32_t use, Format format, Pool pool,
                                     CGfxTexture** out) {
  // Cubes are recorded under the same call as flat textures, and the 6.0 tells them apart. They do
  // not count towards the scripted creation limit.
  Record(Call::CreateTexture, size, levels, format, 6.0f);
  *out = nullptr;
  if (size == 0 || levels == 0) return kInvalidArg;
  if (pSystem->script.refusedFormats.count(format)) return kErrNotAvailable;
  *out = new CGfxTexture(this, size, levels, use, format, pool, true);
  return kOk;
}

Result CGfxDevice::CreateDepthStencilSurface(uint32_t width, uint32_t height, Format format, CGfxSurface** out) {
  Record(Call::CreateSurface, width, height, format);
  *out = nullptr;
  // Colour formats are refused, so depth surfaces come from here and colour targets from
  // CreateRenderTarget.
  if (!IsDepthFormat(format) || width == 0 || height == 0) return kInvalidArg;
  *out = new CGfxSurface(this, SurfaceKind::DepthStencil, width, height, format, POOL_DEFAULT,
                         format == FMT_D16_LOCKABLE);
  return kOk;
}

Result CGfxDevice::CreateRenderTarget(uint32_t width, uint32_t height, Format format, bool lockable,
                                      CGfxSurface** out) {
  Record(Call::CreateSurface, width, height, format);
  *out = nullptr;
  // A format for which FormatBytes gives 0 has no pixel size to allocate by.
  if (width == 0 || height == 0 || FormatBytes(format) == 0) return kInvalidArg;
  *out = new CGfxSurface(this, SurfaceKind::RenderTarget, width, height, format, POOL_DEFAULT, lockable);
  return kOk;
}

// Makes a lockable surface in system memory that SetRenderTarget is not meant to receive, since
// its kind is Plain.
Result CGfxDevice::CreateImageSurface(uint32_t width, uint32_t height, Format format, CGfxSurface** out) {
  Record(Call::CreateSurface, width, height, format);
  *out = nullptr;
  if (width == 0 || height == 0 || FormatBytes(format) == 0) return kInvalidArg;
  *out = new CGfxSurface(this, SurfaceKind::Plain, width, height, format, POOL_SYSTEMMEM, true);
  return kOk;
}

Result CGfxDevice::CreateVertexBuffer(uint32_t bytes, uint32_t use, uint32_t fvfCode, Pool pool, CGfxBuffer** out) {
  Record(Call::CreateBuffer, bytes, use, fvfCode);
  *out = nullptr;
  if (bytes == 0) return kInvalidArg;
  *out = new CGfxBuffer(this, false, bytes, use, fvfCode, pool);
  return kOk;
}

Result CGfxDevice::CreateIndexBuffer(uint32_t bytes, uint32_t use, Format format, Pool pool, CGfxBuffer** out) {
  Record(Call::CreateBuffer, bytes, use, format);
  *out = nullptr;
  // The draw calls read indices as 16-bit values, so no other index format is accepted.
  if (bytes == 0 || format != FMT_INDEX16) return kInvalidArg;
  *out = new CGfxBuffer(this, true, bytes, use, format, pool);
  return kOk;
}

Result CGfxDevice::CopyRects(CGfxSurface* source, CGfxSurface* target) {
  Record(Call::CopyRects, 0, 0, 0, 0.0f, target);
  if (!source || !target || source == target) return kErrInvalidCall;
  // There is no scaling or conversion here: the whole surface is copied, and size and format must
  // match.
  if (source->Width() != target->Width() || source->Height() != target->Height() ||
      source->GetFormat() != target->GetFormat())
    return kErrInvalidCall;
  // The backend copies first, while the target's memory still holds its old content; the memory
  // copy follows.
  BackendCopy(*source, *target);
  std::memcpy(target->Data(), source->Data(), std::min(source->DataSize(), target->DataSize()));
  // Marks the target's memory as changed, and the owning texture as well when the surface is one
  // of its levels.
  target->bCpuDirty = true;
  if (target->pParent) target->pParent->bLevelsDirty = true;
  return kOk;
}

Result CGfxDevice::SetStreamSource(uint32_t stream, CGfxBuffer* buffer, uint32_t stride) {
  Record(Call::SetStreamSource, stream, stride, 0, 0.0f, buffer);
  if (stream != 0) return kInvalidArg;
  // Same order as in SetTexture, so binding the current buffer again does not free it.
  if (buffer) buffer->AddRef();
  if (pStream) pStream->Release();
  pStream = buffer;
  uStreamStride = stride;
  return kOk;
}

Result CGfxDevice::SetIndices(CGfxBuffer* buffer, uint32_t baseVertex) {
  Record(Call::SetIndices, baseVertex, 0, 0, 0.0f, buffer);
  if (buffer) buffer->AddRef();
  if (pIndices) pIndices->Release();
  pIndices = buffer;
  return kOk;
}

Result CGfxDevice::SetVertexShader(uint32_t handle) {
  Record(Call::SetVertexShader, handle);
  // Values below kFirstProgramHandle pass without a lookup; from there on the handle must belong
  // to a program that still exists.
  if (handle >= kFirstProgramHandle && std::find(vPrograms.begin(), vPrograms.end(), handle) == vPrograms.end())
    return kErrInvalidCall;
  uVertexShader = handle;
  return kOk;
}

Result CGfxDevice::SetPixelShader(uint32_t handle) {
  Record(Call::SetPixelShader, handle);
  uPixelShader = handle;
  return kOk;
}

Result CGfxDevice::CreateVertexShader(const uint32_t* declaration, const char* source, uint32_t* handle, uint32_t use) {
  Record(Call::CreateVertexShader, use);
  *handle = 0;
  bool software = (use & usage::kSoftwareProcessing) != 0;
  if (!declaration || !source) return kInvalidArg;
  // Hardware programs need a scripted version above 0x100, so 0x101 passes. Software programs skip
  // that test and have a refusal switch of their own.
  if (!software && (pSystem->script.caps.uVertexShaderVersion <= 0x100 || pSystem->script.bRefuseHardwarePrograms))
    return kErrInvalidCall;
  if (software && pSystem->script.bRefuseSoftwarePrograms) return kErrInvalidCall;
  uint32_t h = uNextProgram;
  // The number is used up after the hook accepts the program, so a failed build leaves it for the
  // next attempt and adds nothing to uProgramBuilds.
  if (!OnProgramCreated(h, declaration, source, use)) return kFail;
  ++uNextProgram;
  ++uProgramBuilds;
  *handle = h;
  vPrograms.push_back(h);
  return kOk;
}

Result CGfxDevice::DeleteVertexShader(uint32_t handle) {
  Record(Call::DeleteVertexShader, handle);
  auto it = std::find(vPrograms.begin(), vPrograms.end(), handle);
  if (it == vPrograms.end()) return kErrInvalidCall;
  vPrograms.erase(it);
  OnProgramDeleted(handle);
  // A deleted program must not stay bound, so the device falls back to handle 0.
  if (uVertexShader == handle) uVertexShader = 0;
  return kOk;
}

Result CGfxDevice::SetVertexShaderConstant(uint32_t reg, const float* data, uint32_t count) {
  Record(Call::SetVertexShaderConstant, reg, count);
  // A register is four floats, or 16 bytes. Register 95 with a count of 1 is the last that fits,
  // and a count of 2 there is refused.
  if (reg + count > 96) return kInvalidArg;
  std::memcpy(fConstants[reg], data, size_t(count) * 16);
  return kOk;
}

// Gives the number of vertices or indices a draw reads: 2 listed triangles need 6, and a strip of
// 3 lines needs 4. Types not listed give 0.
static uint32_t VerticesFor(PrimitiveType type, uint32_t primitives) {
  switch (type) {
    case PT_POINTLIST: return primitives;
    case PT_LINELIST: return primitives * 2;
    case PT_LINESTRIP: return primitives + 1;
    case PT_TRIANGLELIST: return primitives * 3;
  }
  return 0;
}

Result CGfxDevice::DrawIndexedPrimitiveUP(PrimitiveType type, uint32_t minIndex, uint32_t vertexCount,
                                          uint32_t primitiveCount, const void* indices, Format indexFormat,
                                          const void* vertices, uint32_t stride) {
  Record(Call::DrawIndexedPrimitiveUP, type, vertexCount, primitiveCount, float(stride));
  if (!bInScene || !indices || !vertices || indexFormat != FMT_INDEX16 || primitiveCount == 0)
    return kErrInvalidCall;
  const uint16_t* idx = static_cast<const uint16_t*>(indices);
  uint32_t n = VerticesFor(type, primitiveCount);
  // Checks the indices before the backend sees them. With minIndex 10 and vertexCount 4, the
  // values 10 to 13 pass and 14 refuses the whole draw.
  for (uint32_t i = 0; i < n; ++i)
    if (idx[i] < minIndex || idx[i] >= minIndex + vertexCount) return kErrInvalidCall;
  BackendDraw(type, vertexCount, primitiveCount, static_cast<const uint8_t*>(vertices), stride, idx);
  return kOk;
}

Result CGfxDevice::DrawPrimitive(PrimitiveType type, uint32_t startVertex, uint32_t primitiveCount) {
  Record(Call::DrawPrimitive, type, startVertex, primitiveCount);
  if (!bInScene || !pStream || uStreamStride == 0 || primitiveCount == 0) return kErrInvalidCall;
  uint32_t n = VerticesFor(type, primitiveCount);
  // The end of the range must lie inside the buffer. In 320 bytes at stride 32 there are 10
  // vertices, so one triangle from vertex 7 fits and one from vertex 8 does not.
  if (uint64_t(startVertex + n) * uStreamStride > pStream->Bytes()) return kErrInvalidCall;
  // The data pointer already includes startVertex, and the null index pointer tells the backend to
  // take the vertices in order.
  BackendDraw(type, n, primitiveCount, pStream->Data() + size_t(startVertex) * uStreamStride, uStreamStride, nullptr);
  return kOk;
}

Result CGfxDevice::DrawIndexedPrimitive(PrimitiveType type, uint32_t minIndex, uint32_t vertexCount,
                                        uint32_t startIndex, uint32_t primitiveCount) {
  Record(Call::DrawIndexedPrimitive, type, vertexCount, primitiveCount);
  if (!bInScene || !pStream || !pIndices || uStreamStride == 0 || primitiveCount == 0) return kErrInvalidCall;
  uint32_t n = VerticesFor(type, primitiveCount);
  // Indices take 2 bytes, so 6 indices from index 3 need 18 bytes.
  if (uint64_t(startIndex + n) * 2 > pIndices->Bytes()) return kErrInvalidCall;
  const uint16_t* idx = reinterpret_cast<const uint16_t*>(pIndices->Data()) + startIndex;
  // Counts the whole vertices in the buffer: 100 bytes at stride 32 hold 3. The indices are tested
  // against this real limit, not against the caller's vertexCount, and the backend receives the
  // same number.
  uint32_t vertexLimit = pStream->Bytes() / uStreamStride;
  for (uint32_t i = 0; i < n; ++i)
    if (idx[i] >= vertexLimit || idx[i] < minIndex) return kErrInvalidCall;
  (void)vertexCount;
  BackendDraw(type, vertexLimit, primitiveCount, pStream->Data(), uStreamStride, idx);
  return kOk;
}

}  // namespace gfx
