#pragma once
// Stand-in for the patch level of detail on the collision side: every patch
// of a terrain mesh is taken at one fixed tessellation of its bicubic
// surface. The scene's patch level of detail (scene/patch) draws patches
// now; answering the collision cache from its state is still to be done.
#include <cstdint>

#include "physics/terrain/TerrainCollisionCache.h"

class CMeshInstance;
class PatchMeshData;

class CPatchLODStandIn : public CPatchCollisionSource {
public:
  // Cells per patch side at the one level it knows.
  static constexpr uint32_t kCells = 4;

  // Null when the instance's mesh has no patch block.
  static CPatchLODStandIn* Create(CMeshInstance* instance);
  ~CPatchLODStandIn() override;

  uint32_t GetPatchCount() const override;
  void GetPatchCounts(uint32_t patch, uint32_t& vertices, uint32_t& triangles) const override;
  void BuildPatchTriangles(uint32_t patch, TerrainCacheVertex* vertices, TerrainCacheTriangle* triangles) override;
  TVector3 EvaluatePoint(uint32_t patch, float u, float v) const override;
  TTransform GetWorldTransform() const override;
  TAabb GetPatchBounds(uint32_t patch) const override;
  bool HasAlphaLayer(uint32_t patch) const override;
  CTexture* GetPatchTexture(uint32_t patch) const override;

  CMeshInstance* pInstance = nullptr;
  const PatchMeshData* pPatch = nullptr;

private:
  bool PatchReadable(uint32_t patch) const;
};
