/*
 * Lets the collision layer create, move, measure, ray-test and draw mesh instances through plain
 * function pointers, by filling its hook table with small adapters. An instance made by the create
 * hook belongs to the caller, who hands it back to the delete hook.
 */
#include "scene/instance/MeshInstanceCollision.h"

#include <cstring>

#include "scene/instance/MeshInstance.h"
#include "scene/render/RenderManager.h"
#include "spatial/collision/CollisionHooks.h"
#include "spatial/octree/Intersection.h"

namespace {
CMeshInstance* NewInstance(ShadedMesh* mesh, const TTransform& at, float first, float second, uint32_t flag) {
  auto* inst = new CMeshInstance();
  TMatrix4 m;
  at.ToMatrix4(m);
  // The two timing values are the relight interval's large and small ends;
  // the flag asks for one light selection for the whole instance.
  if (!inst->InitFromMesh(mesh, false, flag != 0, true, first, second, &m, true, nullptr)) {
    // Initialisation failed, so the new instance is freed here and the caller gets null.
    delete inst;
    return nullptr;
  }
  return inst;
}

void CollectSpheres(const ShadedMesh* mesh, std::vector<CollisionSphere>& out) {
  if (!mesh) return;
  for (const MeshAttribute& a : mesh->vAttributes) {
    if (a.iType != meshattr::kCollisionSphere || a.vData.size() < 4) continue;
    // The radius is kept as float bits in the first data word, so it is copied bitwise; a numeric
    // conversion would give a huge wrong value. The centre is the attribute's own origin, without
    // any world transform.
    uint32_t w = a.GetDataWord(0);
    float r;
    std::memcpy(&r, &w, 4);
    out.push_back({a.transform.origin, r});
  }
}
}  // namespace

void RegisterMeshInstanceCollisionHooks() {
  CollisionHooks& h = GetCollisionHooks();
  h.pfnCreateInstance = NewInstance;
  h.pfnDeleteInstance = [](CMeshInstance* i) { delete i; };
  h.pfnGetTimingValues = [](const CMeshInstance* i, float& first, float& second) {
    first = i->fRelightLarge;
    second = i->fRelightSmall;
  };
  h.pfnSetLocalTransform = [](CMeshInstance* i, const TTransform& at) { i->SetLocalTransform(at, true); };
  h.pfnGetWorldRadius = [](const CMeshInstance* i) {
    auto* m = const_cast<CMeshInstance*>(i);
    return m->pMesh ? m->pMesh->fRadius * m->GetWorldScale() : 0.0f;
  };
  h.pfnIntersectRay = [](CMeshInstance* i, GenericIntersection* q) {
    // The kind is checked first because the downcast to RayInfo below is only valid for a segment
    // query.
    if (!i || q->uKind != IntersectionKind::Segment) return false;
    CMeshInstance* skip = GetRaySkipInstance();
    // An instance is also passed over when the skipped one is its representative.
    if (skip && (i == skip || i->GetRepresentative() == skip)) return false;
    return i->IntersectRay(*static_cast<RayInfo*>(q), nullptr, nullptr);
  };
  h.pfnCollectCollisionSpheres = CollectSpheres;
  h.pfnDrawInstance = [](CRenderManager* rm, CMeshInstance* i) { rm->DrawMesh(i); };
  h.pfnGetSceneCount = [](CRenderManager* rm) { return static_cast<int32_t>(rm->uSceneCount); };
  h.pfnDrawLine = [](CRenderManager* rm, const TVector3& a, const TVector3& b, uint32_t argb) {
    rm->DrawLine(a, b, TColor(argb));
  };
}
