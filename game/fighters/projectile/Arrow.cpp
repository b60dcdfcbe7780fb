/*
 * Flies a projectile from its attacker and delivers the stored hit when the flight ends. Launch
 * copies the hit and decides whether the flight homes on a target; each Update then refreshes the
 * aim, moves the flight and rebuilds the box. Fighters are held by id and looked up each time,
 * since one may vanish while the arrow is in the air.
 */
#include "game/fighters/projectile/Arrow.h"

#include <cfloat>

#include "game/fighters/avatar/SarvokAvatar.h"
#include "game/fighters/combat/StrikeRoll.h"
#include "game/fighters/combat/FighterLookup.h"
#include "scene/instance/MeshInstance.h"
#include "scene/mesh/ShadedMesh.h"
#include "scene/render/RenderManager.h"
#include "spatial/octree/Intersection.h"
#include "spatial/octree/Octree.h"
#include "spatial/octree/ObjectFlags.h"
#include "world/GameWorld.h"

namespace {

constexpr float kBoxHalf = 0.5f;

// The flight's ray callback; context is the octree passed to flight.Fly. On false, hitPoint is
// left untouched.
bool OctreeRay(void* context, const TVector3& from, const TVector3& to, TVector3& hitPoint) {
  COctree* octree = static_cast<COctree*>(context);
  if (!octree) return false;
  RayInfo ray(from, to);
  ray.hit.t = FLT_MAX;
  CBoundedObject* hitObject = nullptr;
  if (!octree->IntersectRay(ray, &hitObject, ObjectFlags::StaticTerrain, true, 0.5f, 0)) return false;
  hitPoint = ray.hit.point;
  return true;
}

}  // namespace

CArrow::CArrow() = default;
CArrow::~CArrow() = default;

const char* CArrow::GetMeshName(int projectileType) {
  switch (projectileType) {
    case 0:
      return "data/items/Arrow/stone.MESH";
    case 2:
      return "data/items/Arrow/stone2.MESH";
    case 3:
      return "data/items/Arrow/stone3.MESH";
    default:
      // Type 1 and any unlisted number get the arrow mesh.
      return "data/items/Arrow/Arrow.mesh";
  }
}

void CArrow::Launch(const PendingHit& hit) {
  pMesh = std::make_unique<CMeshInstance>();
  if (!pMesh->InitFromMeshFile(GetMeshName(hit.iProjectileType), false, true, true, 0.05f, 0.05f, nullptr, true,
                               nullptr))
    pMesh.reset();
  // Taken after a failed load has reset pMesh, so it is null then. The arrow still flies and hits,
  // but Render draws nothing.
  pMeshInstance = pMesh.get();
  ShadedMesh* mesh = pMesh ? pMesh->GetMesh() : nullptr;
  bHasMeshBounds = mesh && mesh->uVertexCount;
  if (bHasMeshBounds) meshBounds = mesh->GetBoundingBox();
  // A copy of its own, because the landed flag and target id may change during the flight.
  pHit = std::make_unique<PendingHit>(hit);

  CSarvokAvatar* attacker = FindFighter(pHit->iAttackerId);
  if (!attacker) {
    MarkForDeletion();
    return;
  }
  CSarvokAvatar* target = FindFighter(pHit->iTargetId);
  const TTransform& from = *attacker->GetWorldTransform();
  TVector3 targetPosition;
  bool homing = pHit->bLanded && target;
  if (homing) target->GetPosition(&targetPosition);
  // A hit whose target no longer exists is turned into a miss.
  if (!homing) {
    pHit->bLanded = false;
    pHit->iTargetId = -1;
  }
  float u = DrawFraction();
  flight.Launch(from.origin, from.rot.rows[0], homing ? &targetPosition : nullptr, homing, pHit->iProjectileType, u);
  SetNetworkFlags(true, true, true, false, false, true, false);
  uObjectFlags |= ObjectFlags::GameObject | ObjectFlags::Renderable;
  RefreshBox();
}

void CArrow::Update(float dt) {
  // A stopped arrow is no longer moved or tested, so a stuck one stays where it is.
  if (!pHit || flight.IsStopped()) return;
  UpdateAim();
  Fly(dt);
  COctree* octree = GetOctree();
  // Removes an arrow that has left the octree's root box.
  if (octree && octree->GetRoot() && !box.Overlaps(octree->GetRoot()->box)) MarkForDeletion();
}

void CArrow::UpdateAim() {
  if (!pHit || !pHit->bLanded) return;
  CSarvokAvatar* target = FindFighter(pHit->iTargetId);
  // The target vanished in flight: the hit becomes a miss, and later calls return at the top.
  if (!target) {
    pHit->bLanded = false;
    pHit->iTargetId = -1;
    flight.UpdateAim(nullptr);
    return;
  }
  TVector3 p;
  target->GetPosition(&p);
  flight.UpdateAim(&p);
}

void CArrow::Fly(float dt) {
  if (flight.Fly(dt, OctreeRay, GetOctree())) DeliverHit();
  RefreshBox();
}

void CArrow::DeliverHit() {
  if (!pHit) return;
  // An arrow of type 1 also stays if its target is gone by now, even with bLanded set.
  CSarvokAvatar* target = FindFighter(pHit->iTargetId);
  if (target) target->ReceiveHit(*pHit, true);
  // A landed arrow and every stone go; a missed arrow stays stuck.
  if ((pHit->bLanded && target) || pHit->iProjectileType != 1) MarkForDeletion();
}

void CArrow::Render(CRenderManager* renderManager) {
  if (!renderManager || !pMesh) return;
  flight.UpdateDisplay();
  pMesh->SetLocalTransform(flight.displayTransform, true);
  renderManager->DrawMesh(pMesh.get());
}

void CArrow::RefreshBox() {
  if (bHasMeshBounds) {
    const TTransform& t = flight.transform;
    // The three bits of k pick min or max on each axis: k = 5 takes max x, min y and max z. All
    // eight corners are transformed, because a rotated box's extremes can come from any of them.
    for (int k = 0; k < 8; ++k) {
      const TVector3 corner((k & 1) ? meshBounds.max.x : meshBounds.min.x, (k & 2) ? meshBounds.max.y : meshBounds.min.y,
                            (k & 4) ? meshBounds.max.z : meshBounds.min.z);
      TVector3 p;
      t.TransformPoint(p, corner);
      if (k == 0)
        box = TAabb(p, p);
      else
        box.AddPoint(p);
    }
    return;
  }
  // Without a mesh (its file missing) the arrow still needs a box to leave
  // the world by.
  box.SetAroundPoint(flight.transform.origin, kBoxHalf);
}
