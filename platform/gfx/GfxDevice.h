#pragma once
// The device layer the rasterizer draws through: a system object that lists
// adapters, modes and formats and creates devices, and a device that keeps
// every state, owns CPU copies of its surfaces and buffers, and can be lost.
//
// This class is itself the null backend: it draws nothing, accepts every
// call, keeps state, and records each call so tests can check what reached
// the device. Its capabilities, modes, formats, texture memory and loss
// results are scriptable through CNullScript. The OpenGL backend derives from
// it and adds the drawing (GfxGl.cpp); CreateGfxSystem picks one.
#include <cstdint>
#include <deque>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "platform/gfx/GfxTypes.h"

namespace gfx {

class CGfxDevice;
class CGfxTexture;

// Reference counted like the interface it stands for: Release answers the
// count that is left and deletes the object at 0.
class CGfxObject {
public:
  virtual ~CGfxObject() = default;
  // The device went away first: forget it.
  virtual void Detach() = 0;
  uint32_t AddRef() { return ++uRefs; }
  uint32_t Release();
  uint32_t RefCount() const { return uRefs; }

protected:
  uint32_t uRefs = 1;
};

enum class SurfaceKind : uint8_t { Plain, RenderTarget, DepthStencil, BackBuffer, TextureLevel };

class CGfxSurface : public CGfxObject {
public:
  CGfxSurface(CGfxDevice* device, SurfaceKind kind, uint32_t width, uint32_t height, Format format, Pool pool,
              bool lockable);
  ~CGfxSurface() override;

  uint32_t Width() const { return uWidth; }
  uint32_t Height() const { return uHeight; }
  Format GetFormat() const { return format; }
  Pool GetPool() const { return pool; }
  SurfaceKind Kind() const { return kind; }
  bool IsRenderTarget() const { return bRenderTarget; }
  int32_t Pitch() const { return iPitch; }
  // Locks the whole surface; pixel rows top first.
  Result Lock(uint8_t** pixels, int32_t* pitch, uint32_t flags);
  Result Unlock();
  bool IsLocked() const { return bLocked; }
  // The CPU copy (pixels, or 4x4 blocks for the block formats), zeroed.
  // It is made on first use: the texture cache creates far more slot
  // levels than a frame ever touches, and creates them anew on every flush.
  uint8_t* Data() {
    if (vData.size() != uDataSize) vData.assign(uDataSize, 0);
    return vData.data();
  }
  size_t DataSize() const { return uDataSize; }

