#pragma once
// The shared geometry of a model: indexed triangles over one or more morph
// frames of positions, per-face records with per-corner data, texture
// coordinates, face normals, packed vertex and light normals, texture slots,
// typed attributes, child meshes (levels of detail and attached parts) and
// the optional patch, key-track, skin and section blocks. Loaded from a
// .mesh file (upgraded and rewritten when old or incomplete), shared
// read-only by every instance, or built in code.
//
// Arrays are owned copies: the stored records are packed little-endian and
// are always parsed field by field, never used in place.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/ByteStream.h"
#include "core/math/Matrix.h"
#include "scene/anim/KeyTrack.h"
#include "scene/mesh/MeshAttribute.h"
#include "scene/mesh/MeshCompanions.h"
#include "scene/mesh/MeshEdges.h"
#include "scene/mesh/MeshFlags.h"
#include "scene/mesh/MeshSectionTable.h"
#include "scene/mesh/PatchMeshData.h"
#include "scene/mesh/SkinData.h"

class CMeshSpriteSet;
class CTexture;

// The device layer's per-mesh buffers; owned and deleted by the mesh.
class CMeshDeviceData {
public:
  virtual ~CMeshDeviceData() = default;
};

// One face corner's data. The colour is one u32 ARGB word: the device takes
// corner colours as packed ARGB and the static vertex lighting reads and
// writes the same word, so the four stored bytes are blue, green, red,
// alpha in file order.
struct MeshCorner {
  uint32_t uUv = 0;
  uint32_t uLightNormal = 0;
  uint32_t uColor = 0xffffffff;
  bool operator==(const MeshCorner& o) const {
    return uUv == o.uUv && uLightNormal == o.uLightNormal && uColor == o.uColor;
  }
};

struct MeshFace {
  int32_t iTexture = -1;  // face-texture index, −1 none
  MeshCorner corners[3];
};

struct MeshUv {
  float u, v;
};

// The corners lightNormalCorners[first .. end) share one normal.
struct MeshLightNormal {
  uint32_t uVertex;
  uint32_t uFirst;
  uint32_t uEnd;
};

// Section build parameters; the load uses Default(faceCount).
struct MeshSectionParams {
  uint32_t uMinClusterFaces = 0;
  bool bRecurse = true;
  bool bSortTextures = true;
  float fMaxX, fMaxY, fMaxZ;
  uint32_t uBoneLimit = 12;
  static MeshSectionParams ForLoad(uint32_t faceCount);
};

class ShadedMesh {
public:
  static constexpr size_t kNameSize = 32;
  static constexpr size_t kPackNameSize = 64;
  static constexpr size_t kTextureNameSize = 32;

  ShadedMesh();
  ~ShadedMesh();
  ShadedMesh(const ShadedMesh&) = delete;
  ShadedMesh& operator=(const ShadedMesh&) = delete;

  void Release();

  // ---- building in code
  bool Create(const char* name, uint32_t vertexCount, uint32_t faceCount, uint32_t slotCount,
              uint32_t faceTextureCount, uint32_t uvCount, uint32_t frameCount);
  bool CreateGrid(uint32_t n, CTexture* const* textures, uint32_t textureCount);
  static uint32_t ClassifyName(const char* name);
  void SetName(const char* name);
  const char* GetName() const { return szName; }

  // ---- attributes
  int AddAttribute(const TTransform& transform, int32_t type, const void* data, uint32_t length, bool withFrames,
                   int32_t boneIndex);
  int AddAttributeFromTransform(const TTransform& t, int32_t type, const void* data, uint32_t length) {
    return AddAttribute(t, type, data, length, false, -1);
  }
  int FindAttributeByType(int32_t type) const;
  void CollectAttributesByType(int32_t type, std::vector<int>& out) const;
  int FindAttributeByName(const char* text) const;
  int FindAttributeContaining(const char* text) const;
  int32_t GetAttributeBone(int attribute) const;
  uint32_t GetAttributeCount() const { return static_cast<uint32_t>(vAttributes.size()); }

  // ---- frames
  void SetFrame(uint32_t n);
  const TVector3* GetPositions() const { return vAllPositions.data() + size_t(uCurrentFrame) * uVertexCount; }
  TVector3* GetPositions() { return vAllPositions.data() + size_t(uCurrentFrame) * uVertexCount; }
  const TVector3* GetFaceNormals() const {
    return vAllFaceNormals.empty() ? nullptr : vAllFaceNormals.data() + size_t(uCurrentFrame) * uFaceCount;
  }
  const uint16_t* GetPackedLightNormals() const {
    return vAllLightNormalValues.empty() ? nullptr
                                         : vAllLightNormalValues.data() + size_t(uCurrentFrame) * vLightNormals.size();
  }
  const uint16_t* GetPackedVertexNormals() const {
    return vAllVertexNormals.empty() ? nullptr : vAllVertexNormals.data() + size_t(uCurrentFrame) * uVertexCount;
  }
  TVector3 GetPackedVertexNormal(uint32_t vertex) const;
  uint32_t GetFaceVertex(uint32_t face, uint32_t corner) const { return vIndices[face * 3 + corner]; }

