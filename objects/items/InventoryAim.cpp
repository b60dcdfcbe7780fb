// Timers and aiming: target acquisition for auto-targeting items and the
// mouse aim of the local player.
#include <algorithm>
#include <vector>

#include "core/input/InputMan.h"
#include "core/math/CameraView.h"
#include "objects/items/Inventory.h"
#include "objects/items/Item.h"
#include "spatial/octree/Intersection.h"
#include "spatial/octree/Octree.h"
#include "world/GameObject.h"
#include "world/GameWorld.h"

namespace {
constexpr float kRayStep = 0.5f;

// Clears one of the owner's octree flags for the span of a query, so the
// owner does not find itself, and puts it back as it was.
class CFlagHidden {
public:
  // An owner that is null or not a CBoundedObject leaves pBounded null, and both ends then do
  // nothing.
  CFlagHidden(CGameObject* owner, uint32_t flag) : pBounded(dynamic_cast<CBoundedObject*>(owner)), uFlag(flag) {
    if (pBounded) {
      bHad = (pBounded->uObjectFlags & flag) != 0;
      pBounded->uObjectFlags &= ~flag;
    }
  }
  ~CFlagHidden() {
    // The flag returns only if it was set before; otherwise a query would switch it on for an
    // owner that never had it.
    if (pBounded && bHad) pBounded->uObjectFlags |= uFlag;
  }
  CFlagHidden(const CFlagHidden&) = delete;
  CFlagHidden& operator=(const CFlagHidden&) = delete;

private:
  CBoundedObject* pBounded;
  uint32_t uFlag;
  bool bHad = false;
};
}  // namespace

// The two countdowns stop at zero while the two elapsed times keep growing. Target acquisition
// runs only for the local player's avatar with an auto-targeting item selected.
void CInventory::Update(float seconds) {
  fCoolDownTimer = std::max(fCoolDownTimer - seconds, 0.0f);
  fReloadTimer = std::max(fReloadTimer - seconds, 0.0f);
  fSinceLastUse += seconds;
  fSinceReload += seconds;
  const CItem* item = GetSelectedItem();
  if (item && item->bAutoTarget && pOwner && pOwner->IsLocalPlayerAvatar()) AcquireTarget(seconds);
}

// On a miss hitPoint and hitId stay untouched, which lets UpdateMouseAim set its fallback before
// the call. The hit parameter is a fraction of the segment: 0.25 on a 500-unit ray lies 125 units
// along it. A hit that is no CGameObject gives id -1.
bool CInventory::CastAimRay(COctree* octree, const TVector3& from, const TVector3& to, uint32_t include, bool nearest,
                            TVector3& hitPoint, int32_t& hitId) const {
  if (!octree) return false;
  RayInfo ray(from, to);
  CBoundedObject* hit = nullptr;
  if (!octree->IntersectRay(ray, &hit, include, nearest, kRayStep, 0) || !hit) return false;
  const float t = std::clamp(ray.hit.t, 0.0f, 1.0f);
  hitPoint = from + (to - from) * t;
  auto* object = dynamic_cast<CGameObject*>(hit);
  hitId = object ? object->GetObjectId() : -1;
  return true;
}