  // Set when the CPU copy changed since the backend last took it.
  bool bCpuDirty = true;
  // Set when the backend holds newer pixels than the CPU copy.
  bool bGpuNewer = false;
  bool bRenderTarget = false;
  CGfxTexture* pParent = nullptr;  // not owned; for texture levels
  uint32_t uLevel = 0, uFace = 0;
  uint32_t uBackendId = 0;          // the backend's own object, if any
  uint32_t uBackendDepthId = 0;
  bool bCountedLive = false;  // counted among the device's default-pool objects
  void Detach() override { pDevice = nullptr; }

private:
  CGfxDevice* pDevice;
  SurfaceKind kind;
  uint32_t uWidth, uHeight;
  Format format;
  Pool pool;
  bool bLockable;
  bool bLocked = false;
  uint32_t uLockFlags = 0;
  int32_t iPitch = 0;
  size_t uDataSize = 0;
  std::vector<uint8_t> vData;
};

class CGfxTexture : public CGfxObject {
public:
  CGfxTexture(CGfxDevice* device, uint32_t size, uint32_t levels, uint32_t usage, Format format, Pool pool, bool cube);
  ~CGfxTexture() override;
  uint32_t LevelCount() const { return uLevels; }
  Format GetFormat() const { return format; }
  Pool GetPool() const { return pool; }
  uint32_t Usage() const { return uUsage; }
  bool IsCube() const { return bCube; }
  uint32_t Size() const { return uSize; }
  // Adds a reference to the level's surface; null past the chain.
  CGfxSurface* GetSurfaceLevel(uint32_t level);
  CGfxSurface* GetCubeMapSurface(uint32_t face, uint32_t level);
  // The level without a new reference, for the backend.
  CGfxSurface* PeekLevel(uint32_t face, uint32_t level) const;
  uint32_t uBackendId = 0;
  bool bLevelsDirty = true;
  void Detach() override { pDevice = nullptr; }

private:
  CGfxDevice* pDevice;
  uint32_t uSize, uLevels, uUsage;
  Format format;
  Pool pool;
  bool bCube;
  std::vector<CGfxSurface*> vLevels;  // face-major
};

class CGfxBuffer : public CGfxObject {
public:
  CGfxBuffer(CGfxDevice* device, bool index, uint32_t bytes, uint32_t usage, uint32_t formatOrFvf, Pool pool);
  ~CGfxBuffer() override;
  Result Lock(uint32_t offset, uint32_t size, uint8_t** data, uint32_t flags);
  Result Unlock();
  bool IsIndex() const { return bIndex; }
  uint32_t Bytes() const { return uint32_t(vData.size()); }
  uint32_t Usage() const { return uUsage; }
  uint32_t FormatOrFvf() const { return uFormat; }
  const uint8_t* Data() const { return vData.data(); }
  uint32_t uLastLockFlags = 0;
  void Detach() override { pDevice = nullptr; }

private:
  CGfxDevice* pDevice;
  bool bIndex;
  uint32_t uUsage, uFormat;
  Pool pool;
  bool bLocked = false;
  std::vector<uint8_t> vData;
};

// One recorded call of the device.
enum class Call : uint8_t {
  SetRenderState,
  SetTextureStageState,
  SetTexture,
  SetTransform,
  SetViewport,
  SetRenderTarget,
  Clear,
  BeginScene,
  EndScene,
  Present,
  Reset,
  DrawIndexedPrimitiveUP,
  DrawPrimitive,
  DrawIndexedPrimitive,
  SetStreamSource,
  SetIndices,
  SetVertexShader,
  SetPixelShader,
  SetLight,
  LightEnable,
  SetMaterial,
  CopyRects,
  CreateTexture,
  CreateBuffer,
  CreateSurface,
  CreateVertexShader,
  DeleteVertexShader,
  SetVertexShaderConstant,
  TestCooperativeLevel,
};
struct CallRecord {
  Call call;
  uint32_t a = 0, b = 0, c = 0;
  float f = 0.0f;
  const void* p = nullptr;
};

// What the null backend answers; tests change it before (or between) calls.
struct CNullScript {
  uint32_t uAdapterCount = 1;
  std::vector<DisplayMode> modes{{640, 480, 60, FMT_R5G6B5}, {800, 600, 60, FMT_R5G6B5},
                                 {1024, 768, 60, FMT_R5G6B5}, {640, 480, 60, FMT_X8R8G8B8},
                                 {800, 600, 60, FMT_X8R8G8B8}, {1024, 768, 60, FMT_X8R8G8B8}};
  DisplayMode desktop{1024, 768, 60, FMT_X8R8G8B8};
  Caps caps{caps::kDevHwTransformAndLight, caps::kTextureCubeMap, 0x1, caps::kTexOpSelectArg2 | caps::kTexOpModulate4x,
            256, 8, 8, 0x0101};
  // Formats refused as textures, render targets or depth buffers.
  std::set<uint32_t> refusedFormats{FMT_DXT3, FMT_A8R3G3B2, FMT_D32};
  std::set<uint32_t> refusedDepthMatch;
  uint32_t uAvailableTextureMemory = 32u * 1024u * 1024u;
  // Fail the next n device texture creations after the given count.
  int iTextureCreatesBeforeFailure = -1;
  // Answers of TestCooperativeLevel, one per call; kOk when empty.
  std::deque<Result> cooperativeLevels;
  Result resetResult = kOk;
  Result createDeviceResult = kOk;
  Result beginSceneResult = kOk;
  bool bCreateSystemFails = false;
  // Devices of this system keep a record of every call (tests only: the
  // record grows with every frame drawn).
  bool bRecordCalls = false;
  // Programs refused for hardware, and for software too.
  bool bRefuseHardwarePrograms = false;
  bool bRefuseSoftwarePrograms = false;
  // Client size a windowed device takes.
  uint32_t uWindowWidth = 640, uWindowHeight = 480;
};

class CGfxSystem {
public:
  explicit CGfxSystem(const CNullScript& script = {});
  virtual ~CGfxSystem() = default;
  uint32_t AddRef() { return ++uRefs; }
  uint32_t Release();

