/*
 * Keeps one aim tracker in its world's octree and updates it with the camera view on each call.
 */
#include "app/AimTrackerSession.h"

#include "objects/ai/AimTracker.h"
#include "session/SessionManager.h"
#include "spatial/octree/ObjectFlags.h"
#include "spatial/octree/Octree.h"
#include "world/GameWorld.h"

namespace {

class CSessionAimTracker : public CSessionTracker {
public:
  // The tracker dies with this object, so it is taken out first; otherwise the octree would keep a
  // dangling pointer.
  ~CSessionAimTracker() override {
    CGameWorld* w = tracker.pWorld;
    if (w && w->GetOctree() && (tracker.uObjectFlags & ObjectFlags::InOctree)) w->GetOctree()->Remove(&tracker);
  }
  void Update(float seconds, const CameraView& view) override {
    if (!tracker.pWorld) tracker.pWorld = GetGameWorld();
    CGameWorld* w = tracker.pWorld;
    if (!w) return;
    // In the octree from the first running step: the level's octree is
    // made after the session manager.
    COctree* octree = w->GetOctree();
    // The flag prevents a second insert. While the octree has no root, the next update tries
    // again.
    if (octree && octree->GetRoot() && !(tracker.uObjectFlags & ObjectFlags::InOctree)) octree->Insert(&tracker);
    tracker.Update(seconds, view);
  }
  CAimTargetTracker tracker;
};

}  // namespace

CSessionTracker* MakeSessionAimTracker() { return new CSessionAimTracker; }

void InstallSessionAimTracker() { CSessionManager::SetTrackerFactory(MakeSessionAimTracker); }