// Works in three steps: a timed search for a new target, tracking of the current one on each call,
// and a short forward ray when there is none. The timer grows before the early returns, so the
// search may run at once when a mount becomes available.
void CInventory::AcquireTarget(float seconds) {
  fRetargetTimer += seconds;
  const CItem* item = GetSelectedItem();
  if (!GetOwnerInstance() || !item) return;
  const int mount = vRecords[static_cast<size_t>(iSelected)].iMountPoint;
  TTransform m;
  if (mount < 0 || !GetMountTransform(mount, m)) return;
  const TVector3 o = m.origin, r0 = m.rot.rows[0], r1 = m.rot.rows[1], r2 = m.rot.rows[2];
  CGameWorld* w = GetGameWorld();
  COctree* octree = w ? w->GetOctree() : nullptr;

  if (fRetargetTimer > kRetargetInterval && octree) {
    fRetargetTimer = 0.0f;
    const float range = item->fTargetRange;
    // The box encloses the mount's origin and a cross at full range. With range 100 and cone width
    // 0.5 the cross reaches 50 units to each side. The box is wider than the cone, so the cosine
    // test below does the real narrowing.
    const TVector3 c = o + range * r0;
    const float h = range * item->fConeWidth;
    TAabb box;
    box.SetFromPoints(o, c);
    box.AddPoint(c + h * r1).AddPoint(c - h * r1).AddPoint(c + h * r2).AddPoint(c - h * r2);
    static std::vector<CBoundedObject*> candidates;  // reused by every search
    {
      CFlagHidden hidden(pOwner, ObjectFlags::Targetable);
      candidates.clear();
      octree->QueryBox(box, &candidates, ObjectFlags::Targetable, 0);
    }
    float bestK = -1.0f;
    CBoundedObject* best = nullptr;
    for (CBoundedObject* candidate : candidates) {
      const TVector3 p = candidate->box.GetCentre();
      const TVector3 d = p - o;
      const float length = ApproxVectorLength(d);
      if (!(length > 0.0f)) continue;
      const float k = Dot(d, r0) / length;
      // The candidate nearest the aim axis wins: with a limit of 0.95, cosines of 0.97 and 0.99
      // both qualify and 0.99 is taken. The sight ray is cast only for a would-be winner, and
      // bestK rises only after it, so a hidden candidate cannot shut out a visible one.
      if (!(k > bestK && k > item->fAcquireCosine)) continue;
      RayInfo ray(o, p);
      if (octree->IntersectRay(ray, nullptr, ObjectFlags::StaticOccluder, false, kRayStep, 0)) continue;
      bestK = k;
      best = candidate;
    }
    // A search that finds nothing keeps the old target; the tracking step decides whether to drop
    // it.
    if (best) {
      auto* object = dynamic_cast<CGameObject*>(best);
      iTargetId = object ? object->GetObjectId() : -1;
      vAimPoint = best->box.GetCentre();
    }
  }

  // Tracking follows the target's box centre and drops it when it is gone, outside the keep cone
  // or beyond range. The search itself tests no distance, so a fresh target in a far corner of the
  // box can be dropped here in the same call.
  if (iTargetId != -1) {
    auto* target = dynamic_cast<CBoundedObject*>(w ? w->FindObject(iTargetId) : nullptr);
    if (!target) {
      iTargetId = -1;
    } else {
      vAimPoint = target->box.GetCentre();
      TVector3 local;
      m.InverseTransformPoint(local, vAimPoint);
      const float length = ApproxVectorLength(local);
      if ((length > 0.0f && local.x / length < item->fKeepCosine) || length > item->fTargetRange) iTargetId = -1;
    }
  }

  if (iTargetId == -1) {
    const TVector3 end = o + kIdleAimReach * r0;
    int32_t ignored = -1;
    if (!CastAimRay(octree, o, end, ObjectFlags::StaticOccluder, false, vAimPoint, ignored)) vAimPoint = end;
  }
}

void CInventory::UpdateMouseAim(CControlInterface* input, const CameraView& camera, COctree* octree) {
  CItem* item = GetSelectedItem();
  // Auto-targeting items leave here with the aim untouched, as AcquireTarget sets it.
  if (item && item->bAutoTarget) return;
  bAimValid = 1;
  float x = 0.0f, y = 0.0f;
  if (auto* mouse = dynamic_cast<CInputMan*>(input)) mouse->GetNormalizedMousePosition(x, y);
  x *= camera.tanHalfFov;
  y *= camera.tanHalfFov;
  const TTransform& view = camera.view;
  // d is not normalised: its part along the view axis is 1, so distances below are measured along
  // that axis. Mouse x of 1 with a half-angle tangent of 0.5 and distance 10 gives a point 10
  // ahead and 5 to the side.
  const TVector3 d = view.rot.rows[0] - x * view.rot.rows[1] - y * view.rot.rows[2];
  if (item && item->fFixedAimDistance > 0.0f) {
    vAimPoint = view.origin + d * item->fFixedAimDistance;
    iTargetId = -1;
    return;
  }
  if (!octree) {
    vAimPoint = view.origin + d;
    iTargetId = -1;
    return;
  }
  // Stays in force to the end of the function, so neither the camera ray nor the muzzle ray finds
  // the owner.
  CFlagHidden hidden(pOwner, ObjectFlags::NoCamaraPass);
  const TVector3 end = view.origin + kMouseAimReach * d;
  vAimPoint = end;
  iTargetId = -1;
  CastAimRay(octree, view.origin, end, ObjectFlags::NoCamaraPass, true, vAimPoint, iTargetId);
  const int mount = iSelected >= 0 && static_cast<size_t>(iSelected) < vRecords.size()
                        ? vRecords[static_cast<size_t>(iSelected)].iMountPoint
                        : -1;
  TTransform m;
  // The camera and the muzzle see different obstacles. The second ray runs from the muzzle to the
  // point under the mouse, and whatever it meets first becomes the aim point and target; a miss
  // keeps the camera's result.
  if (item && GetOwnerInstance() && mount >= 0 && GetMountTransform(mount, m)) {
    const TTransform muzzle = item->GetMuzzleTransform(m);
    TVector3 hit;
    int32_t hitId = -1;
    if (CastAimRay(octree, muzzle.origin, vAimPoint, ObjectFlags::NoCamaraPass, true, hit, hitId)) {
      vAimPoint = hit;
      iTargetId = hitId;
    }
  }
}