  uint32_t GetAdapterCount() const;
  uint32_t GetAdapterModeCount(uint32_t adapter) const;
  Result EnumAdapterModes(uint32_t adapter, uint32_t index, DisplayMode& out) const;
  Result GetAdapterDisplayMode(uint32_t adapter, DisplayMode& out) const;
  Result CheckDeviceFormat(uint32_t adapter, DevType type, Format displayFormat, uint32_t usage, ResourceType rtype,
                           Format format) const;
  Result CheckDepthStencilMatch(uint32_t adapter, DevType type, Format displayFormat, Format targetFormat,
                                Format depthFormat) const;
  Result GetDeviceCaps(uint32_t adapter, DevType type, Caps& out) const;
  Result CreateDevice(uint32_t adapter, DevType type, void* window, uint32_t behaviour, PresentParameters& params,
                      CGfxDevice** out);

  CNullScript script;

protected:
  virtual CGfxDevice* MakeDevice(const PresentParameters& params);
  uint32_t uRefs = 1;
};

class CGfxDevice {
public:
  CGfxDevice(CGfxSystem* system, const PresentParameters& params);
  virtual ~CGfxDevice();
  uint32_t AddRef() { return ++uRefs; }
  uint32_t Release();

  // Builds the default back buffer and depth surface; false when it fails.
  virtual bool Initialise();

  Result TestCooperativeLevel();
  Result Reset(PresentParameters& params);
  Result Present();
  Result BeginScene();
  Result EndScene();
  Result Clear(uint32_t flags, uint32_t argb, float z, uint32_t stencil);
  Result GetDeviceCaps(Caps& out) const;
  uint32_t GetAvailableTextureMem() const;

  Result SetRenderState(RenderState state, uint32_t value);
  uint32_t GetRenderState(RenderState state) const { return uRenderStates[state % kRenderStateCount]; }
  Result SetTextureStageState(uint32_t stage, StageState state, uint32_t value);
  uint32_t GetTextureStageState(uint32_t stage, StageState state) const {
    return uStageStates[stage % kMaxStages][state % kStageStateCount];
  }
  Result SetTexture(uint32_t stage, CGfxTexture* texture);
  CGfxTexture* GetTexture(uint32_t stage) const { return pTextures[stage % kMaxStages]; }
  Result SetTransform(TransformKind kind, const Matrix& m);
  const Matrix& GetTransform(TransformKind kind) const;
  Result SetViewport(const Viewport& v);
  Result GetViewport(Viewport& v) const;
  Result SetMaterial(const Material& m);
  const Material& GetMaterial() const { return material; }
  Result SetLight(uint32_t index, const Light& light);
  Result LightEnable(uint32_t index, bool on);
  bool IsLightEnabled(uint32_t index) const;

  Result GetBackBuffer(uint32_t index, CGfxSurface** out);
  Result GetDepthStencilSurface(CGfxSurface** out);
  Result SetRenderTarget(CGfxSurface* target, CGfxSurface* depth);
  CGfxSurface* CurrentRenderTarget() const { return pRenderTarget; }
  CGfxSurface* CurrentDepthStencil() const { return pDepthStencil; }