  // ---- textures
  void SetTexture(uint32_t slot, CTexture* texture);  // takes ownership (top mesh)
  void SetFaceTexture(uint32_t n, CTexture* texture);
  void CopySlotsToFaceTextures();
  void DetachTexture(uint32_t slot);
  void ReleaseTextures();
  void PreloadTextureAnimation(uint32_t faceTexture, std::vector<CTexture*>& out);
  CTexture* GetSlotTexture(uint32_t slot) const;
  CTexture* GetFaceTexture(uint32_t n) const;

  // ---- structure
  int GetChildIndex() const;
  ShadedMesh* GetParent() const { return pParent; }
  ShadedMesh* GetTop() const { return pTop; }
  bool IsTop() const { return pTop == this; }
  void GetUvAt(uint32_t face, float s, float t, float& u, float& v) const;
  void SetPatchData(std::unique_ptr<PatchMeshData> patch);
  void SetSectionTable(std::unique_ptr<MeshSectionTable> table);
  void SetExtraGridData(std::unique_ptr<MeshGridData> data);
  void SetKeyTracks(std::unique_ptr<KeyTrackSet> tracks);
  void SetSkinData(std::unique_ptr<SkinData> skin);

  // ---- bounds and placement
  void ApplyTransform(const TTransform& transform);
  void ComputeBounds();
  TAabb GetBoundingBox();
  TAabb GetTransformedBounds(const TTransform& transform, bool local) const;
  float GetRadius() const { return fRadius; }

  // ---- normals (MeshNormals.cpp)
  void ComputeFaceNormals();
  void FaceNormalsOfFrame(TVector3* out) const;
  void DropFaceNormals();
  void ComputeVertexNormals();
  void ComputeLightNormals(float creaseAngle);
  void ComputeLightNormalValues();
  bool IsSmoothAcross(const MeshEdgeRecord& edge, float creaseAngle) const;
  void ComputeTextureCoverage();

  // ---- edges and face groups (MeshEdges.cpp)
  bool BuildEdges();
  void DropEdges();
  bool HasEdges() const { return !vEdges.empty() || uFaceCount == 0; }
  uint32_t RepairEdgeOveruse(std::vector<uint32_t>& duplicatesOut);
  bool ApplyEdgeRepair();
  const MeshEdgeRecord* GetEdge(uint32_t record) const { return record < vEdges.size() ? &vEdges[record] : nullptr; }
  const MeshEdgeRecord* GetFaceEdge(uint32_t face, uint32_t corner) const { return GetEdge(face * 3 + corner); }
  static uint32_t CornerOfEdge(uint32_t record) { return record % 3; }
  uint32_t RecordIndex(const MeshEdgeRecord* r) const { return static_cast<uint32_t>(r - vEdges.data()); }
  int GetNeighbourFace(uint32_t face, uint32_t corner) const;
  const MeshEdgeRecord* NextAroundVertex(const MeshEdgeRecord* r) const;
  const MeshEdgeRecord* PrevAroundVertex(const MeshEdgeRecord* r) const;
  void CollectVertexFan(std::vector<const MeshEdgeRecord*>& out, const MeshEdgeRecord* r) const;
  bool IsEdgeContinuous(const MeshEdgeRecord* r) const;
  void BuildFaceGroups();
  void CollectFaceGroupFaces(int32_t faceTexture, std::vector<uint32_t>& out) const;
  const MeshCorner& CornerOfRecord(uint32_t record) const { return vFaces[record / 3].corners[record % 3]; }

  // ---- sections and palettes (MeshSections.cpp)
  void BuildSections(const MeshSectionParams& params);
  int FindSection(uint32_t face) const;
  bool BuildBonePalettes(uint32_t boneLimit);
  void ReorderTextures(const std::vector<int32_t>& order);
  void ReorderFaces(const std::vector<uint32_t>& newToOld);
  uint32_t ClusterFaces(const std::vector<uint32_t>& faces, std::vector<std::vector<uint32_t>>& clustersOut,
                        uint32_t minFaces, uint32_t maxFaces, float maxX, float maxY, float maxZ) const;
  void SplitByBones(const std::vector<uint32_t>& faces, uint32_t boneLimit,
                    std::vector<std::vector<uint32_t>>& groupsOut) const;
  void BonesOfFace(uint32_t face, std::vector<uint32_t>& setOut) const;

