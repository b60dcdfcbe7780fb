// Regrouping a mesh's sections and face groups by light-map page, and the
// per-face table's lookups.
#include <algorithm>
#include <memory>

#include "scene/instance/MeshInstance.h"
#include "scene/instance/MeshInstanceLinks.h"
#include "scene/lightmap/Lightmaps.h"
#include "scene/texture/Texture.h"

namespace {
// A section's indices are 16-bit and relative to its first vertex, with one
// vertex per face corner: 21,845 faces (65,535 vertices) is the most one
// section can draw, and a longer run starts a new section.
constexpr uint32_t kMaxSectionFaces = 65535 / 3;
}  // namespace

// Null when there is no table or the face lies past its end, so callers need no check of their
// own.
const LightmapFaceEntry* CMeshInstance::GetLightmapEntry(uint32_t face) const {
  return pLightmapTable && face < uLightmapFaceCount ? &pLightmapTable[face] : nullptr;
}

// The table belongs to this instance but the page textures are looked up in its root, so iPage is
// an index into the root's list.
CTexture* CMeshInstance::GetFaceLightmapTexture(uint32_t face) {
  const LightmapFaceEntry* e = GetLightmapEntry(face);
  if (!e || e->iPage < 0) return nullptr;
  const CMeshInstance* root = GetRoot();
  return size_t(e->iPage) < root->vLightmapTextures.size() ? root->vLightmapTextures[size_t(e->iPage)] : nullptr;
}

// The first face speaks for the whole group, which holds once SplitFaceGroupsByLightmap has left
// one page per group.
CTexture* CMeshInstance::GetFaceGroupLightmapTexture(uint32_t group) {
  const MeshFaceGroups* g = pMesh ? pMesh->pFaceGroups.get() : nullptr;
  if (!g || group >= g->vGroupFaces.size() || g->vGroupFaces[group].empty()) return nullptr;
  return GetFaceLightmapTexture(g->vGroupFaces[group][0]);
}

void CMeshInstance::ReleaseLightmaps() {
  for (CTexture* t : vLightmapTextures) delete t;
  vLightmapTextures.clear();
  delete[] pLightmapTable;
  pLightmapTable = nullptr;
  // The count must fall to 0 with the table: the page lookups in the regrouping methods below test
  // only the count before reading the table.
  uLightmapFaceCount = 0;
  ReleaseInstanceDeviceData(this);
}

// Walks the faces in their existing order and opens a section wherever the old section, the page
// or the size limit changes. Faces are not sorted, so pages 0, 0, 1, 0 within one old section give
// three sections starting at faces 0, 2 and 3.
void CMeshInstance::RebuildSectionsByLightmap() {
  if (!pMesh || pMesh->uFaceCount == 0) return;
  ShadedMesh& mesh = *pMesh;
  const uint32_t F = mesh.uFaceCount;
  const MeshSectionTable* old = mesh.pSections.get();
  auto sectionOf = [old](uint32_t f) { return old ? old->FindSection(f) : 0; };
  auto pageOf = [this](uint32_t f) { return f < uLightmapFaceCount ? pLightmapTable[f].iPage : -1; };
  auto table = std::make_unique<MeshSectionTable>();
  table->vStartFaces.push_back(0);
  table->vStartVertices.push_back(0);
  table->vVertices.reserve(size_t(F) * 3);
  table->vIndices.reserve(size_t(F) * 3);
  uint32_t start = 0;
  int startSection = sectionOf(0);
  int32_t startPage = pageOf(0);
  for (uint32_t f = 0; f < F; ++f) {
    if (f > start) {
      const int section = sectionOf(f);
      const int32_t page = pageOf(f);
      // At 21,845 faces the highest relative index is 3 × 21,844 + 2 = 65,534; two more faces in
      // the section would wrap the 16-bit indices.
      if (section != startSection || page != startPage || f - start >= kMaxSectionFaces) {
        start = f;
        startSection = section;
        startPage = page;
        table->vStartFaces.push_back(f);
        table->vStartVertices.push_back(3 * f);
      }
    }
    // Corner numbers are absolute (face × 3 + corner); the stored indices
    // are relative to the section's first vertex, 3 × its first face, as in
    // every section table.
    for (uint32_t k = 0; k < 3; ++k) {
      table->vVertices.push_back(3 * f + k);
      table->vIndices.push_back(uint16_t(3 * (f - start) + k));
    }
  }
  // A closing entry, so that each section's end is the next one's start, the last included.
  table->vStartFaces.push_back(F);
  table->vStartVertices.push_back(3 * F);
  // The old table is read through a plain pointer during the loop, so it may be replaced only now.
  mesh.SetSectionTable(std::move(table));
  mesh.uFlags |= meshflag::kLightmapSections;
}

// Cuts each group's face list wherever the page changes. Group {4, 5, 6} on pages 0, 0, 1 becomes
// {4, 5} and {6}, and the numbers of all later groups move up by one.
void CMeshInstance::SplitFaceGroupsByLightmap() {
  if (!pMesh || !pMesh->pFaceGroups) return;
  const bool partial = HasPartialRender();
  // Partial rendering is off while the groups are exchanged and comes back only with the new ones
  // in place.
  SetPartialRender(false);
  const MeshFaceGroups& old = *pMesh->pFaceGroups;
  auto groups = std::make_unique<MeshFaceGroups>();
  groups->uFaceCount = old.uFaceCount;
  groups->vFaceGroup.assign(old.vFaceGroup.size(), 0);
  auto pageOf = [this](uint32_t f) { return f < uLightmapFaceCount ? pLightmapTable[f].iPage : -1; };
  for (const std::vector<uint32_t>& list : old.vGroupFaces) {
    groups->vGroupFaces.emplace_back();
    // Starting from the first face's own page keeps that face from opening a second group; an
    // empty list stays as an empty group.
    int32_t p = list.empty() ? -1 : pageOf(list[0]);
    for (uint32_t f : list) {
      if (pageOf(f) != p) groups->vGroupFaces.emplace_back();
      groups->vGroupFaces.back().push_back(f);
      if (f < groups->vFaceGroup.size()) groups->vFaceGroup[f] = uint32_t(groups->vGroupFaces.size() - 1);
      p = pageOf(f);
    }
  }
  groups->uGroupCount = uint32_t(groups->vGroupFaces.size());
  for (const auto& list : groups->vGroupFaces) groups->vGroupFaceCount.push_back(uint32_t(list.size()));
  pMesh->pFaceGroups = std::move(groups);
  if (partial) SetPartialRender(true);
}