  Result CreateTexture(uint32_t size, uint32_t levels, uint32_t usage, Format format, Pool pool, CGfxTexture** out);
  Result CreateCubeTexture(uint32_t size, uint32_t levels, uint32_t usage, Format format, Pool pool,
                           CGfxTexture** out);
  Result CreateDepthStencilSurface(uint32_t width, uint32_t height, Format format, CGfxSurface** out);
  Result CreateRenderTarget(uint32_t width, uint32_t height, Format format, bool lockable, CGfxSurface** out);
  Result CreateImageSurface(uint32_t width, uint32_t height, Format format, CGfxSurface** out);
  Result CreateVertexBuffer(uint32_t bytes, uint32_t usage, uint32_t fvf, Pool pool, CGfxBuffer** out);
  Result CreateIndexBuffer(uint32_t bytes, uint32_t usage, Format format, Pool pool, CGfxBuffer** out);
  // Whole-surface copy between surfaces of one size and format.
  Result CopyRects(CGfxSurface* source, CGfxSurface* target);

  Result SetStreamSource(uint32_t stream, CGfxBuffer* buffer, uint32_t stride);
  Result SetIndices(CGfxBuffer* buffer, uint32_t baseVertex);
  // Vertex formats below kFirstProgramHandle, program handles above.
  Result SetVertexShader(uint32_t handleOrFvf);
  uint32_t GetVertexShader() const { return uVertexShader; }
  Result SetPixelShader(uint32_t handle);
  // Program creation. The declaration lists the vertex registers the
  // program reads (DeclElement, ended by kDeclEnd); the source is the body
  // of a GLSL 1.20 vertex shader (no #version line) reading attribute vN
  // for register N and the constants as "uniform vec4 c[96]", and writing
  // its Direct3D-style clip position through DEVICE_CLIP(p), which the
  // backend defines. Fails when the backend cannot build it for hardware
  // (usage without kSoftwareProcessing); a software program is accepted
  // where no hardware exists and is drawn through the fixed pipeline from
  // the same vertex layout.
  Result CreateVertexShader(const uint32_t* declaration, const char* source, uint32_t* handle, uint32_t usage);
  Result DeleteVertexShader(uint32_t handle);
  Result SetVertexShaderConstant(uint32_t reg, const float* data, uint32_t count);

  Result DrawIndexedPrimitiveUP(PrimitiveType type, uint32_t minIndex, uint32_t vertexCount, uint32_t primitiveCount,
                                const void* indices, Format indexFormat, const void* vertices, uint32_t stride);
  Result DrawPrimitive(PrimitiveType type, uint32_t startVertex, uint32_t primitiveCount);
  Result DrawIndexedPrimitive(PrimitiveType type, uint32_t minIndex, uint32_t vertexCount, uint32_t startIndex,
                              uint32_t primitiveCount);

  // Writes a surface as an uncompressed BMP (24-bit); false on failure.
  bool SaveSurfaceToBmp(const char* fileName, CGfxSurface* surface);

  // Recording, for tests: off unless the system's script turns it on, so
  // a shipping device keeps no history of its calls.
  std::vector<CallRecord> calls;
  bool bRecord = false;
  size_t CountCalls(Call c) const;
  size_t CountRenderState(RenderState s) const;
  size_t CountStageState(uint32_t stage, StageState s) const;
  void ClearCalls() { calls.clear(); }

  // Live objects of the default pool; a reset is refused while any remain.
  int iLiveDefaultPool = 0;
  std::set<CGfxObject*> liveObjects;
  CGfxSystem* System() const { return pSystem; }
  const PresentParameters& Params() const { return params; }
  bool InScene() const { return bInScene; }

