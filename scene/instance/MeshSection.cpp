/*
 * Splits a placed mesh into small bounded objects, one per section or patch. CreateSectionObjects
 * makes them on the instance, Init gives each its flags and box, and only then do they enter the
 * spatial database. Render and CollectLights afterwards work per part, and FindSectionObject leads
 * from a face back to its section. That search relies on the section objects standing in the same
 * order as the section table.
 */
#include "scene/instance/MeshSection.h"

#include "core/DebugLog.h"
#include "scene/instance/MeshInstance.h"
#include "scene/light/Light.h"
#include "scene/render/RenderManager.h"
#include "scene/texture/Texture.h"
#include "spatial/octree/Octree.h"

namespace {
// The first face of section k of the mesh's table, or -1 when the table
// has no such section.
int64_t FirstFaceOf(const ShadedMesh* mesh, int32_t k) {
  if (!mesh || !mesh->pSections || k < 0 || uint32_t(k) >= mesh->pSections->GetSectionCount()) return -1;
  // The 64-bit result leaves room for -1 beside every unsigned face number.
  return mesh->pSections->vStartFaces[size_t(k)];
}
}  // namespace

CTexture* CMeshSection::GetFirstFaceTexture() const {
  CMeshInstance* inst = pMeshInstance;
  int64_t face = inst ? FirstFaceOf(inst->pMesh, iIndex) : -1;
  // An empty last section can start at the face count itself, where there is no face to read.
  if (face < 0 || face >= int64_t(inst->pMesh->uFaceCount)) return nullptr;
  int32_t t = inst->pMesh->vFaces[size_t(face)].iTexture;
  return t >= 0 ? inst->GetTexture(uint32_t(t)) : nullptr;
}

void CMeshSection::Init(CMeshInstance* instance, bool isPatch, int32_t index) {
  pMeshInstance = instance;
  bPatch = isPatch;
  iIndex = index;
  iFrameNumber = 0;
  uObjectFlags |= ObjectFlags::TacticsViewRender | ObjectFlags::Renderable | ObjectFlags::SingleNode;
  if (isPatch)
    uObjectFlags |= 0x20000000u;
  else
    uObjectFlags &= ~0x20000000u;
  if (!instance || !instance->pMesh) return;
  if (isPatch && FirstFaceOf(instance->pMesh, index) < 0)
    DebugPrintf("CMeshSection: patch %d of '%s' has no entry in the section table\n", index,
                instance->pMesh->GetName());
  if (CTexture* t = GetFirstFaceTexture())
    if (t->uFlags & 0x800400u) uObjectFlags &= ~ObjectFlags::Renderable;

  ShadedMesh* mesh = instance->pMesh;
  const TTransform& w = instance->GetWorldTransform();
  if (isPatch) {
    // A patch box is copied as stored, without the instance's transform, whereas a section's box
    // is built from world-space corners.
    if (mesh->pPatch && index >= 0 && size_t(index) < mesh->pPatch->vSections.size())
      box = mesh->pPatch->vSections[size_t(index)].box;
    return;
  }
  int64_t first = FirstFaceOf(mesh, index);
  if (first < 0) return;
  // A section ends where the next begins, so the table needs one entry after the last section.
  // With starts 0, 4, 9, section 1 covers faces 4 to 8.
  uint32_t end = std::min(mesh->pSections->vStartFaces[size_t(index) + 1], mesh->uFaceCount);
  const TVector3* p = mesh->GetPositions();
  TVector3 q;
  bool started = false;
  for (uint32_t f = uint32_t(first); f < end; ++f)
    for (int k = 0; k < 3; ++k) {
      w.TransformPoint(q, p[mesh->GetFaceVertex(f, uint32_t(k))]);
      // The first corner replaces the box, so the old contents cannot stretch it. A section
      // without faces keeps the box it had.
      if (!started) {
        box = TAabb(q, q);
        started = true;
      } else {
        box.AddPoint(q);
      }
    }
}

// A section handed to the device keeps its frame number; any other is stamped with the scene
// count. The links are stamped in both cases.
void CMeshSection::Render(CRenderManager* rm) {
  if (!rm) return;
  CTexture* t = GetFirstFaceTexture();
  if (t && (t->uMaterial & texmat::kBlendMask) == texmat::kBlend300)
    rm->DrawSectionByDevice(this);
  else
    iFrameNumber = static_cast<int32_t>(rm->uSceneCount);
  for (CRenderLink* l = pLinkChain; l; l = l->pNext) l->iStamp = static_cast<int32_t>(rm->uSceneCount);
}

// The list holds plain pointers and is rebuilt on each call, so a null manager leaves it empty.
void CMeshSection::CollectLights(CLightManager* manager) {
  vLights.clear();
  if (!manager) return;
  CMeshInstance* inst = pMeshInstance;
  uint32_t mask = inst && (inst->bStaticLighting || inst->pLightmapTable) ? 3u : 1u;
  manager->GatherLights(box, mask);
  for (LightEntry* e : manager->GetSelection()) vLights.push_back(e->pLight);
}

// ---------------------------------------------------------------- on the instance

void CMeshInstance::CreateSectionObjects(COctree* database) {
  // Objects are appended, so a second call would add a second set and break the match with the
  // section table. An instance without a mesh ends the walk for its children too.
  if (!pMesh) return;
  // Init builds the section boxes from the world transform, which must be current by then.
  UpdateWorldTransform();
  if (pMesh->pSections)
    for (uint32_t k = 0; k < pMesh->pSections->GetSectionCount(); ++k) {
      auto s = std::make_unique<CMeshSection>();
      s->Init(this, false, int32_t(k));
      vSectionObjects.push_back(std::move(s));
    }
  if (pPatchState && pMesh->pPatch)
    for (size_t n = 0; n < pMesh->pPatch->vPatches.size(); ++n) {
      auto s = std::make_unique<CMeshSection>();
      s->Init(this, true, int32_t(n));
      vPatchObjects.push_back(std::move(s));
    }
  if (database) {
    // The database receives bare pointers; the instance's lists remain the owners and must outlast
    // their use there.
    for (auto& s : vSectionObjects) database->InsertAtDepth(s.get(), 5, true);
    for (auto& s : vPatchObjects) database->InsertAtDepth(s.get(), 5, true);
  }
  for (MeshChildEntry& c : vChildInstances)
    if (c.pInstance && c.pInstance->pMesh && !(c.pInstance->pMesh->uFlags & meshflag::kLod))
      c.pInstance->CreateSectionObjects(database);
}

CMeshSection* CMeshInstance::FindSectionObject(uint32_t face) const {
  if (!pMesh || !pMesh->pSections || vSectionObjects.empty()) return nullptr;
  const std::vector<uint32_t>& start = pMesh->pSections->vStartFaces;
  // The extra end entry is not a section, hence the minus one. With starts 0, 4, 9, 12, face 5 is
  // found at once in section 1, while face 12 moves lo up to 3 and gives null.
  size_t lo = 0, hi = std::min(vSectionObjects.size(), start.size() - 1);
  while (lo < hi) {
    size_t mid = (lo + hi) / 2;
    if (face < start[mid])
      hi = mid;
    else if (face >= start[mid + 1])
      lo = mid + 1;
    else
      return vSectionObjects[mid].get();
  }
  return nullptr;
}
