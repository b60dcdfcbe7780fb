/*
 * Carries the attach effects of one level attribute as a world object with a box for culling. The
 * factory collects the effects through a hook, bounds them, and only then offers the object to the
 * world.
 */
#include "objects/structure/StaticTerrainAttachment.h"

#include <algorithm>

#include "objects/structure/StructureHooks.h"
#include "spatial/octree/Octree.h"
#include "world/GameWorld.h"

CStaticTerrainAttachment::CStaticTerrainAttachment() : CGameObject(-1, GameObjectFlags::Networked) {}

CStaticTerrainAttachment::~CStaticTerrainAttachment() {
  // The box goes first: no query may reach effects being deleted.
  if ((uObjectFlags & ObjectFlags::InOctree) && GetOctree()) GetOctree()->Remove(this);
  DeleteEffects();
}

void CStaticTerrainAttachment::UpdateBounds() {
  COctree* octree = GetOctree();
  box = octree && octree->GetRoot() ? octree->GetRoot()->box : TAabb{{0, 0, 0}, {0, 0, 0}};
  bool any = false;
  for (CAttachEffect* e : GetEffects()) {
    TAabb b;
    e->GetBounds(b);
    TVector3 d{b.max.x - b.min.x, b.max.y - b.min.y, b.max.z - b.min.z};
    // Compares the squared diagonal, so an effect with a point-sized box is skipped; the negated
    // test skips NaN too.
    if (!(d.x * d.x + d.y * d.y + d.z * d.z > 0.0f)) continue;
    if (!any) {
      box = b;
    } else {
      box.min = {std::min(box.min.x, b.min.x), std::min(box.min.y, b.min.y), std::min(box.min.z, b.min.z)};
      box.max = {std::max(box.max.x, b.max.x), std::max(box.max.y, b.max.y), std::max(box.max.z, b.max.z)};
    }
    any = true;
  }
  // Without a usable box the root box stays and this flag is not added.
  if (any) uObjectFlags |= ObjectFlags::Renderable;
  uObjectFlags |= ObjectFlags::SingleNode;
}

CStaticTerrainAttachment* CreateStaticTerrainAttachment(CMeshInstance* level, int attribute) {
  CGameWorld* w = GetGameWorld();
  if (!w || !level) return nullptr;
  auto* a = new CStaticTerrainAttachment;
  // With no hook registered the effect list stays empty and the result is null.
  if (auto add = GetStructureHooks().pfnAddEffectsFromAttribute) add(*a, level, attribute);
  if (a->GetEffects().empty()) {
    delete a;
    return nullptr;
  }
  a->UpdateBounds();
  // An ID of 0 means the world refused it, so it is deleted here.
  if (w->AddObject(a, -1) == 0) {
    delete a;
    return nullptr;
  }
  return a;
}