  // Backend hooks; the null backend does nothing in them.
  virtual void OnSurfaceLock(CGfxSurface& s, uint32_t flags) { (void)s, (void)flags; }
  virtual void OnSurfaceUnlock(CGfxSurface& s, bool wrote) { (void)s, (void)wrote; }
  virtual void OnSurfaceDestroyed(CGfxSurface& s) { (void)s; }
  virtual void OnTextureDestroyed(CGfxTexture& t) { (void)t; }
  // False when the backend cannot build the program.
  virtual bool OnProgramCreated(uint32_t handle, const uint32_t* declaration, const char* source, uint32_t usage) {
    (void)handle, (void)declaration, (void)source, (void)usage;
    return true;
  }
  virtual void OnProgramDeleted(uint32_t handle) { (void)handle; }
  // Register contents as the programs see them.
  const float* GetVertexShaderConstant(uint32_t reg) const { return fConstants[reg % 96]; }
  size_t ProgramCount() const { return vPrograms.size(); }
  uint32_t uProgramBuilds = 0;  // programs built (tests, benchmarks)

protected:
  virtual void BackendClear(uint32_t flags, uint32_t argb, float z) { (void)flags, (void)argb, (void)z; }
  virtual void BackendPresent() {}
  virtual void BackendDraw(PrimitiveType type, uint32_t vertexCount, uint32_t primitiveCount, const uint8_t* vertices,
                           uint32_t stride, const uint16_t* indices) {
    (void)type, (void)vertexCount, (void)primitiveCount, (void)vertices, (void)stride, (void)indices;
  }
  virtual void BackendCopy(CGfxSurface& source, CGfxSurface& target) { (void)source, (void)target; }
  virtual void BackendSetRenderTarget() {}
  virtual bool BackendReset() { return true; }
  void Record(Call c, uint32_t a = 0, uint32_t b = 0, uint32_t cc = 0, float f = 0.0f, const void* p = nullptr);
  bool MakeDefaultSurfaces();
  static void DropBinding(CGfxSurface* bound, CGfxSurface* swapChainOwn);
  void SetDefaultStates();
  // Makes room for light index in both light tables.
  void GrowLights(uint32_t index);

  CGfxSystem* pSystem;
  PresentParameters params;
  uint32_t uRefs = 1;
  bool bInScene = false;
  uint32_t uRenderStates[kRenderStateCount] = {};
  uint32_t uStageStates[kMaxStages][kStageStateCount] = {};
  CGfxTexture* pTextures[kMaxStages] = {};
  Matrix mWorld, mView, mProjection, mTexture[kMaxStages];
  Viewport viewport;
  Material material;
  std::vector<Light> vLights;
  std::vector<uint8_t> vLightOn;
  CGfxSurface* pBackBuffer = nullptr;
  CGfxSurface* pAutoDepth = nullptr;
  CGfxSurface* pRenderTarget = nullptr;  // holds a reference
  CGfxSurface* pDepthStencil = nullptr;  // holds a reference
  CGfxBuffer* pStream = nullptr;
  uint32_t uStreamStride = 0;
  CGfxBuffer* pIndices = nullptr;
  uint32_t uVertexShader = 0;
  uint32_t uPixelShader = 0;
  uint32_t uNextProgram = kFirstProgramHandle;
  std::vector<uint32_t> vPrograms;
  float fConstants[96][4] = {};
  int iTextureCreates = 0;
};

// The system object of the backend that fits the main window: OpenGL when
// the window is a real one, else the null backend. Null when none can be made.
CGfxSystem* CreateGfxSystem();
// The handle the device layer passes as its window: non-null while the
// platform's main window exists.
void* GetMainWindowHandle();
// Shows a message that ends the program (a box where a screen exists) and
// writes it to the debug output.
void ShowFatalMessage(const char* text, const char* caption);
// Client size of the window behind a handle.
void GetWindowClientSize(void* window, uint32_t& width, uint32_t& height);

}  // namespace gfx
