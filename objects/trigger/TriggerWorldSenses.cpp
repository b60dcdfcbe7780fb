/*
 * Answers trigger questions from the game world. Each function fetches the world again when
 * called, so it follows a change of world and answers false or 0 without one. The current table is
 * copied, four entries are replaced and it is stored back, so entries already set by other modules
 * survive.
 */
#include "objects/trigger/TriggerWorldSenses.h"

#include "objects/trigger/TriggerSenses.h"
#include "spatial/octree/BoundedObject.h"
#include "spatial/octree/Octree.h"
#include "spatial/sweep/SweptQueries.h"
#include "world/GameWorld.h"
#include "world/SessionService.h"
#include "world/camera/GenericCam.h"

void FillWorldTriggerSenses() {
  TriggerSenses s = GetTriggerSenses();
  s.pfnGetCameraPosition = [](TVector3& out) {
    CGameWorld* w = GetGameWorld();
    CGenericCam* cam = w ? w->GetCurrentCamera() : nullptr;
    if (!cam) return false;
    out = cam->view.view.origin;
    return true;
  };
  s.pfnGetLocalAvatarBox = [](TAabb& out) {
    CGameWorld* w = GetGameWorld();
    CSessionService* session = w ? w->GetSessionManager() : nullptr;
    CGameObject* avatar = session ? session->GetLocalPlayerAvatar() : nullptr;
    // The cast gives null both for a missing avatar and for one without a box, so one test covers
    // both.
    auto* bounded = dynamic_cast<CBoundedObject*>(avatar);
    if (!bounded) return false;
    out = bounded->box;
    return true;
  };
  // The marker's sphere against each moving object's own shape, not its
  // box: a beam of zero length through the nearest-hit query.
  s.pfnIsRigidObjectInSphere = [](const TVector3& centre, float radius) {
    CGameWorld* w = GetGameWorld();
    COctree* octree = w ? w->GetOctree() : nullptr;
    if (!octree) return false;
    BeamInfo probe(centre, centre, radius);
    return octree->IntersectNearest(probe, nullptr, ObjectFlags::RigidDynamic);
  };
  s.pfnGetTimeStep = [] {
    CGameWorld* w = GetGameWorld();
    // A step of 0 leaves the units-destroyed timer where it stands.
    return w ? w->fStep : 0.0f;
  };
  SetTriggerSenses(s);
}
