#pragma once
// A placed, animated copy of a shared mesh: the drawable of every object,
// level piece and effect that shows a model. It is a node of the transform
// hierarchy (placed, and animated through its operation stack) and owns
// what is per copy: texture overrides and texture animations, opacity,
// child meshes and levels of detail, skeleton nodes for skinned meshes,
// attached lights, mesh-sound triggers, and the per-vertex state the
// drawing keeps (fog factors, view-vertex stamps, corner colours, relight
// times, partial-render lists).
#include <cstdint>
#include <list>
#include <memory>
#include <vector>

#include "core/math/Matrix.h"
#include "scene/light/LightManager.h"
#include "scene/mesh/ShadedMesh.h"
#include "scene/xform/XFormNode.h"

class AnimationClipTable;
class CFog;
class CHalfEdgePolyhedron;
class CLight;
class CMeshInstance;
class CMeshLayer;
class CMeshSection;
class COctree;
class CSkeletonNodeInstance;
class CTexture;
class CVertexFetchInterface;
class LightmapPacker;
struct LightmapFaceEntry;
class GenericIntersection;
class RayInfo;
struct PatchLODState;

// The drawing's cache of one mesh vertex: its fog elevation factor, its
// view vertex in the current pass and the stamp that made it.
struct MeshVertexCache {
  float fFogFactor = 1.0f;
  int32_t iViewVertex = -1;
  uint32_t uStamp = 0;
};

struct MeshTextureAnimation {
  MeshAttribute* pData = nullptr;  // the mesh's type-50001 attribute
  uint32_t uFrame = 0;
  uint8_t bDrivenByClip = 0;

  uint32_t GetFrameCount() const;
  uint32_t GetFaceTexture() const;
  // The slot of frame n; ~0u beyond the frames the data holds.
  uint32_t GetFrameSlot(uint32_t n) const;
  bool IsHandChosen() const;
  void SetHandChosen();
};

// What the device layer keeps for one instance (see RegisterMeshInstance of
// the rasterizer); the instance owns it and deletes it through the virtual
// destructor.
class CInstanceDeviceData {
public:
  virtual ~CInstanceDeviceData() = default;
};

struct MeshChildEntry {
  CMeshInstance* pInstance = nullptr;  // owned; null for an internal child mesh
  int32_t iAttribute = -1;
};

struct MeshLODEntry {
  CMeshInstance* pInstance = nullptr;
  float fThreshold = 0.0f;
};

class CMeshInstance : public CXFormNode {
public:
  CMeshInstance();
  ~CMeshInstance() override;
  CMeshInstance(const CMeshInstance&) = delete;
  CMeshInstance& operator=(const CMeshInstance&) = delete;
  void Evaluate() override;
  const char* GetName() const override;

  // transform: rows 0..2 the rotation, row 3 the origin; null = identity.
  bool InitFromMesh(ShadedMesh* mesh, bool partialRender, bool singlePointLighting, bool relightRangeEnabled,
                    float relightLarge, float relightSmall, const TMatrix4* transform, bool withChildren,
                    CMeshInstance* owner);
  bool InitFromMeshFile(const char* fileName, bool partialRender, bool singlePointLighting, bool relightRangeEnabled,
                        float relightLarge, float relightSmall, const TMatrix4* transform, bool withChildren,
                        CMeshInstance* owner);
  CMeshInstance* GetRoot();
  ShadedMesh* GetMesh() const { return pMesh; }

  // ---- animation
  void PlayAnimationByName(const char* name, bool restart);
  void SetVertexFrame(int32_t n);
  int32_t GetVertexFrame() const { return iMorphFrame; }
  void RefreshOpacity();

  // ---- textures
  CTexture* GetTexture(uint32_t n);
  void SetTexture(uint32_t n, CTexture* texture);
  // Copies the overrides over the mesh's face textures for a draw that reads
  // them there, keeping the mesh's own in saved; RestoreTextures puts them
  // back, so that other instances of the mesh never see this one's.
  void ApplyTextureOverrides(std::vector<CTexture*>& saved);
  void RestoreTextures(const std::vector<CTexture*>& saved);
  int FindTextureAnimation(const char* text) const;
  void SetTextureAnimationFrame(int animation, uint32_t frame, bool recurse);

