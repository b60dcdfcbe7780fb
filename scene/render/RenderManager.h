#pragma once
// The scene's drawing context, handed to everything that draws itself. It
// owns the camera of the current pass and the projection derived from it,
// the rasterizer the pass draws through, and the three lists through which
// geometry reaches it: cached view vertices, the immediate batch of
// pre-transformed vertices, and the deferred translucent list drawn back to
// front at the end of the pass. All lists keep their memory between passes.
#include <cstdint>
#include <utility>
#include <vector>

#include "core/math/CameraView.h"
#include "core/math/Matrix.h"
#include "core/math/Vector.h"
#include "scene/render/RasterizerInterface.h"

class CFog;
class CLightManager;
class CMeshInstance;
class CMeshLayer;
class CMeshSection;
class COctree;
struct SphereTreeNode;

// A point carried into view space (x forward, y left, z up) and projected.
struct ViewVertex {
  float x, y, z;
  int32_t iTLIndex;  // its vertex in the current batch, -1 none
  float sx, sy, sz, rhw;
  uint32_t specular;
};

// Marks of a vertex at or behind the near plane; only rhw is tested.
constexpr float kBehindDepth = 1.1754944e-38f;
constexpr float kBehindRhw = -3.4028235e38f;
inline bool IsBehind(const ViewVertex& v) { return v.rhw == kBehindRhw; }

namespace DeferredKind {
constexpr uint32_t Quad = 1;
constexpr uint32_t Triangle = 2;
constexpr uint32_t MeshInstance = 3;
constexpr uint32_t QuadGroup = 4;
constexpr uint32_t MeshFace = 5;
}  // namespace DeferredKind

// One entry of the translucent list; the meaning of a, b and c follows the
// kind (first vertex, second vertex, quad count, face ...).
struct DeferredPrimitive {
  uint32_t uKind = 0;
  float fSortDepth = 0.0f;
  int32_t iA = 0;
  int32_t iB = 0;
  int32_t iC = 0;
  void* pObject = nullptr;  // mesh instance or section entry
  CTexture* pTexture1 = nullptr;
  CTexture* pTexture2 = nullptr;
};

struct DeferredQuad {
  float fDepth;
  int32_t iFirstVertex;
  CTexture* pTexture;
};

// A point of a screen polygon.
struct ScreenPoint {
  float x, y, u, v;
  TColor color;
};

// Render-wide settings, reset whenever the rasterizer is set up for a mode.
struct RenderGlobals {
  int32_t iLightShift = 0;
  float fLightScale = 1.0f;
  float fTexelColorScale = 1.0f;
  uint32_t (*pfnColorHook)(uint32_t) = nullptr;  // null = identity
  int32_t iTextureColorOp = 4;                   // modulate
};
RenderGlobals& GetRenderGlobals();
void ResetRenderGlobals();
inline uint32_t ApplyColorHook(uint32_t c) {
  const RenderGlobals& g = GetRenderGlobals();
  return g.pfnColorHook ? g.pfnColorHook(c) : c;
}

// Each byte moved towards the other colour's by (other - own) × t.
TColor LerpColorTowards(const TColor& from, const TColor& to, float t);
uint32_t LerpColorWord(uint32_t from, uint32_t to, float t);

class CRenderManager {
public:
  static constexpr uint32_t kSortTranslucent = 0x40;
  static constexpr uint32_t kNoLodScale = 0x80;

  CRenderManager();
  ~CRenderManager() = default;
  CRenderManager(const CRenderManager&) = delete;
  CRenderManager& operator=(const CRenderManager&) = delete;

  bool Attach(CRasterizerInterface* rasterizer, const CameraView& camera, CFog* fog, CLightManager* lights,
              uint32_t renderFlags);
  void SetDefaultStates(uint32_t renderFlags);
  void SetTranslucencySorting(bool on);
  void EnableDepthTest(bool on);

  // A pass. viewport: minimum x, y, z and maximum x, y, z, or null.
  bool BeginScene(const float* viewport, CRasterizerInterface* rasterizer, bool draw);
  void SetCamera(const CameraView& camera, const float* viewport);
  void Clear(bool depth, bool target, TColor color);
  bool EndScene();
  void FlushSortedPrimitives(int unused = 0);

  // Lines.
  void DrawLine(const TVector3& from, const TVector3& to, TColor color);
  void DrawViewLine(const TVector3& from, const TVector3& to, TColor color);

