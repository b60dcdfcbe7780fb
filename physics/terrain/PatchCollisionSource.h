#pragma once
// The terrain collision cache's view of an instance's patch level of
// detail: a patch is struck at the level the scene last chose for it, with
// the same triangulation the device layer draws.
#include <cstdint>

#include "physics/terrain/TerrainCollisionCache.h"

class CMeshInstance;
class PatchMeshData;
struct PatchLODState;

class CPatchLODCollisionSource : public CPatchCollisionSource {
public:
  // Null when the instance has no patch level of detail.
  static CPatchLODCollisionSource* Create(CMeshInstance* instance);
  ~CPatchLODCollisionSource() override;

  uint32_t GetPatchCount() const override;
  void GetPatchCounts(uint32_t patch, uint32_t& vertices, uint32_t& triangles) const override;
  void BuildPatchTriangles(uint32_t patch, TerrainCacheVertex* vertices, TerrainCacheTriangle* triangles) override;
  TVector3 EvaluatePoint(uint32_t patch, float u, float v) const override;
  TTransform GetWorldTransform() const override;
  TAabb GetPatchBounds(uint32_t patch) const override;
  bool HasAlphaLayer(uint32_t patch) const override;
  CTexture* GetPatchTexture(uint32_t patch) const override;

  CMeshInstance* pInstance = nullptr;
  const PatchLODState* pState = nullptr;
  const PatchMeshData* pPatch = nullptr;

private:
  // The patch has a level record and its 4 by 4 control grid lies within
  // the control vertices.
  bool PatchReadable(uint32_t patch) const;
};