  // ---- opacity
  float GetOpacity();
  void SetOpacity(float value, bool recurse);
  // False (and nothing changed) for 0, which would divide by zero.
  bool SetOpacityDivisor(uint32_t n, bool recurse);

  // ---- levels of detail
  void BuildLODList();
  CMeshInstance* PickLOD(float metric);
  void PickRepresentativeLOD();
  void ResetRepresentative() { pRepresentative = this; }
  int32_t GetLODCount() const { return iLodCount; }
  CMeshInstance* GetLODOwner();
  const std::vector<MeshLODEntry>& GetLODList() const { return vLodList; }

  // ---- children and skeleton
  void CreateChildInstances();
  void CreateSkeletonNodes();
  CSkeletonNodeInstance* GetSkeletonNodes() const { return pSkeletonNodes; }
  CVertexFetchInterface* GetVertexFetch() const { return pVertexFetch.get(); }
  const std::vector<MeshChildEntry>& GetChildren() const { return vChildInstances; }

  // ---- markers (the mesh's attributes as this instance places them)
  // The node that carries attribute i: the skeleton node of its bone on a
  // skinned instance, otherwise the instance itself.
  CXFormNode* GetAttributeNode(int i);
  // World transform of attribute i at the current morph frame; false (out
  // untouched) when the mesh has no attribute i.
  bool GetAttributeTransform(int i, TTransform& out);
  bool GetAttributePosition(int i, TVector3& out);

  // ---- lights
  void CreateAttachedLights();
  void CreateAttributeLights(CLightManager* manager, bool recurse);
  void CollectLights(std::vector<CLight*>& out);
  std::vector<LightEntry>& GetAttachedLights() { return vAttachedLights; }
  LightSelection* GetLightSelection();

  // ---- decal layers
  void AddLayer(CMeshLayer* layer);
  void RemoveLayer(CMeshLayer* layer);
  void RemoveAllLayers();
  const std::list<CMeshLayer*>& GetLayers() const { return lLayers; }

  // ---- geometry and per-vertex state
  void CacheWorldVertices();
  void GetBoundingCube(TAabb& out);
  TAabb& GetWorldBounds(TAabb& out, bool recurse);
  void AddWorldBounds(bool recurse, TAabb& box);
  void BuildCollisionPolyhedron();
  CHalfEdgePolyhedron* GetCollisionPolyhedron() const { return pCollisionPolyhedron.get(); }
  uint32_t GetCornerColour(uint32_t face, uint32_t corner) const { return vCornerColours[face * 3 + corner]; }
  uint32_t* GetCornerColours() { return vCornerColours.data(); }
  void UpdateFaceTextureCornerColours(uint32_t faceTexture, bool selfLit);
  void SetRelightRange(bool enabled, float large, float small, bool resetColours, bool recurse);
  void SetRelightInterval(float value, bool recurse);
  void RelightVertices(bool recurse);
  void UpdateFogFactors(const CFog* fog);
  void GetLightmapUV(float out[2], uint32_t face, float a, float b) const;
  TColor& GetFaceTexel(TColor& out, uint32_t face, float a, float b, bool withTexture, bool enabled);
  TVector3& GetLightSamplePoint(TVector3& out, uint32_t vertex);
  void SetPartialRender(bool enable);
  // Distance fading: the switch and the two distances, kept on this
  // instance and, with recurse, on its child instances.
  void SetFadeDistances(bool enabled, float nearDistance, float farDistance, bool recurse);
  bool HasPartialRender() const { return !vActiveFaceCounts.empty() || bPartialRender; }