  // ---- the file body (MeshFile.cpp)
  // Parses a whole .mesh image. False (logged) for a damaged image: the
  // mesh is then left empty.
  bool ReadBody(const uint8_t* data, size_t size);
  uint64_t GetFileSize() const;
  // Appends the image; exactly GetFileSize bytes.
  void WriteBody(CByteWriter& out);
  // Switches to the material pack; writes it when writePack and a slot holds
  // a texture. False when the pack could not be written; the mesh then keeps
  // its loose texture names.
  bool WriteTextures(bool writePack);
  static std::string MakeMaterialPackName(const std::string& meshFileName);
  // The pack's bytes for the current slots (mode 1 records); false when a
  // texture cannot be encoded.
  bool BuildMaterialPack(std::vector<uint8_t>& out);

  // ---- loading (MeshLoad.cpp)
  bool Load(const char* fileName, ShadedMesh* parent, int detail, bool mapFile, bool loadTextures, bool noDecode);
  void LoadTextures(bool decode);
  bool Rewrite(const std::string& fileName, ShadedMesh* parent);
  static bool IsChildFileName(const std::string& fileName);
  static std::string MakeChildSuffix(uint32_t index);
  static std::string MakeChildFileName(const std::string& parentFileName, uint32_t index);
  void LoadExtraGridData();
  void LoadSounds();
  // The sprite set and shadow sprite set beside the mesh (.spr, .shad),
  // replacing the ones an earlier load found (scene/sprite).
  void AttachSpriteSets();

  // ---- state (header fields first, in stored order)
  int32_t iVersion = kMeshVersion;
  uint32_t uFaceCount = 0;
  uint32_t uVertexCount = 0;
  std::vector<uint16_t> vIndices;      // 3 per face
  std::vector<MeshEdgeRecord> vEdges;  // built on demand
  std::vector<int32_t> vVertexToCorner;
  TVector3 vCentre{0, 0, 0};
  TAabb box{{0, 0, 0}, {0, 0, 0}};
  float fRadius = 0.0f;
  float fCentreRadius = 0.0f;
  uint32_t uFlags = 0;
  char szName[kNameSize] = {};
  std::vector<MeshFace> vFaces;
  std::vector<MeshUv> vUvs;
  std::vector<uint32_t> vLightNormalCorners;  // face × 4 + corner
  std::vector<MeshLightNormal> vLightNormals;
  std::vector<uint16_t> vAllLightNormalValues;  // frame count × light-normal count
  std::unique_ptr<MeshFaceGroups> pFaceGroups;
  std::vector<uint32_t> vSmoothing;  // empty: none
  std::vector<MeshAttribute> vAttributes;
  std::vector<std::vector<TTransform>> vFrameTransforms;  // empty entry: none
  uint32_t uChildCount = 0;
  std::vector<std::unique_ptr<ShadedMesh>> vChildren;
  std::vector<uint32_t> vChildAttachment;
  ShadedMesh* pParent = nullptr;
  ShadedMesh* pTop = this;
  uint32_t uFrameCount = 1;
  uint32_t uCurrentFrame = 0;
  std::vector<TVector3> vAllPositions;    // vertex count × frame count
  std::vector<TVector3> vAllFaceNormals;  // face count × frame count, or empty
  uint32_t uReserved = 0;
  uint32_t uSlotCount = 0;
  std::vector<std::unique_ptr<CTexture>> vSlots;  // top mesh only
  std::vector<std::string> vTextureNames;         // old meshes only
  uint32_t uFaceTextureCount = 0;
  std::vector<CTexture*> vFaceTextures;
  std::vector<float> vCoverage;
  std::vector<uint16_t> vAllVertexNormals;  // vertex count × frame count
  std::unique_ptr<CMeshDeviceData> pDeviceData;
  std::unique_ptr<PatchMeshData> pPatch;
  std::unique_ptr<KeyTrackSet> pKeyTracks;
  std::unique_ptr<SkinData> pSkin;
  std::string sFileName;
  bool bTexturesLoaded = false;
  bool bLoaded = false;  // this mesh's own file was read
  int iDetail = 0;
  char szPackName[kPackNameSize] = {};
  std::unique_ptr<MeshGridData> pGridData;
  std::unique_ptr<MeshSectionTable> pSections;
  std::vector<int32_t> vAttributeBones;
  std::vector<MeshSoundRecord> vSounds;
  std::unique_ptr<CMeshSpriteSet> pSpriteSet;
  std::unique_ptr<CMeshSpriteSet> pShadowSpriteSet;

private:
  bool ReadBlocks(CByteReader& r, bool& lightNormalsSkipped);
  bool CheckIndices() const;
  // Drops every array, keeping the parent and top links.
  void ClearGeometry();
};

// Called between the steps of a mesh load (textures, children) so that the
// front end can keep its cursor moving; the device layer registers it.
void SetMeshLoadProgressHook(void (*hook)());
