#pragma once
// The rasterizer on the device layer: frames, camera, render states, render
// targets, immediate drawing, dynamic buffers and the per-draw binding of
// textures, shaders and lights. Every device state it sets is cached and the
// device is called only when a value changes; the caches are reset at every
// frame start and after a device reset.
#include <cstdint>
#include <string>
#include <vector>

#include "core/math/Matrix.h"
#include "core/settings/Settings.h"
#include "device/d3d/CachingRasterizer.h"
#include "device/buffers/BufferClasses.h"
#include "device/d3d/D3DDeviceHolder.h"
#include "device/mesh/DeviceMeshDraw.h"
#include "device/shaders/ShaderInterface.h"
#include "platform/gfx/GfxDevice.h"

class CFixedTextureCache;

// A light as the device layer takes it from the scene.
struct DeviceLightSource {
  int iType = 2;  // 1 ambient, 2 directional, 3 point, 4 spot
  float fColor[3] = {1, 1, 1};
  float fIntensity = 1.0f;
  float fRange = 0.0f;       // directional
  float fPointRange = 0.0f;  // point and spot
  int iAttenuationMode = 0;  // 2 linear, 3 quadratic, else constant
  float fTheta = 0.0f, fPhi = 0.0f;
  TVector3 vPosition{0, 0, 0};
  TVector3 vDirection{1, 0, 0};
};

// What the binding needs of a mesh instance; left empty, instances count as
// placed at the origin, unmirrored and white.
struct DeviceInstanceServices {
  bool (*pfnGetWorldTransform)(CMeshInstance* instance, TTransform& out) = nullptr;
  void (*pfnGetColor)(CMeshInstance* instance, float rgba[4]) = nullptr;
  float (*pfnGetOpacity)(CMeshInstance* instance) = nullptr;
  // The lights of an instance's own light list that reach it; false when
  // the instance has no list of its own.
  bool (*pfnCollectLights)(CMeshInstance* instance, std::vector<DeviceLightSource>& out) = nullptr;
  // The full-fog flag of the instance's root.
  bool (*pfnIsFullFog)(CMeshInstance* instance) = nullptr;
};
DeviceInstanceServices& GetDeviceInstanceServices();

// One of the four dynamic buffers.
struct DynamicBuffer {
  gfx::CGfxBuffer* pBuffer = nullptr;
  uint32_t uCapacity = 0;
  uint32_t uPosition = 0;
  bool bDiscardPending = true;
};

// The game clock that ages the texture cache at each frame (seconds of game
// time); the program's start-up sets it to the world's clock. Without one
// the cache sees time stand still.
void SetRasterizerGameClock(double (*seconds)());

class CD3DRasterizer : public CCachingRasterizer {
public:
  static constexpr uint32_t kLineCapacity = 1024;
  static constexpr float kEnvNotSet = 4294967296.0f;

  CD3DRasterizer();
  ~CD3DRasterizer() override;

  // Device and display modes.
  bool Init(void* window, const DisplaySettings& settings, bool safeMode, bool createExtraSurfaces);
  bool HandleDeviceLoss();
  void ReleaseDeviceObjects();
  void CreateDeviceObjects();
  bool CreateExtraSurfaces();
  bool SupportsCubeMultiTexture() const;
  bool SupportsMultiTexture() const;
  bool IsDeviceReady() override { return !holder.bFullScreen; }