  // ---- light maps (scene/lightmap)
  // Base null: the mesh file name without ".mesh". False when there is no
  // usable layout file or no page loaded.
  bool LoadLightmaps(const char* base);
  void ComputeLightmaps(CRenderManager* rm, LightmapPacker* packer, float spacing, int samples, bool collapse);
  int32_t ComputeFaceLightmap(CLightManager* lights, LightmapPacker* packer, uint32_t face, float spacing,
                              int samples, bool collapse);
  // coords: the face's corners 0, 1, 2 in texel units of the block.
  void LightFaceTexels(CLightManager* lights, uint32_t face, uint32_t* texels, int32_t rowLength, int32_t rows,
                       const float coords[3][2], int samples);
  void RelightLightmapFace(uint32_t face, CLightManager* lights, int samples);
  void ReleaseLightmaps();
  void RebuildSectionsByLightmap();
  void SplitFaceGroupsByLightmap();
  int32_t MatchLightmapFace(const TVector3 corners[3], int32_t hint) const;
  CTexture* GetFaceLightmapTexture(uint32_t face);
  CTexture* GetFaceGroupLightmapTexture(uint32_t group);
  const LightmapFaceEntry* GetLightmapEntry(uint32_t face) const;
  // ---- picking and instance links (MeshInstancePicking.cpp)
  // World-space ray test of this instance and its children that are not
  // levels of detail. A hit updates the query's hit record in world space;
  // a miss leaves it alone and gives a null instance and face -1.
  bool IntersectRay(RayInfo& query, CMeshInstance** hitInstance, int32_t* hitFace);
  // The same against this instance's own faces, the query already in mesh
  // space; leaves the nearest hit (or t = FLT_MAX) in the query.
  bool IntersectFaces(GenericIntersection& query, int32_t* hitFace);
  CMeshInstance* GetRepresentative();
  CMeshInstance* GetDrawnInstance();
  void SetDrawnInstance(CMeshInstance* instance);
  void SetSilhouette(bool on, bool recursive);

  // ---- static vertex lighting (MeshInstanceStaticLighting.cpp)
  // A block is, per instance (this one, then its children depth first), R
  // light factors of three floats and F faces of three ARGB corner colours.
  size_t GetStaticLightingSize(bool withChildren) const;
  // Writes the blocks of this instance and its children; returns the end.
  uint8_t* ComputeStaticLighting(uint8_t* out, CLightManager* lights);
  // Applies blocks laid out as ComputeStaticLighting writes them; returns
  // the end of what was read.
  const uint8_t* ApplyStaticLighting(const uint8_t* block);

  // ---- sections
  void CreateSectionObjects(COctree* database);
  CMeshSection* FindSectionObject(uint32_t face) const;
  const std::vector<std::unique_ptr<CMeshSection>>& GetSectionObjects() const { return vSectionObjects; }
  bool IsSectioned() const { return !vSectionObjects.empty(); }
  // The patch object whose patch section holds the face; null when none
  // (scene/patch).
  CMeshSection* FindPatchForFace(uint32_t face) const;

  // ---- state (other modules read and write these directly)
  ShadedMesh* pMesh = nullptr;
  int32_t iMorphFrame = 0;
  std::unique_ptr<CTexture*[]> pTextureOverrides;
  std::vector<MeshTextureAnimation> vTextureAnimations;
  uint32_t uOpacityDivisor = 0;
  CSkeletonNodeInstance* pSkeletonNodes = nullptr;
  bool bOwnsSkeleton = false;
  const AnimationClipTable* pClipTable = nullptr;
  // The parsed clip table: the operations of this instance and its children
  // point into it.
  std::unique_ptr<AnimationClipTable> pOwnClipTable;
  std::unique_ptr<CVertexFetchInterface> pVertexFetch;
  float afColourScale[3] = {1.0f, 1.0f, 1.0f};
  float fOpacity = 1.0f;
  std::vector<TTransform> vTextureTransforms;
  std::vector<int32_t> vAnimatedFaceTextures;
  std::vector<MeshSoundTrigger> vSoundTriggers;
  std::vector<MeshChildEntry> vChildInstances;
  CMeshInstance* pOwner = nullptr;
  int32_t iLodCount = 1;
  int32_t iLodBias = 0;
  int32_t iForcedLOD = -1;
  std::vector<MeshLODEntry> vLodList;
  CMeshInstance* pCurrentLOD = nullptr;
  CMeshInstance* pRepresentative = this;
  CMeshInstance* pDrawnInstance = nullptr;
  std::vector<LightEntry> vAttachedLights;
  std::vector<std::unique_ptr<CLight>> vOwnedLights;
  // The manager the attribute lights were registered with: they leave it
  // when the instance goes, so it never keeps a freed light.
  CLightManager* pLightManager = nullptr;
  std::list<CMeshLayer*> lLayers;