  // Camera-facing primitives (deferred, drawn back to front).
  void DrawSprite(const TVector3& point, float size, CTexture* texture, TColor color);
  void DrawAlignedSprite(const TVector3& point, float dirX, float dirY, float size, CTexture* texture, TColor color);
  void DrawOrientedSprite(const TVector3& point, float ax, float ay, float bx, float by, CTexture* texture,
                          TColor color);
  void DrawStretchedSprite(const TVector3& point, const TVector3& viewA, const TVector3& viewB, CTexture* texture,
                           TColor color);
  void DrawViewBillboard(const TVector3& point, const TVector3& viewA, const TVector3& viewB, CTexture* texture,
                         float u0, float v0, float u1, float v1, TColor color);
  void DrawBillboard(const TVector3& point, const TVector3& worldA, const TVector3& worldB, CTexture* texture,
                     float u0, float v0, float u1, float v1, TColor color);
  void DrawBeam(const TVector3& start, const TVector3& end, float halfWidth, CTexture* texture, float u0,
                TColor endColor, float v0, float u1, float v1, TColor startColor);
  void DrawSweptQuad(const TVector3 points[4], TColor color, int unused, CTexture* texture);
  // Drawn at once, as a fan around the last point.
  void DrawScreenPolygon(const ScreenPoint* points, CTexture* texture, int count);
  float GetProjectedSize(const TVector3& point, float size) const;

  // Mesh instances: the whole decision chain (hidden, level of detail,
  // lights, device or software path, at once or deferred), then the
  // attached children.
  void DrawMesh(CMeshInstance* instance) { DrawMeshInstance(instance); }
  void DrawMeshInstance(CMeshInstance* instance);
  CMeshInstance* SelectLOD(CMeshInstance* instance);
  void DrawInstanceByDevice(CMeshInstance* instance);
  // True when a material texture is alpha-blended.
  bool RequestMaterialTextures(CMeshInstance* instance);
  void DrawSectionByDevice(CMeshSection* section);
  void RequestSectionTexture(CMeshSection* section);
  // Faces first .. end - 1 of the instance's mesh, all of one texture pair:
  // transformed, lit, culled and clipped into the immediate batch.
  struct FaceRun {
    uint32_t uFirst, uEnd;
    CTexture* pTexture;
    CTexture* pLightmap;
  };
  void DrawFacesSoftware(CMeshInstance* instance, const FaceRun* runs, int runCount, bool drawAtOnce);
  // Relights render vertex c (a light-normal entry of the mesh) and writes
  // its colour into every face corner that uses it.
  void LightVertexSoftware(CMeshInstance* instance, uint32_t c);
  void ProjectMeshVertex(int viewIndex, const TVector3& local, float elevationFactor);
  // A decal layer over its instance's faces, pulled towards the viewer and
  // drawn without depth writes (scene/decal).
  void DrawMeshLayer(CMeshLayer* layer);

  // Debug wireframes (lines only, drawn at once).
  void DrawDebugBox(const TAabb& box, TColor color);
  void DrawDebugOctree(const COctree& tree, uint32_t nodeFlagMask, TColor color);
  void DrawDebugSphere(const TTransform& transform, float radius, TColor color);
  void DrawDebugSphereTree(const SphereTreeNode& node, const TTransform& transform, TColor innerColor,
                           TColor leafColor, bool drawThisNode);
  void DrawDebugCross(const TVector3& point, float halfSize, TColor color);
  void DrawDebugArrow(const TVector3& start, const TVector3& direction, float length, TColor color);
  void DrawDebugArc(const TVector3& centre, const TVector3& u, const TVector3& v, float radius, float startAngle,
                    float endAngle, TColor color);
  void DrawDebugFrustum(const CameraView& camera, TColor color);

  // Building blocks of the mesh and sprite paths.
  int AllocViewVertex();
  int AllocTLVertex();
  int AllocTriangle();
  int AddDeferredVertex();
  int BeginDeferredEntry();
  void AddDeferredGroupQuad(int firstVertex, CTexture* texture, float depth);
  void SetViewVertex(int index, const TVector3& viewPoint, uint32_t specular);
  void EmitTLVertex(int tlIndex, int viewIndex);
  void FlushImmediate(CTexture* first, CTexture* second);
  void DeferImmediateTriangles(CTexture* first, CTexture* second);
  void OffsetImmediateDepth(float amount);
  void SetObjectTransform(const TMatrix4& objectToWorld);
  // case 0 all in front, 1 one vertex behind, 2 two behind.
  void EmitNearClippedTriangle(int v0, int v1, int v2, int clipCase);
  void MakeNearPlaneVertex(int tlIndex, int viewBehind, int viewFront, float t);
  // Where the edge from a view vertex behind the near plane to one in front
  // of it crosses the plane (0 at the vertex behind).
  float NearPlaneT(int viewBehind, int viewFront) const;
  const int* ClipPolygon(const int* viewIndices, int count, int& outCount);

  // Fog visibility (0..1) of a vertex at view point p whose world height is
  // worldZ; the specular word that carries it.
  float FogVisibility(const TVector3& viewPoint, float worldZ) const;
  float FogVisibilityWithElevation(const TVector3& viewPoint, float elevationFactor) const;
  static uint32_t FogSpecular(float visibility);
  // World point into view space with the current view matrix.
  TVector3 WorldToView(const TVector3& p) const;
  TVector3 ViewToWorld(const TVector3& v) const;
  float ProjectionScale(float rhw) const;

