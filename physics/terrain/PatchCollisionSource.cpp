/*
 * Answers the terrain collision cache from the patch state of a mesh instance. Counts, triangles
 * and bounds come from the scene's state, while surface points come from the patch data and the
 * world transform from the instance. The cache needs the counts first, to size the buffers that
 * BuildPatchTriangles fills. Each query checks its patch index and gives an empty answer for one
 * it can't serve.
 */
#include "physics/terrain/PatchCollisionSource.h"

#include <cstddef>

#include "scene/instance/MeshInstance.h"
#include "scene/mesh/PatchMeshData.h"
#include "scene/patch/PatchLOD.h"
#include "scene/texture/Texture.h"

// The caller owns the result, which holds plain pointers into the instance and frees none of them,
// so the instance and its patch state must outlive it. Every patch starts with no cache slot.
CPatchLODCollisionSource* CPatchLODCollisionSource::Create(CMeshInstance* instance) {
  if (!instance || !instance->pPatchState || !instance->pPatchState->pPatches) return nullptr;
  auto* s = new CPatchLODCollisionSource;
  s->pInstance = instance;
  s->pState = instance->pPatchState;
  s->pPatch = s->pState->pPatches;
  s->vCacheSlots.assign(s->pPatch->vPatches.size(), kNoSlot);
  return s;
}

// The cache must drop its references to this source before the memory goes.
CPatchLODCollisionSource::~CPatchLODCollisionSource() { CTerrainCollisionCache::Get().Forget(this); }

uint32_t CPatchLODCollisionSource::GetPatchCount() const { return static_cast<uint32_t>(pPatch->vPatches.size()); }

bool CPatchLODCollisionSource::PatchReadable(uint32_t patch) const {
  if (patch >= pPatch->vPatches.size() || patch >= pState->vRecords.size()) return false;
  const PatchRecord& p = pPatch->vPatches[patch];
  // Index of the grid's last control vertex, three rows down and three across: a first index of 10
  // and a row length of 4 give 10 + 3 + 12 = 25, so 26 vertices are needed. The 64-bit sum can't
  // wrap round and pass the test.
  const uint64_t last = uint64_t(p.uFirst) + 3 + 3ull * p.uRowLength;
  return last < pPatch->vControl.size();
}

void CPatchLODCollisionSource::GetPatchCounts(uint32_t patch, uint32_t& vertices, uint32_t& triangles) const {
  vertices = triangles = 0;
  if (!PatchReadable(patch)) return;
  // Counted on a copy: the scene's record stays as the scene left it.
  PatchLODRecord record = pState->vRecords[patch];
  // With no buffers given, the call is used just for the counts it leaves in the record.
  if (!pState->BuildPatchTriangles(record, nullptr, 0, nullptr, 0)) return;
  vertices = record.uVertexCount;
  triangles = record.uTriangleCount;
}

// Both buffers must have room for the counts GetPatchCounts gives for the same patch. The level
// record is copied here as well.
void CPatchLODCollisionSource::BuildPatchTriangles(uint32_t patch, TerrainCacheVertex* vertices,
                                                   TerrainCacheTriangle* triangles) {
  if (!PatchReadable(patch) || !vertices || !triangles) return;
  PatchLODRecord record = pState->vRecords[patch];
  // Corners go to the start of each triangle record, parameters to the
  // start of each vertex record.
  static_assert(offsetof(TerrainCacheTriangle, auVertex) == 0, "corners first");
  static_assert(offsetof(TerrainCacheVertex, u) == 0 && offsetof(TerrainCacheVertex, v) == sizeof(float),
                "parameters first");
  // The two strides let the state write straight into the cache's larger records, stepping over
  // the fields it doesn't know.
  pState->BuildPatchTriangles(record, triangles, sizeof(TerrainCacheTriangle), vertices, sizeof(TerrainCacheVertex));
}

TVector3 CPatchLODCollisionSource::EvaluatePoint(uint32_t patch, float u, float v) const {
  if (!PatchReadable(patch)) return TVector3(0, 0, 0);
  return pPatch->EvaluatePoint(patch, u, v);
}

TTransform CPatchLODCollisionSource::GetWorldTransform() const { return pInstance->GetWorldTransform(); }

TAabb CPatchLODCollisionSource::GetPatchBounds(uint32_t patch) const {
  if (!PatchReadable(patch)) return TAabb{{0, 0, 0}, {0, 0, 0}};
  return pState->GetPatchBounds(patch);
}

CTexture* CPatchLODCollisionSource::GetPatchTexture(uint32_t patch) const {
  if (patch >= pPatch->vPatches.size()) return nullptr;
  // The entry index comes from the patch data, so it is checked before use; the texture is that of
  // the entry's first slot.
  const uint16_t entry = pPatch->vPatches[patch].uTextureEntry;
  if (entry >= pPatch->vTextureEntries.size() || !pInstance->pMesh) return nullptr;
  return pInstance->pMesh->GetTop()->GetSlotTexture(pPatch->vTextureEntries[entry].auSlots[0]);
}

bool CPatchLODCollisionSource::HasAlphaLayer(uint32_t patch) const {
  if (patch >= pPatch->vPatches.size()) return false;
  return pState->HasAlphaLayer(pPatch->vPatches[patch].uTextureEntry);
}
