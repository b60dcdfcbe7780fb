/*
 * Serves the collision cache with a uniform grid over each bicubic patch of an instance's mesh.
 * The grid and its counts depend only on kCells, so they are the same for every readable patch,
 * and the vertices carry just (u, v) parameters. Positions come separately from EvaluatePoint,
 * which blends the patch's 16 control points. Unreadable patches give zero counts, no triangles, a
 * zero point and an empty box.
 */
#include "physics/terrain/PatchLODStandIn.h"

#include "scene/instance/MeshInstance.h"
#include "scene/mesh/PatchMeshData.h"
#include "scene/texture/Texture.h"

// The caller owns the result. It borrows the instance and the mesh's patch block, so both must
// outlive it.
CPatchLODStandIn* CPatchLODStandIn::Create(CMeshInstance* instance) {
  if (!instance || !instance->pMesh || !instance->pMesh->pPatch) return nullptr;
  auto* s = new CPatchLODStandIn;
  s->pInstance = instance;
  s->pPatch = instance->pMesh->pPatch.get();
  s->vCacheSlots.assign(s->pPatch->vPatches.size(), kNoSlot);
  return s;
}

// Removes this source from the cache, which would otherwise be left with a dangling pointer.
CPatchLODStandIn::~CPatchLODStandIn() { CTerrainCollisionCache::Get().Forget(this); }

uint32_t CPatchLODStandIn::GetPatchCount() const { return static_cast<uint32_t>(pPatch->vPatches.size()); }

// The 4 by 4 control grid must lie within the control vertices.
bool CPatchLODStandIn::PatchReadable(uint32_t patch) const {
  if (patch >= pPatch->vPatches.size()) return false;
  const PatchRecord& p = pPatch->vPatches[patch];
  // Computed in 64 bits so that large stored values can't wrap to a small index and pass the test.
  const uint64_t last = uint64_t(p.uFirst) + 3 + 3ull * p.uRowLength;
  return last < pPatch->vControl.size();
}

void CPatchLODStandIn::GetPatchCounts(uint32_t patch, uint32_t& vertices, uint32_t& triangles) const {
  if (!PatchReadable(patch)) {
    vertices = triangles = 0;
    return;
  }
  // With 4 cells a side this gives 5 * 5 = 25 vertices and 2 * 16 = 32 triangles, exactly what
  // BuildPatchTriangles writes. The two must change together.
  vertices = (kCells + 1) * (kCells + 1);
  triangles = 2 * kCells * kCells;
}

void CPatchLODStandIn::BuildPatchTriangles(uint32_t patch, TerrainCacheVertex* vertices,
                                           TerrainCacheTriangle* triangles) {
  if (!PatchReadable(patch)) return;
  const uint32_t row = kCells + 1;
  for (uint32_t j = 0; j <= kCells; ++j)
    for (uint32_t i = 0; i <= kCells; ++i) {
      // Vertices run along u first, then v; the corner indices below rely on this layout.
      TerrainCacheVertex& v = vertices[i + j * row];
      v.u = static_cast<float>(i) / kCells;
      v.v = static_cast<float>(j) / kCells;
    }
  uint32_t t = 0;
  for (uint32_t j = 0; j < kCells; ++j)
    for (uint32_t i = 0; i < kCells; ++i) {
      // The cell's corners: a at (i, j), b one step along u, c one row up, d opposite a. For i =
      // 1, j = 2 they are 11, 12, 16 and 17, giving triangles 11, 12, 17 and 11, 17, 16. The
      // highest index is 24, well within 16 bits.
      const uint16_t a = static_cast<uint16_t>(i + j * row), b = static_cast<uint16_t>(a + 1);
      const uint16_t c = static_cast<uint16_t>(a + row), d = static_cast<uint16_t>(c + 1);
      // Counter-clockwise seen from above the patch's (u, v) plane: the
      // normal (P1 − P0) × (P2 − P0) points up for a patch laid along x, y.
      triangles[t].auVertex[0] = a;
      triangles[t].auVertex[1] = b;
      triangles[t].auVertex[2] = d;
      ++t;
      triangles[t].auVertex[0] = a;
      triangles[t].auVertex[1] = d;
      triangles[t].auVertex[2] = c;
      ++t;
    }
}

namespace {
// Cubic Bernstein weights, which sum to 1 for any t. At t = 0 only the first is non-zero, so the
// surface meets its corner control points; at 0.5 they are 0.125, 0.375, 0.375 and 0.125.
void Bernstein(float t, float out[4]) {
  const float s = 1.0f - t;
  out[0] = s * s * s;
  out[1] = 3.0f * t * s * s;
  out[2] = 3.0f * t * t * s;
  out[3] = t * t * t;
}
}  // namespace

TVector3 CPatchLODStandIn::EvaluatePoint(uint32_t patch, float u, float v) const {
  TVector3 p(0, 0, 0);
  if (!PatchReadable(patch)) return p;
  float bu[4], bv[4];
  Bernstein(u, bu);
  Bernstein(v, bv);
  // Each control point is weighted by its u weight times its v weight. The result stays in the
  // mesh's own space, unlike GetPatchBounds, which applies the world transform.
  for (uint32_t j = 0; j < 4; ++j)
    for (uint32_t i = 0; i < 4; ++i) p += pPatch->GetControlVertex(patch, i, j).position * (bu[i] * bv[j]);
  return p;
}

TTransform CPatchLODStandIn::GetWorldTransform() const { return pInstance->GetWorldTransform(); }

TAabb CPatchLODStandIn::GetPatchBounds(uint32_t patch) const {
  TAabb box{{0, 0, 0}, {0, 0, 0}};
  if (!PatchReadable(patch)) return box;
  // The surface lies within the hull of its control points.
  const TTransform w = GetWorldTransform();
  // Control points are transformed before boxing, so the box fits the rotated patch more closely
  // than a transformed local box would.
  TVector3 q;
  for (uint32_t j = 0; j < 4; ++j)
    for (uint32_t i = 0; i < 4; ++i) {
      w.TransformPoint(q, pPatch->GetControlVertex(patch, i, j).position);
      // The first point starts the box; growing the zero box instead would always include the
      // world origin.
      if (i == 0 && j == 0)
        box = TAabb(q, q);
      else
        box.AddPoint(q);
    }
  return box;
}

CTexture* CPatchLODStandIn::GetPatchTexture(uint32_t patch) const {
  if (patch >= pPatch->vPatches.size()) return nullptr;
  const uint16_t entry = pPatch->vPatches[patch].uTextureEntry;
  if (entry >= pPatch->vTextureEntries.size() || !pInstance->pMesh) return nullptr;
  return pInstance->pMesh->GetTop()->GetSlotTexture(pPatch->vTextureEntries[entry].auSlots[0]);
}

// A patch with no texture counts as having no alpha. Either flag is enough, whether for fully
// transparent or partly transparent texels.
bool CPatchLODStandIn::HasAlphaLayer(uint32_t patch) const {
  const CTexture* t = GetPatchTexture(patch);
  return t && (t->uFlags & (texflag::kHasTransparent | texflag::kHasPartialAlpha)) != 0;
}