  // drawing
  uint8_t bHidden = 0;
  int32_t iMinScreenSize = 0;
  uint8_t bSinglePointLighting = 0;
  uint8_t bStaticLighting = 0;
  uint8_t bLightMask = 0;
  uint8_t bDrawAtOnce = 0;
  uint8_t bNoShadow = 0;  // no projected shadows or layers reach it
  uint8_t bDistanceFade = 0;
  float fFadeNear = 0.0f, fFadeFar = 0.0f;
  uint32_t uLastRequestScene = 0;
  std::unique_ptr<LightSelection> pLightSelection;
  PatchLODState* pPatchState = nullptr;  // owned; made for meshes with patch data
  // Per-face light-map table (uLightmapFaceCount entries, owned) or null;
  // the pages belong to the root instance.
  LightmapFaceEntry* pLightmapTable = nullptr;
  uint32_t uLightmapFaceCount = 0;
  std::vector<CTexture*> vLightmapTextures;  // owned
  std::unique_ptr<CInstanceDeviceData> pDeviceData;

  // geometry and per-vertex state
  uint8_t bOwnsWorldVertices = 0;
  TVector3* pWorldPositions = nullptr;
  TVector3* pWorldFaceNormals = nullptr;
  std::vector<TVector3> vOwnWorldPositions;
  std::vector<TVector3> vOwnWorldFaceNormals;
  uint8_t bRelightRangeEnabled = 0;
  uint8_t bPerVertexMode = 0;
  float fFogFactor;
  float fFogStartCache = -1.0f, fFogEndCache = -1.0f;
  uint8_t bFogConstantCache = 0;
  std::vector<MeshVertexCache> vVertexCache;
  std::vector<uint32_t> vCornerColours;
  std::vector<float> vRelightTimes;
  float fRelightLarge = 0.0f, fRelightSmall = 0.0f, fRelightSpan = 0.0f, fRelightInterval = 0.0f;
  std::vector<int32_t> vActiveFaceCounts;
  std::vector<std::unique_ptr<int32_t[]>> vActiveFaceLists;
  bool bPartialRender = false;
  std::unique_ptr<CHalfEdgePolyhedron> pCollisionPolyhedron;
  const uint32_t* pCornerColourSource = nullptr;
  // Skinned model-space positions of every vertex, worked out once per
  // object transform of the software path (uSkinnedStamp), and the packed
  // bone transforms they are made with.
  std::vector<TVector3> vSkinnedPositions;
  std::vector<TTransform> vBoneSkins;
  uint32_t uSkinnedStamp = 0;
  // Skins every vertex into vSkinnedPositions (nothing for a rigid mesh).
  void SkinVertices();

  // projected shadows
  uint8_t bSilhouette = 0;             // drawn as a white silhouette
  CTexture* pShadowTexture = nullptr;  // a fixed shadow in place of the silhouette
  float fShadowDepthFactor = 1.5f;

  // sections
  std::vector<std::unique_ptr<CMeshSection>> vSectionObjects;
  std::vector<std::unique_ptr<CMeshSection>> vPatchObjects;

private:
  void ApplyClipChannels();
  void SetOpacityValue(float value);
  void SetCornerAlpha(uint32_t alpha);
  void ResetCornerColours();
  CLight* CreateAttributeLight(const MeshAttribute& attribute, bool attached);
  void UnregisterLights();
};

// While on, root instances register with the current rasterizer at the end
// of their initialisation. Off at start.
void SetMeshInstanceDeviceRegistration(bool on);
// The rasterizer that registration reaches; set by the render side.
class CRasterizerInterface;
void SetMeshInstanceRegistrationTarget(CRasterizerInterface* rasterizer);
CRasterizerInterface* GetMeshInstanceRegistrationTarget();
// The instance that instance ray tests pass over (null: none), so that a
// shadow caster does not block the light tests made for it.
void SetRaySkipInstance(CMeshInstance* instance);
CMeshInstance* GetRaySkipInstance();
// The instances that keep partial-render lists.
std::vector<CMeshInstance*>& GetPartialRenderList();
