#pragma once
// The one boundary between the scene and the graphics device. Every frame,
// texture upload, 2D screen save and display-mode question goes through a
// pointer to this class; the scene never touches the device itself. The
// base class gives each operation its do-nothing default, so a device that
// lacks a feature simply leaves it out.
#include <cstdint>
#include <string>
#include <vector>

#include "core/math/Vector.h"

class CTexture;
class CMeshInstance;
class CFog;
struct CameraView;
struct Draw2DTarget;
struct DeferredPrimitive;
class CMeshSection;
class CDeviceSurface;

// A surface as the rasterizer describes or locks it.
struct SurfaceDesc {
  uint8_t* pPixels = nullptr;
  uint32_t uWidth = 0;
  uint32_t uHeight = 0;
  int32_t iPitch = 0;
  // Set bits of the four channel masks together: 15, 16 or 32.
  uint32_t uColorDepth = 0;
  uint32_t uBytesPerPixel = 0;
  uint32_t uRedMask = 0;
  uint32_t uGreenMask = 0;
  uint32_t uBlueMask = 0;
  uint32_t uAlphaMask = 0;

  // Fills the user interface's drawing target (with an empty image handle).
  void CopyTo(Draw2DTarget& target) const;
};
void ClearSurfaceDesc(SurfaceDesc& desc);

// The pre-transformed, pre-lit vertex the device draws: 40 bytes, in the
// device's own vertex layout.
struct TLVertex {
  float sx, sy;  // pixels
  float sz;      // 0 at the near plane, 1 at the far plane
  float rhw;     // reciprocal view depth
  uint32_t diffuse;   // ARGB
  uint32_t specular;  // ARGB; alpha carries the fog visibility (255 = none)
  float u0, v0;
  float u1, v1;
};
static_assert(sizeof(TLVertex) == 40, "TLVertex is the device's vertex layout");

// An opaque handle of the platform's window drawing context.
using WindowDC = void*;

class CRasterizerInterface {
public:
  CRasterizerInterface() = default;
  virtual ~CRasterizerInterface() = default;
  CRasterizerInterface(const CRasterizerInterface&) = delete;
  CRasterizerInterface& operator=(const CRasterizerInterface&) = delete;

  virtual bool IsInScene() { return false; }
  virtual void RegisterMeshInstance(CMeshInstance* instance) { (void)instance; }
  virtual SurfaceDesc* GetSurfaceDesc() = 0;
  virtual SurfaceDesc* LockBackBuffer() = 0;
  virtual void UnlockBackBuffer() {}
  virtual SurfaceDesc* LockPrimarySurface() = 0;
  virtual void UnlockPrimarySurface() {}
  virtual SurfaceDesc* LockDepthBuffer() { return nullptr; }
  virtual void UnlockDepthBuffer() {}
  virtual void SetScreenshotFileName(const char* name) { (void)name; }
  virtual void GetWindowDC(WindowDC* out) { (void)out; }
  virtual void ReleaseWindowDC(WindowDC dc) { (void)dc; }
  virtual bool SaveDepthBuffer() { return false; }
  virtual bool RestoreDepthBuffer() { return false; }
  virtual bool SaveRenderTarget() { return false; }
  virtual bool RestoreRenderTarget() { return false; }
  virtual void SetTextureCacheLimits(const std::vector<int>& slotsPerLevel) { (void)slotsPerLevel; }
  // 2 no such texture (or no surface), 1 not drawn into yet, 0 drawn into.
  virtual int GetCustomTextureState(int customIndex) {
    (void)customIndex;
    return 2;
  }
  virtual void SetFog(CFog* fog) { (void)fog; }

  // The cache group: system-memory copies of the screen for the UI.
  virtual void InvalidateCache() {}
  virtual uint16_t* GetCacheBuffer() { return nullptr; }
  virtual uint16_t* GetSecondCacheBuffer() { return nullptr; }
  virtual CDeviceSurface* GetCacheSurface() { return nullptr; }
  virtual void ClearCache(bool surface, bool map, uint8_t fill) {
    (void)surface;
    (void)map;
    (void)fill;
  }
  virtual CDeviceSurface* GetSecondCacheSurface() { return nullptr; }
  virtual void ClearSecondCache() {}
  virtual bool InitCache(bool withSecond) {
    (void)withSecond;
    return false;
  }
  virtual bool ShowCache() { return false; }
  virtual bool CopyCacheToSecond() { return false; }
  virtual bool SaveScreenToCache() { return false; }
  virtual bool SaveScreenToSecondCache() { return false; }
  virtual bool ScrollSecondCacheToCache(int dx, int dy, int margin) {
    (void)dx;
    (void)dy;
    (void)margin;
    return false;
  }
  virtual bool ShowSecondCache(int dx, int dy, int margin) {
    (void)dx;
    (void)dy;
    (void)margin;
    return false;
  }
  virtual SurfaceDesc* LockCacheSurface() { return nullptr; }
  virtual void UnlockCacheSurface() {}
  virtual const int* GetCacheRect() { return nullptr; }
  virtual uint8_t GetCacheState() { return 0; }
  virtual void SetCacheState(uint8_t state) { (void)state; }

