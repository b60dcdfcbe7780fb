#include "objects/trigger/TriggerWorldSenses.h"

#include <vector>

#include "objects/trigger/TriggerSenses.h"
#include "spatial/octree/BoundedObject.h"
#include "spatial/octree/Octree.h"
#include "world/GameWorld.h"
#include "world/SessionService.h"
#include "world/camera/GenericCam.h"

namespace {

float Clamp(float v, float lo, float hi) { return v < lo ? lo : (v > hi ? hi : v); }

// The sphere touches the object's box.
bool Touches(const TAabb& b, const TVector3& c, float r) {
  float dx = c.x - Clamp(c.x, b.min.x, b.max.x);
  float dy = c.y - Clamp(c.y, b.min.y, b.max.y);
  float dz = c.z - Clamp(c.z, b.min.z, b.max.z);
  return dx * dx + dy * dy + dz * dz <= r * r;
}

}  // namespace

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
    auto* bounded = dynamic_cast<CBoundedObject*>(avatar);
    if (!bounded) return false;
    out = bounded->box;
    return true;
  };
  s.pfnIsRigidObjectInSphere = [](const TVector3& centre, float radius) {
    CGameWorld* w = GetGameWorld();
    COctree* octree = w ? w->GetOctree() : nullptr;
    if (!octree) return false;
    static std::vector<CBoundedObject*> found;
    found.clear();
    TAabb query{{centre.x - radius, centre.y - radius, centre.z - radius},
                {centre.x + radius, centre.y + radius, centre.z + radius}};
    octree->QueryBox(query, &found, ObjectFlags::RigidDynamic, 0);
    for (CBoundedObject* o : found)
      if (Touches(o->box, centre, radius)) return true;
    return false;
  };
  s.pfnGetTimeStep = [] {
    CGameWorld* w = GetGameWorld();
    return w ? w->fStep : 0.0f;
  };
  SetTriggerSenses(s);
}