  CRasterizerInterface* GetRasterizer() const { return pCurrentRasterizer; }
  CRasterizerInterface* GetDefaultRasterizer() const { return pDefaultRasterizer; }
  CameraView& GetCamera() { return ownCamera; }
  const CameraView& GetCamera() const { return ownCamera; }
  CFog* GetFog() const { return pFog; }
  // The fog of the next scenes (a render-to-texture pass swaps in its own).
  void SetFog(CFog* fog) { pFog = fog; }
  CLightManager* GetLightManager() const { return pLightManager; }
  void SetLightManager(CLightManager* lights) { pLightManager = lights; }

  float fProjectedSize = 0.0f;
  float fRelightSizeLarge = 200.0f;
  float fRelightSizeSmall = 5.0f;
  float fRelightSlope = -1.0f / (200.0f - 5.0f);
  float fImmediateWeight = 1.0f;


  TMatrix4 viewMatrix{};
  float aViewport[6] = {0, 0, 0, 640, 480, 1};
  float fHalfExtent = 320.0f;
  float fViewportOriginX = 0.0f, fViewportOriginY = 0.0f;
  float fViewportWidth = 640.0f, fViewportHeight = 480.0f;
  float fCentreX = 320.0f, fCentreY = 240.0f;
  float fFar = 0.0f, fNear = 0.0f;
  float fRecipFar = 0.0f, fRecipNear = 0.0f;
  float fDepthScale = 0.0f;
  float fNearTimesFar = 0.0f;
  float fRecipTangent = 0.0f;
  float fFocalLength = 0.0f;
  float fRecipFocalLength = 0.0f;
  float fOrthoScale = 0.0f;
  float fNearDepth = 0.0f;
  float fNearPlaneScale = 0.0f;
  float fLodScale = 1.0f;
  float fDoubleScale = 0.0f;
  bool bPatchFlag = true;
  TMatrix4 objectToView{};
  TVector3 vObjectCameraPos{0, 0, 0};
  TVector3 vObjectCameraAxis{1, 0, 0};
  bool bObjectLightsReady = false;
  uint32_t uStampCounter = 0;
  uint32_t uObjectStamp = 0;
  uint32_t uSceneStamp = 0;
  uint32_t uRenderFlags = 0;
  uint32_t uSceneCount = 1000;

private:
  friend class CRenderManagerTestAccess;
  void GrowIfFull();
  // Drawing a mesh's decal layers, one after the other.
  void DrawMeshLayers(CMeshInstance* instance);
  void RequestInstanceTexture(CTexture* texture, float texel, float distance);
  int AddSpriteVertex(float sx, float sy, float sz, float rhw, uint32_t diffuse, uint32_t specular, float u,
                      float v);
  void RequestTextureScale(CTexture* texture, float pixels);
  void AddQuadEntry(int firstVertex, CTexture* texture, float depth);
  // A projected point with four screen offsets (in units of size × the
  // projection scale there): the sprites that keep the point's depth.
  void DrawProjectedQuad(const TVector3& point, float size, const float offsets[4][2], CTexture* texture,
                         TColor color);
  // Corners around a view centre: shared by stretched sprites and billboards.
  void DrawViewQuad(const TVector3& point, const TVector3& viewA, const TVector3& viewB, CTexture* texture,
                    const float u[2], const float v[2], TColor color, bool billboardV);

  CFog* pFog = nullptr;
  CLightManager* pLightManager = nullptr;
  CameraView ownCamera;
  CameraView* pCurrentCamera = &ownCamera;
  CRasterizerInterface* pDefaultRasterizer = nullptr;
  CRasterizerInterface* pCurrentRasterizer = nullptr;
  // (depth, entry) pairs of the deferred sort, kept so a flush allocates
  // nothing once the list has reached its usual size.
  std::vector<std::pair<float, int32_t>> vSortKeys;

  // Scratch of the immediate and deferred paths: grown to the largest frame
  // seen and reused, so a warm frame allocates nothing.
  std::vector<ViewVertex> vViewVertices;
  uint32_t uViewVertexCount = 0;
  std::vector<TLVertex> vImmediateVertices;
  uint32_t uImmediateVertexCount = 0;
  std::vector<uint16_t> vImmediateIndices;
  const uint16_t* pImmediateIndexBase = nullptr;
  uint32_t uImmediateTriangleCount = 0;
  const TLVertex* pImmediateVertexBase = nullptr;
  std::vector<DeferredPrimitive> vDeferred;
  std::vector<int32_t> vDeferredOrder;
  std::vector<TLVertex> vDeferredVertices;
  std::vector<DeferredQuad> vDeferredQuads;
  int32_t iOpenGroup = -1;
  bool bUseExtraClipPlanes = false;
  struct CClipPlane {
    TVector3 normal;
    float distance;
  };
  std::vector<CClipPlane> vClipPlanes;
  std::vector<CTexture*> vSavedTextures;  // a mesh's own face textures during an override draw
  int aClipIn[40] = {};
  int aClipOut[40] = {};
};
