/*
 * Puts boxes into a small world, updates the aim tracker with a fixed camera and checks which
 * object it picks, how it follows that object and when it lets go. A test drives it through the
 * cursor fields of a subclass and a static avatar pointer, passes a time step to Update, then
 * reads the tracker's fields. The session manager factory is registered globally, so the fixture
 * swaps it before building the world and puts the stub back afterwards.
 */
#include <gtest/gtest.h>

#include <memory>

#include "core/math/CameraView.h"
#include "objects/ai/AimTracker.h"
#include "spatial/octree/ObjectFlags.h"
#include "spatial/octree/Octree.h"
#include "support/WorldTestObjects.h"
#include "world/interfaces/DamageInfo.h"

namespace {

// Object 1 with a local avatar the test chooses.
class CAvatarSession : public CStubSessionManager {
public:
  CGameObject* GetLocalPlayerAvatar() const override { return pAvatar; }
  // Static because the factory creates the session object and the test never holds it; TearDown
  // clears the pointer so that no avatar leaks into the next test.
  static inline CGameObject* pAvatar = nullptr;
};

class CThing : public CGameObject, public CBoundedObject, public CDamageInfo {
public:
  CThing(const TVector3& at, float half) : CGameObject(-1, GameObjectFlags::Networked) {
    box.SetAroundPoint(at, half);
    uObjectFlags = ObjectFlags::Targetable;
  }
};

class CCursorTracker : public CAimTargetTracker {
public:
  using CAimTargetTracker::CAimTargetTracker;
  void GetCursor(float& x, float& y) override {
    x = fX;
    y = fY;
  }
  float fX = 0.0f, fY = 0.0f;
};

class AimTracker : public ::testing::Test {
protected:
  void SetUp() override {
    RegisterObjectType(CGameWorld::kSessionManagerType, []() -> CGameObject* { return new CAvatarSession; });
    world = std::make_unique<CProbeWorld>(log);
    world->SetNetworkMode(NetworkMode::Local);
    world->GetOctree()->Rebuild(TAabb{{-128, -128, -128}, {128, 128, 128}});
    view.view.SetIdentity();  // at the origin looking along +x
    // At 90 degrees the half-width of the view equals the distance, since tan 45 is 1. At distance
    // 20 the right edge lies at y = -20, so a cursor x of 0.5 meets y = -10.
    view.SetFov(3.14159265f / 2.0f);
    tracker = std::make_unique<CCursorTracker>(world.get());
    tracker->box.SetAroundPoint({0, 0, 0}, 0.1f);
    world->GetOctree()->Insert(tracker.get());
  }
  void TearDown() override {
    // The octree holds the tracker by raw pointer, and members are destroyed in reverse order, so
    // the tracker would die before the world. It has to leave the tree first.
    world->GetOctree()->Remove(tracker.get());
    CAvatarSession::pAvatar = nullptr;
    RegisterObjectType(CGameWorld::kSessionManagerType, []() -> CGameObject* { return new CStubSessionManager; });
  }
  CThing* Add(const TVector3& at, float half = 1.0f) {
    auto* t = new CThing(at, half);
    world->AddObject(t, -1);
    return t;
  }

  CWorldLog log;
  std::unique_ptr<CProbeWorld> world;
  CameraView view;
  std::unique_ptr<CCursorTracker> tracker;
};

TEST_F(AimTracker, PicksUnderTheCursorPastTheOwnAvatar) {
  CThing* avatar = Add({5, 0, 0});
  CAvatarSession::pAvatar = avatar;
  tracker->Update(0.5f, view);
  EXPECT_EQ(tracker->iTargetId, 0) << "the own avatar is never the target";

  CThing* behind = Add({30, 0, 0});
  tracker->Update(0.5f, view);
  EXPECT_EQ(tracker->iTargetId, behind->GetObjectId()) << "the object behind the avatar";
  EXPECT_EQ(tracker->pTargetObject, behind);
  EXPECT_EQ(tracker->box.min.x, behind->box.min.x) << "the tracker sits on its target";

  CThing* right = Add({20, -10, 0});
  tracker->fX = 0.5f;  // half-way to the right edge at 90 degrees: direction (1, -0.5, 0)
  tracker->Update(0.5f, view);
  EXPECT_EQ(tracker->iTargetId, right->GetObjectId());
  EXPECT_EQ(tracker->iPreviousTargetId, behind->GetObjectId());
}

TEST_F(AimTracker, ForgetsADestroyedTargetAtTheNextRefresh) {
  CThing* thing = Add({20, 0, 0});
  thing->fDamage = 25.0f;
  tracker->Update(0.5f, view);
  ASSERT_EQ(tracker->iTargetId, thing->GetObjectId());
  tracker->Update(0.1f, view);
  EXPECT_FLOAT_EQ(tracker->fDamageFraction, 0.25f);
  // Set by hand so that the check below shows the lock being cleared, not merely never set.
  tracker->bTargetLock = true;
  world->DestroyObject(thing->GetObjectId());
  tracker->Update(0.1f, view);
  EXPECT_EQ(tracker->iTargetId, 0);
  EXPECT_EQ(tracker->pTargetObject, nullptr);
  EXPECT_FALSE(tracker->bTargetLock) << "the lock goes with the target";
}

TEST_F(AimTracker, KeepsTheTargetForFourSecondsOverEmptySpace) {
  CThing* thing = Add({20, 0, 0});
  tracker->Update(0.5f, view);
  ASSERT_EQ(tracker->iTargetId, thing->GetObjectId());
  tracker->fY = -0.9f;  // looking well above it
  // Eight steps of 0.5 add up to exactly 4.0 in binary floating point, so the boundary is tested
  // without rounding. The ninth step makes 4.5 and drops the target.
  for (int i = 0; i < 8; ++i) tracker->Update(0.5f, view);
  EXPECT_EQ(tracker->iTargetId, thing->GetObjectId()) << "4.0 s is not yet more than 4.0 s";
  tracker->Update(0.5f, view);
  EXPECT_EQ(tracker->iTargetId, 0);

  CAimTargetTracker idle;
  idle.Update(1.0f, view);
  EXPECT_EQ(idle.iTargetId, 0) << "without a world it does nothing";
  EXPECT_EQ(idle.fPickTimer, 0.0f);
}

}  // namespace
