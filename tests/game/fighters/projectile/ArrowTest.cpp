#include <gtest/gtest.h>

#include "game/fighters/projectile/Arrow.h"
#include "support/CombatTestWorld.h"

namespace {

using combattest::CombatWorldTest;

class ArrowInWorld : public CombatWorldTest {
public:
  CArrow* Shoot(bool landed, int type) {
    PendingHit hit;
    hit.iAttackerId = shooter->GetObjectId();
    hit.iTargetId = target->GetObjectId();
    hit.bLanded = landed;
    hit.bRanged = true;
    hit.fDamage = 7.0f;
    hit.iProjectileType = type;
    auto* arrow = new CArrow();
    arrow->Launch(hit);
    world->CreateObjectLocal(arrow, -1);
    return arrow;
  }
  bool Exists(int32_t id) { return world->FindObject(id) != nullptr; }
  void SetUp() override {
    CombatWorldTest::SetUp();
    shooter = AddFighter(2, {0, 0, 0}, 0.0f, false);
    target = AddFighter(1, {8, 0, 0}, 0.0f, false);
  }
  CSarvokAvatar* shooter = nullptr;
  CSarvokAvatar* target = nullptr;
};

TEST_F(ArrowInWorld, MissedArrowSticksAndStaysAStoneGoes) {
  CArrow* arrow = Shoot(false, 1);
  EXPECT_FALSE(arrow->GetHit()->bLanded);
  EXPECT_EQ(arrow->GetHit()->iTargetId, -1);
  for (int i = 0; i < 90 && !arrow->GetFlight().IsStopped(); ++i) Step(1);
  ASSERT_TRUE(arrow->GetFlight().IsStopped());
  EXPECT_NEAR(arrow->GetFlight().transform.origin.z, 0.0f, 0.05f);
  int32_t id = arrow->GetObjectId();
  Step(30);
  EXPECT_TRUE(Exists(id));  // it stays where it stuck
  EXPECT_FLOAT_EQ(target->fDamage, 0.0f);

  int32_t stone = Shoot(false, 0)->GetObjectId();
  ASSERT_TRUE(Exists(stone));
  for (int i = 0; i < 90 && Exists(stone); ++i) Step(1);
  EXPECT_FALSE(Exists(stone));
}

TEST_F(ArrowInWorld, ShotAtAVanishedTargetFalls) {
  CArrow* arrow = Shoot(true, 1);
  ASSERT_TRUE(arrow->GetFlight().IsHoming());
  world->DestroyObject(target->GetObjectId());
  Step(1);
  EXPECT_FALSE(arrow->GetHit()->bLanded);
  EXPECT_FALSE(arrow->GetFlight().IsHoming());
}

TEST_F(ArrowInWorld, WithoutAShooterItIsRemovedAtOnce) {
  auto* arrow = new CArrow();
  PendingHit hit;
  hit.iAttackerId = 999;
  arrow->Launch(hit);
  EXPECT_TRUE(arrow->IsDead());
  delete arrow;
  EXPECT_STREQ(CArrow::GetMeshName(2), "data/items/Arrow/stone2.MESH");
  EXPECT_STREQ(CArrow::GetMeshName(1), "data/items/Arrow/Arrow.mesh");
  EXPECT_STREQ(CArrow::GetMeshName(7), "data/items/Arrow/Arrow.mesh");
}

}  // namespace
