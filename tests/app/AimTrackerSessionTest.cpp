#include <gtest/gtest.h>

#include <memory>

#include "app/AimTrackerSession.h"
#include "session/SessionManager.h"
#include "session/SessionTypes.h"
#include "spatial/octree/ObjectFlags.h"
#include "spatial/octree/Octree.h"
#include "support/WorldTestObjects.h"

// Each session manager makes its tracker and steps it while the session
// runs; it joins the octree at its first step and leaves it with the
// session manager.
TEST(AimTrackerSession, TheSessionOwnsAndStepsItsTracker) {
  RegisterSessionObjectTypes();
  InstallSessionAimTracker();
  CWorldLog log;
  {
    CProbeWorld world(log);
    world.SetNetworkMode(NetworkMode::Local);
    world.GetOctree()->CreateRoot(TAabb{{-10, -10, -10}, {10, 10, 10}});
    CSessionManager* sm = GetSessionManager(&world);
    ASSERT_NE(sm, nullptr);
    CSessionTracker* tracker = sm->GetTracker();
    ASSERT_NE(tracker, nullptr);
    std::vector<CBoundedObject*> all;
    world.GetOctree()->QueryAll(&all, 0);
    const size_t before = all.size();
    sm->Update(0.1f);  // not running: no step
    all.clear();
    world.GetOctree()->QueryAll(&all, 0);
    EXPECT_EQ(all.size(), before);
    SessionSettings s;
    s.iTeamCount = 2;
    sm->StartSession(s);
    sm->EnterRunning();
    sm->Update(0.1f);
    all.clear();
    world.GetOctree()->QueryAll(&all, 0);
    EXPECT_EQ(all.size(), before + 1);
    // A new session manager (the world's reset) makes its own.
    world.Reset();
    ASSERT_NE(GetSessionManager(&world), nullptr);
    EXPECT_NE(GetSessionManager(&world)->GetTracker(), nullptr);
  }
  CSessionManager::SetTrackerFactory(nullptr);
  RegisterObjectType(CGameWorld::kSessionManagerType, []() -> CGameObject* { return new CStubSessionManager; });
}