  // The interface.
  bool IsInScene() override { return bInScene; }
  SurfaceDesc* GetSurfaceDesc() override { return &targetDesc; }
  SurfaceDesc* LockBackBuffer() override;
  void UnlockBackBuffer() override;
  SurfaceDesc* LockPrimarySurface() override { return nullptr; }
  SurfaceDesc* LockDepthBuffer() override;
  void UnlockDepthBuffer() override;
  void SetScreenshotFileName(const char* name) override;
  bool SaveDepthBuffer() override;
  bool RestoreDepthBuffer() override;
  bool SaveRenderTarget() override;
  bool RestoreRenderTarget() override;
  void SetTextureCacheLimits(const std::vector<int>& cubeSizes) override;
  int GetCustomTextureState(int index) override;
  void SetFog(CFog* fog) override { pFog = fog; }
  bool ShowCache() override;
  bool SaveScreenToCache() override;
  bool SetRenderTarget(CTexture* texture, int customIndex, int cubeFace, bool withDepth) override;
  bool BeginFrame() override;
  void SetCamera(CameraView& camera, const float* viewport) override;
  void DrawTriangles(const TLVertex* vertices, int vertexCount, const uint16_t* indices, int triangleCount,
                     CTexture* first, CTexture* second, float weight) override;
  void DrawLine(const TLVertex* vertices, int vertexCount, const uint16_t* indexPair, float weight) override;
  bool UseHardwareTnL() override;
  bool HasVertexShaders() override;
  void DrawLines(const TVector3& from, const TVector3& to, uint32_t colorFrom, uint32_t colorTo) override;
  void Clear(bool depth, bool target, uint32_t argb) override;
  bool EndFrame() override;
  void EndScene() override;
  void SetFogEnable(bool on) override;
  void SetFogColor(uint32_t argb) override;
  void SetTextureFiltering(bool on) override;
  void SetCulling(bool on) override;
  bool GetCulling() override { return bCulling; }
  void SetZWrite(bool on) override;
  void SetZEnable(bool on, int unused = 0) override;
  void SetDrawEnable(bool on) override { bDrawEnabled = on; }
  void SetMipFilter(bool on) override;
  void SetDebugOption(bool on) override { bDebugOption = on; }
  void SetMultiTextureEnable(bool on) override { bTwoStageAllowed = on; }
  void SetWireframe(bool on) override;
  void SetAlphaTest(bool on, uint8_t reference) override;
  void SetAlphaBlend(bool on) override;
  void SetSoftwareVertexProcessing(bool on) override { bForceSoftware = on; }
  bool ShowBlankFrame() override;
  void ReleaseTextureCache() override;
  void FlushTextureCache() override;
  bool PrepareTexture(CTexture* texture) override;
  void ReleaseTexture(CTexture* texture, bool unloadOnly) override;
  bool LockTexture(CTexture* texture, SurfaceDesc* out) override;
  void UnlockTexture(CTexture* texture) override;
  void DumpTexture(CTexture* texture, const char* fileName) override;
  void CopyTextureColorKeyed(CTexture* source, CTexture* target) override;
  // Mesh drawing of instances, described from the instance (MeshInstanceDraw.h).
  void RegisterMeshInstance(CMeshInstance* instance) override;
  bool PrepareMeshBuffers(CMeshInstance* instance) override;
  bool DrawMeshInstance(CMeshInstance* instance, uint32_t flags) override;
  void DrawMeshSection(CMeshSection* section, std::vector<DeferredPrimitive>* deferred) override;
  void DrawMeshFace(CMeshSection* section, int face) override;

  // Mesh drawing from a description the caller filled.
  void RegisterMeshDraw(const DeviceMeshDraw& draw);
  // True when the mesh has no batched buffers and the caller must draw it
  // its own way.
  bool DrawBatchedMeshes(const DeviceMeshDraw& draw);
  // Bit 0x1 draws the opaque sections, 0x2 the translucent faces sorted;
  // answers whether any section is translucent or faded.
  bool DrawMesh(const DeviceMeshDraw& draw, uint32_t flags);
  // A translucent section with a deferred list leaves one entry per face
  // (kind 5, the section entry, the face) for the render manager.
  void DrawMeshSectionOf(const DeviceMeshDraw& draw, uint32_t section, CMeshSection* entry,
                         std::vector<DeferredPrimitive>* deferred);
  void DrawMeshFaceOf(const DeviceMeshDraw& draw, uint32_t section, uint32_t face);
  void BuildPendingMeshBuffers();
  void RemovePendingInstance(CMeshInstance* instance);
  const std::vector<CMeshInstance*>& PendingInstances() const { return vPending; }
  CBufferClassList& BufferClasses() { return bufferClasses; }
  const DeviceMeshDraw* CurrentDraw() const { return pCurrentDraw; }
  CShaderInterface* AddShader(std::unique_ptr<CShaderInterface> shader);