  virtual bool SetRenderTarget(CTexture* texture, int customIndex, int cubeFace, bool withDepth) {
    (void)texture;
    (void)customIndex;
    (void)cubeFace;
    (void)withDepth;
    return false;
  }
  // False when the device is lost or refuses the scene: draw nothing then.
  virtual bool BeginFrame() { return true; }
  // viewport: minimum x, y, z and maximum x, y, z, or null for the surface.
  virtual void SetCamera(CameraView& camera, const float* viewport) = 0;
  virtual void DrawTriangles(const TLVertex* vertices, int vertexCount, const uint16_t* indices, int triangleCount,
                             CTexture* first, CTexture* second, float weight) = 0;
  virtual void DrawLine(const TLVertex* vertices, int vertexCount, const uint16_t* indexPair, float weight) {
    (void)vertices;
    (void)vertexCount;
    (void)indexPair;
    (void)weight;
  }
  virtual bool UseHardwareTnL() { return false; }
  virtual bool HasVertexShaders() { return false; }
  // True when the scene must transform, light and draw the mesh itself.
  virtual bool PrepareMeshBuffers(CMeshInstance* instance) {
    (void)instance;
    return true;
  }
  // Flags: 0x1 opaque sections at once, 0x2 translucent sections sorted.
  virtual bool DrawMeshInstance(CMeshInstance* instance, uint32_t flags) {
    (void)instance;
    (void)flags;
    return false;
  }
  virtual void DrawMeshSection(CMeshSection* section, std::vector<DeferredPrimitive>* deferred) {
    (void)section;
    (void)deferred;
  }
  virtual void DrawMeshFace(CMeshSection* section, int face) {
    (void)section;
    (void)face;
  }
  virtual void DrawLines(const TVector3& from, const TVector3& to, uint32_t colorFrom, uint32_t colorTo) {
    (void)from;
    (void)to;
    (void)colorFrom;
    (void)colorTo;
  }
  virtual void Clear(bool depth, bool target, uint32_t argb) {
    (void)depth;
    (void)target;
    (void)argb;
  }
  virtual bool EndFrame() { return true; }
  virtual void EndScene() {}
  virtual void SetFogEnable(bool on) { (void)on; }
  virtual void SetFogColor(uint32_t argb) { (void)argb; }
  virtual void SetAuxiliaryState(bool on) { (void)on; }
  virtual void SetTextureFiltering(bool on) { (void)on; }
  virtual void SetCulling(bool on) { bCulling = on; }
  virtual bool GetCulling() { return bCulling; }
  virtual void SetZWrite(bool on) { (void)on; }
  virtual void SetZEnable(bool on, int unused = 0) {
    (void)on;
    (void)unused;
  }
  virtual void SetDrawEnable(bool on) { (void)on; }
  virtual void SetMipFilter(bool on) { (void)on; }
  virtual void SetDebugOption(bool on) { (void)on; }
  virtual void SetMultiTextureEnable(bool on) { (void)on; }
  virtual void SetWireframe(bool on) { (void)on; }
  virtual void SetAlphaTest(bool on, uint8_t reference) {
    (void)on;
    (void)reference;
  }
  virtual void SetAlphaBlend(bool on) { (void)on; }
  virtual void SetSoftwareVertexProcessing(bool on) { (void)on; }
  // One complete cleared frame; the result of EndFrame.
  virtual bool ShowBlankFrame();
  virtual void ReleaseTextureCache() {}
  virtual void FlushTextureCache() {}
  virtual bool IsDeviceReady() { return true; }
  virtual int GetRenderMode() { return iModeWord; }
  virtual bool PreloadHook(void* caller, int number) {
    (void)caller;
    (void)number;
    return false;
  }
  // The level and texture detail of a coming texture preload; a device may
  // use them to decide what to keep resident.
  virtual int SetLevelTextureDetail(const char* levelFolder, int detailLevel) {
    (void)levelFolder;
    (void)detailLevel;
    return 0;
  }
  // Non-zero stops a level's texture preload.
  virtual int IsTexturePreloadBlocked() { return 0; }
  // True when the texture has a device texture afterwards.
  virtual bool PrepareTexture(CTexture* texture) {
    (void)texture;
    return false;
  }
  virtual void ReleaseTexture(CTexture* texture, bool unloadOnly) {
    (void)texture;
    (void)unloadOnly;
  }
  virtual bool LockTexture(CTexture* texture, SurfaceDesc* out) {
    (void)texture;
    (void)out;
    return false;
  }
  virtual void UnlockTexture(CTexture* texture) { (void)texture; }
  virtual void DumpTexture(CTexture* texture, const char* fileName) {
    (void)texture;
    (void)fileName;
  }
  virtual void CopyTextureColorKeyed(CTexture* source, CTexture* target) {
    (void)source;
    (void)target;
  }

  // The description the last LockBackBuffer or LockCacheSurface returned.
  SurfaceDesc* pLockedSurface = nullptr;
  // When set, DrawTriangles also fills the drawn depths into the cache map.
  bool bDirtyTracking = false;

protected:
  // Fills the cache map from a triangle list when dirty tracking is on.
  void TrackDirtyTriangles(const TLVertex* vertices, const uint16_t* indices, int triangleCount);

  int iModeWord = 0;
  bool bCulling = true;
};
