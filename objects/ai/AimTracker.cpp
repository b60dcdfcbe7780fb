/*
 * Casts a ray from the camera through the cursor into the octree and keeps what it hits as the
 * current target. Update either picks anew on a timer or refreshes the target's damage fraction,
 * then copies the target's box and moves the tracker in the octree. The box comes from the object
 * that was hit and the ID from the game object behind it, so the two can belong to different
 * objects.
 */
#include "objects/ai/AimTracker.h"

#include <algorithm>

#include "core/input/InputMan.h"
#include "core/math/CameraView.h"
#include "physics/terrain/StaticPrimitives.h"
#include "spatial/octree/Intersection.h"
#include "spatial/octree/ObjectFlags.h"
#include "spatial/octree/Octree.h"
#include "world/GameObject.h"
#include "world/GameWorld.h"
#include "world/SessionService.h"
#include "world/interfaces/DamageInfo.h"

namespace {
constexpr float kRayStep = 0.5f;
constexpr int kMaxRejections = 16;
constexpr int kStraddleLevel = 3;

// Where the segment leaves the box, as a fraction of the segment (0 when
// it starts outside and misses).
float ExitFraction(const TVector3& s, const TVector3& d, const TAabb& box) {
  float tExit = 1e30f;
  const float start[3] = {s.x, s.y, s.z}, dir[3] = {d.x, d.y, d.z};
  const float lo[3] = {box.min.x, box.min.y, box.min.z}, hi[3] = {box.max.x, box.max.y, box.max.z};
  // The larger of the two plane crossings is the exit on that axis, and the earliest exit over the
  // axes ends the overlap. From x 0 along (10, 0, 0), a box from x 4 to 6 gives 0.4 and 0.6, so
  // the exit is 0.6. A zero direction leaves tExit untouched and returns 1, which ends the pick.
  for (int i = 0; i < 3; ++i) {
    if (dir[i] == 0.0f) continue;
    const float t1 = (lo[i] - start[i]) / dir[i], t2 = (hi[i] - start[i]) / dir[i];
    tExit = std::min(tExit, std::max(t1, t2));
  }
  return tExit < 1e29f ? std::max(tExit, 0.0f) : 1.0f;
}
}  // namespace

void CAimTargetTracker::GetCursor(float& x, float& y) {
  x = y = 0.0f;
  if (CInputMan* input = GetInputManager()) input->GetNormalizedMousePosition(x, y);
}

CGameObject* CAimTargetTracker::GameObjectOf(CBoundedObject* hit) {
  if (auto* object = dynamic_cast<CGameObject*>(hit)) return object;
  if (auto* primitive = dynamic_cast<CStaticCollisionPrimative*>(hit))
    return dynamic_cast<CGameObject*>(primitive->GetOwner());
  return nullptr;
}

void CAimTargetTracker::Update(float seconds, const CameraView& view) {
  if (!pWorld) return;
  fPickTimer += seconds;
  // The timer keeps running while the target is locked, so the first update after unlocking picks
  // at once.
  if (fPickTimer >= kPickInterval && !bTargetLock) {
    fTimeSinceHit += fPickTimer;
    fPickTimer = 0.0f;
    if (fTimeSinceHit > kForgetAfter) {
      fTimeSinceHit = 0.0f;
      iTargetId = 0;
      pTargetObject = nullptr;
    }
    PickTarget(view);
  } else {
    RefreshTarget();
  }
  // The ID lookup comes before the raw pointer is read, because a pick that hits nothing leaves
  // both as they were and the object may have left the world since.
  if (pTargetObject && pWorld->FindObject(iTargetId)) {
    box = pTargetObject->box;
    if ((uObjectFlags & ObjectFlags::InOctree) && pWorld->GetOctree()) pWorld->GetOctree()->Move(this, kStraddleLevel);
  }
}

void CAimTargetTracker::PickTarget(const CameraView& view) {
  COctree* octree = pWorld ? pWorld->GetOctree() : nullptr;
  if (!octree) return;
  float mx = 0.0f, my = 0.0f;
  GetCursor(mx, my);
  const float t = view.tanHalfFov;
  const TTransform& v = view.view;
  // The cursor offsets are scaled by the half-angle tangent and not normalised, so a ray off the
  // centre reaches further than one through it.
  const TVector3 direction = v.rot.rows[0] - (t * mx) * v.rot.rows[1] - (t * my) * v.rot.rows[2];
  const TVector3 end = v.origin + kPickDistance * direction;
  CSessionService* session = pWorld->GetSessionManager();
  CGameObject* avatar = session ? session->GetLocalPlayerAvatar() : nullptr;

  TVector3 start = v.origin;
  for (int i = 0; i <= kMaxRejections; ++i) {
    RayInfo ray(start, end);
    CBoundedObject* hit = nullptr;
    if (!octree->IntersectRay(ray, &hit, ObjectFlags::Targetable, false, kRayStep, 0) || !hit) return;
    CGameObject* object = GameObjectOf(hit);
    if (object && object != avatar) {
      iPreviousTargetId = iTargetId;
      pTargetObject = hit;
      fTimeSinceHit = 0.0f;
      iTargetId = object->GetObjectId();
      return;
    }
    // Walk on from beyond the rejected object so that it cannot be hit
    // again.
    const TVector3 d = end - start;
    const float exit = ExitFraction(start, d, hit->box);
    if (exit >= 1.0f) return;
    // The small extra fraction puts the new start just past the box's far side. Both fractions are
    // of the remaining segment, which shrinks with each rejection.
    start = start + d * (exit + 1e-4f);
  }
}

void CAimTargetTracker::RefreshTarget() {
  CGameObject* object = pWorld ? pWorld->FindObject(iTargetId) : nullptr;
  if (!object) {
    iTargetId = 0;
    pTargetObject = nullptr;
    bTargetLock = false;
    return;
  }
  if (auto* damage = dynamic_cast<CDamageInfo*>(object))
    fDamageFraction = damage->fMaxDamage > 0.0f ? damage->fDamage / damage->fMaxDamage : 0.0f;
}
