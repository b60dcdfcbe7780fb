#pragma once
// Per-instance level of detail of a patch mesh: for every bicubic patch how
// finely it is cut (1 to 16 segments a side), chosen from the camera's
// distance and the patch's size and bend, with neighbouring patches agreeing
// on their shared side so that no cracks open; and the parameter-space
// triangulation that the device layer and the terrain collision cache fill
// with evaluated points.
//
// Throttled: far away (object level) the levels change only when the
// distance measure moves by more than 0.1, close by (face level) only after
// the camera moved more than 32 units. A switch between the two rules always
// recomputes.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "core/math/CameraView.h"
#include "core/math/Vector.h"
#include "scene/mesh/PatchMeshData.h"

class CMeshInstance;
class CRenderManager;

struct PatchLODRecord {
  uint8_t auSides[4] = {1, 1, 1, 1};  // segments of sides 0 (v = 0), 1 (u = 1), 2 (v = 1), 3 (u = 0)
  uint16_t uLevel = 0;                 // 0 .. 4
  uint16_t uVertexCount = 4;
  uint16_t uTriangleCount = 2;
};

struct PatchLODState {
  static constexpr uint32_t kMaxLevel = 4;
  static constexpr uint32_t kMaxSide = 16;
  static constexpr uint16_t kNoCacheSlot = 0xffff;
  // The most vertices and triangles one patch can give (every side 16).
  static constexpr uint32_t kMaxVertices = 4 * 16 + 15 * 15;
  static constexpr uint32_t kMaxTriangles = 4 * 16 + 2 * 15 * 15 - 2;

  PatchLODState() = default;
  ~PatchLODState() = default;
  PatchLODState(const PatchLODState&) = delete;
  PatchLODState& operator=(const PatchLODState&) = delete;

  // Every patch at level 3; with faceLevel also the face-level copy and the
  // collision cache slots.
  void Init(const PatchMeshData* patches, CMeshInstance* instance, bool faceLevel);
  void Update(const CameraView& camera);
  void UpdateSideSegments();
  // Fills up to kMaxTriangles triangles (three u16 vertex numbers at the
  // start of every indexStride bytes) and kMaxVertices parameters (u, v as
  // two floats at the start of every paramStride bytes); either output may
  // be null. Always stores the vertex and triangle counts in the record.
  // False, with both counts 0 and nothing written, for a side of 0 or of
  // more than 16 segments.
  bool BuildPatchTriangles(PatchLODRecord& record, void* indexOut, size_t indexStride, void* paramOut,
                           size_t paramStride) const;
  TAabb GetPatchBounds(uint32_t patch) const;
  TAabb GetWorldBounds() const;
  // True when a texture slot of the entry names a see-through texture
  // (loaded when needed); slots beyond the mesh's face textures name none.
  bool HasAlphaLayer(uint32_t textureEntry) const;

  CMeshInstance* pInstance = nullptr;
  const PatchMeshData* pPatches = nullptr;
  std::vector<PatchLODRecord> vRecords;
  TVector3 vLastCamera{1e30f, 1e30f, 1e30f};
  float fLastObjectValue = -1.0f;
  std::vector<PatchLODRecord> vFaceLevelRecords;  // the device layer's copy
  std::vector<uint16_t> vCacheSlots;              // the terrain collision cache's slot per patch

private:
  void SetLevels(bool objectLevel, float scale, float u, const TVector3& localCamera, float tanHalfFov);
};

// The instance's side: made at initialisation for meshes with patch data,
// updated with the render manager's camera whenever the instance or one of
// its patch sections is drawn, released with the instance. The angle and
// level count the instance passes are not used by the rule.
PatchLODState* CreatePatchLODState(CMeshInstance* instance, float angle, int levels);
void UpdatePatchLOD(CMeshInstance* instance, CRenderManager* rm);
void ReleasePatchLODState(CMeshInstance* instance);