  // Frames, states.
  void SetDefaultStates();
  void FlushLines();

  // Binding.
  // Material key: the texture of the section; section key: its index (-1 none).
  void SetShader(CShaderInterface* shader, gfx::CGfxBuffer* vertexBuffer, gfx::CGfxBuffer* indexBuffer,
                 CMeshInstance* instance, CTexture* materialKey, int sectionKey);
  void BindTextures(CTexture* first, CTexture* second);
  void SetDeviceLights(const DeviceLightSource* lights, int count);
  void PrepareInstanceLighting(CMeshInstance* instance);
  void SetMaterialColor(const float rgb[3], float opacity);
  // Cached light switches and ambient level, for the shaders.
  void EnableDeviceLight(int index, bool on);
  void SetAmbient(uint32_t argb);

  // Dynamic buffers: a write pointer for n elements and the first element's
  // index; null when the buffer cannot be had.
  void* EnsureVertexBuffer(uint32_t n, uint32_t& first);
  void* EnsureHardwareVertexBuffer(uint32_t n, uint32_t& first);
  void* EnsureHardwareIndexBuffer(uint32_t n, uint32_t& first);
  void* EnsureIndexBuffer(uint32_t n, uint32_t& first);
  void UnlockVertexBuffer() { Unlock(softwareVertices); }
  void UnlockHardwareVertexBuffer() { Unlock(hardwareVertices); }
  void UnlockHardwareIndexBuffer() { Unlock(hardwareIndices); }
  void UnlockIndexBuffer() { Unlock(softwareIndices); }

  // Parts the shaders and tests reach.
  gfx::CGfxDevice* Device() const { return holder.pDevice; }
  CD3DDeviceHolder& Holder() { return holder; }
  CFixedTextureCache* TextureCache() const { return pTextureCache; }
  CFog* Fog() const { return pFog; }
  const ShaderTable& Shaders() const { return shaderTable; }
  CShaderInterface* CurrentShader() const { return pCurrentShader; }
  const gfx::Matrix& ViewMatrix() const { return mView; }
  const gfx::Matrix& ProjectionMatrix() const { return mProjection; }
  const CameraView* Camera() const { return pCamera; }
  DynamicBuffer& SoftwareVertices() { return softwareVertices; }
  DynamicBuffer& HardwareVertices() { return hardwareVertices; }
  DynamicBuffer& HardwareIndices() { return hardwareIndices; }
  DynamicBuffer& SoftwareIndices() { return softwareIndices; }
  uint32_t LinesPending() const { return uLineCount; }
  int EnabledLightCount() const { return iLightCount; }
  uint32_t CurrentCullMode() const { return uCullMode; }
  bool CurrentZWrite() const { return bZWrite; }
  bool CurrentAlphaBlend() const { return bAlphaBlend; }
  int StageCount() const { return iStageCount; }
  float EnvironmentStrength() const { return fEnvStrength; }
  const DisplaySettings& Settings() const { return displaySettings; }
  void ForgetStage(int stage);

  // Frame statistics.
  uint32_t uFrame = 0;
  uint32_t uTrianglesDrawn = 0, uStreamChanges = 0, uTextureBinds = 0;

private:
  bool hasHolder() const { return holder.pDevice != nullptr; }
  void SetState(gfx::RenderState state, uint32_t value) { holder.pDevice->SetRenderState(state, value); }
  void SetStage(uint32_t stage, gfx::StageState state, uint32_t value) {
    holder.pDevice->SetTextureStageState(stage, state, value);
  }
  void* EnsureBuffer(DynamicBuffer& b, uint32_t n, uint32_t elementSize, bool index, uint32_t usage,
                     uint32_t format, uint32_t& first);
  void Unlock(DynamicBuffer& b);
  void ReleaseBuffer(DynamicBuffer& b);
  uint32_t MirrorCull() const;
  void SetZWriteCached(bool on);
  void ApplyBlendBits(uint32_t bits);
  void RefreshTargetDesc();
  bool MipLinearAllowed() const;
  bool IsTranslucent(const DeviceMeshDraw& draw, CTexture* texture) const;
  void DrawSection(const DeviceMeshDraw& draw, uint32_t section, CTexture* texture);
  void AppendSortedFaces(const DeviceMeshDraw& draw, uint32_t section, CTexture* texture);
  float FaceDepth(const DeviceMeshDraw& draw, uint32_t face) const;
  void DrawSortedFaces(const DeviceMeshDraw& draw);
  void ReleasePending();

  CD3DDeviceHolder holder;
  DisplaySettings displaySettings;
  CFixedTextureCache* pTextureCache = nullptr;
  ShaderTable shaderTable;
  gfx::CGfxSurface* pExtraDepth = nullptr;
  gfx::CGfxSurface* pExtraTarget = nullptr;
  SurfaceDesc targetDesc, unusedDesc, depthDesc;

  bool bInScene = false, bDrawEnabled = true, bDebugOption = false, bTwoStageAllowed = false;
  bool bForceSoftware = false;
  std::string sScreenshot;
  bool bScreenshotPending = false;
  gfx::Material material;
  CameraView* pCamera = nullptr;
  gfx::Matrix mView, mProjection;
  bool bViewMirrored = false;
  CFog* pFog = nullptr;

  // State caches.
  CShaderInterface* pCurrentShader = nullptr;
  uint32_t uVertexFormat = 0;
  bool bVertexFormatKnown = false;
  bool bStreamKnown = false, bIndicesKnown = false;
  uint32_t uPixelShader = 0;
  bool bPixelShaderKnown = false;
  gfx::CGfxBuffer* pVertexBuffer = nullptr;
  gfx::CGfxBuffer* pIndexBuffer = nullptr;
  CMeshInstance* pInstance = nullptr;
  CTexture* pMaterialKey = nullptr;
  int iSectionKey = -1;
  bool bInstanceKnown = false, bMaterialKnown = false, bSectionKnown = false, bNullShaderApplied = false;
  int iStage0Mode = 0;  // 0 unknown, 1 textured, 2 untextured
  CTexture* pStageTexture[2] = {nullptr, nullptr};
  bool bStageKnown[2] = {false, false};
  uint32_t uAddressBits = 0, uBlendBits = 0, uAlphaRef = 0;
  bool bAlphaBlend = true;
  uint32_t uCullMode = gfx::CULL_NONE;
  bool bZWrite = true;
  bool bZWriteKnown = false;
  int iStageCount = 0;
  float fLodBias = 0.0f;
  float fEnvStrength = kEnvNotSet;
  bool bInstanceMirrored = false;
  TVector3 vInstanceViewDir{1, 0, 0};
  float fInstanceViewOffset = 0.0f;
  int iLightCount = 0;
  std::vector<gfx::Light> vLightCache;
  std::vector<int8_t> vLightOnCache;  // -1 unknown
  uint32_t uAmbient = 0;
  bool bAmbientKnown = false, bMaterialSet = false;

  // Immediate drawing.
  gfx::CGfxBuffer* pLineBuffer = nullptr;
  bool bLineBufferTried = false;
  uint32_t uLineCapacity = kLineCapacity;
  uint8_t* pLineData = nullptr;
  uint32_t uLineCount = 0;
  DynamicBuffer softwareVertices, hardwareVertices, hardwareIndices, softwareIndices;
  std::vector<uint32_t> vColorKeyBuffer;
  std::vector<TLVertex> vLineScratch;

  // Meshes.
  CBufferClassList bufferClasses;
  std::vector<CMeshInstance*> vPending;
  std::vector<std::unique_ptr<CInstanceDeviceData>*> vPendingSlots;
  const DeviceMeshDraw* pCurrentDraw = nullptr;
  struct SortedFace {
    CTexture* pTexture;
    uint32_t uSection;
    uint32_t uFace;
    float fDepth;
  };
  std::vector<SortedFace> vSortedFaces;  // kept between calls
  struct FaceRun {
    uint32_t uSection, uMinIndex, uSpan, uFirst, uCount;
  };
  std::vector<FaceRun> vRuns;
};

// Moves point p of the segment towards q onto the rectangle.
void ClipScreenPoint(TLVertex& p, const TLVertex& q, float xMin, float yMin, float xMax, float yMax);
