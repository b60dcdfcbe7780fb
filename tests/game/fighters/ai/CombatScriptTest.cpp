#include <gtest/gtest.h>

#include <vector>

#include "support/CombatTestWorld.h"

namespace {

using combattest::CombatWorldTest;

// A navigation script that only remembers its goals (and may find no way).
class CRecordingNav : public CZubNavScript {
public:
  static std::vector<TVector3>* pGoals;
  static bool bNoPath;
  void MoveTo(const TVector3& goal) override {
    if (pGoals) pGoals->push_back(goal);
  }
  bool Update(float) override { return true; }
  bool HasNoPath() const override { return bNoPath; }
};
std::vector<TVector3>* CRecordingNav::pGoals = nullptr;
bool CRecordingNav::bNoPath = false;

class CombatScript : public CombatWorldTest {
public:
  void SetUp() override {
    CombatWorldTest::SetUp();
    CRecordingNav::pGoals = &goals;
    MovementScriptFactory f;
    f.pfnMakeNav = []() -> CZubNavScript* { return new CRecordingNav(); };
    SetMovementScriptFactory(f);
  }
  void TearDown() override {
    SetMovementScriptFactory(MovementScriptFactory());
    CRecordingNav::pGoals = nullptr;
    CRecordingNav::bNoPath = false;
    CombatWorldTest::TearDown();
  }
  // One tick as the control AI runs it while fighting.
  void Tick(CSarvokAvatar* f) {
    CZubControlAI* ai = AI(f);
    ai->target.Refresh();
    ai->GetCombat().UpdateEngagement(kDt);
    ai->GetCombat().Update(kDt);
  }
  void Engage(CSarvokAvatar* f, CSarvokAvatar* target) {
    CZubControlAI* ai = AI(f);
    ai->SetAttackTarget(target->GetObjectId());
    ai->target.Refresh();
    ai->GetCombat().Attach(f, -1);
    ai->iMode = CZubControlAI::kFighting;
  }
  std::vector<TVector3> goals;
};

TEST_F(CombatScript, ComputerFighterChasesFirstAndStrikesOnlyFromEngaged) {
  CSarvokAvatar* a = AddFighter(2, {0, 0, 0}, 0.0f);
  CSarvokAvatar* b = AddFighter(1, {1.2f, 0, 0}, 3.14159265f);
  Engage(a, b);
  CZubAggressiveAI& c = AI(a)->GetCombat();
  Tick(a);
  EXPECT_EQ(c.iEngagementState, 2);  // even in reach: chase first
  EXPECT_TRUE(c.bMoving);
  EXPECT_TRUE(c.GetPendingHits().empty());
  Tick(a);
  EXPECT_EQ(c.iEngagementState, 1);  // reach held while chasing
  EXPECT_TRUE(c.GetPendingHits().empty());
  Tick(a);
  EXPECT_EQ(c.GetPendingHits().size(), 1u);
  // Out of reach it decides again.
  b->transform.origin.x = 6.0f;
  Tick(a);
  EXPECT_EQ(c.iEngagementState, 0);
}

TEST_F(CombatScript, Team1WithoutACommandStandsAndHoldsWhenTheTargetLeaves) {
  CSarvokAvatar* a = AddFighter(1, {0, 0, 0}, 0.0f);
  CSarvokAvatar* b = AddFighter(2, {1.2f, 0, 0}, 3.14159265f);
  a->iCurrentCommand = -1;
  Engage(a, b);
  CZubAggressiveAI& c = AI(a)->GetCombat();
  Tick(a);
  EXPECT_EQ(c.iEngagementState, 1);
  EXPECT_FALSE(c.bMayAttack);
  Tick(a);
  EXPECT_TRUE(c.GetPendingHits().empty());  // no command, no strike
  goals.clear();
  b->transform.origin.x = 6.0f;
  Tick(a);
  EXPECT_EQ(AI(a)->iMode, CZubControlAI::kMoving);
  EXPECT_EQ(AI(a)->GetSearch().GetMode(), 0);
  ASSERT_FALSE(goals.empty());
  EXPECT_FLOAT_EQ(goals.back().x, a->transform.origin.x);  // holds its own spot
  EXPECT_EQ(c.iEngagementState, 1);
}

// The player's order ends when the grid has no way to its target: the
// fighter holds where it is, ready for another order, instead of standing
// engaged for ever. A computer fighter's team AI chooses for itself.
TEST_F(CombatScript, AnOrderWithNoPathToItsTargetEnds) {
  CSarvokAvatar* a = AddFighter(1, {0, 0, 0}, 0.0f);
  CSarvokAvatar* b = AddFighter(2, {10, 0, 0}, 3.14159265f, false);
  CSarvokAvatar* foe = AddFighter(2, {0, 6, 0}, 0.0f);
  Engage(a, b);
  Engage(foe, a);
  Tick(a);
  Tick(foe);
  ASSERT_EQ(AI(a)->GetCombat().iEngagementState, 2);
  CRecordingNav::bNoPath = true;
  goals.clear();
  Tick(a);
  Tick(foe);
  EXPECT_EQ(a->GetCurrentCommand(), -1);
  EXPECT_EQ(AI(a)->iMode, CZubControlAI::kMoving);
  EXPECT_EQ(AI(a)->GetSearch().GetMode(), 0);
  ASSERT_FALSE(goals.empty());
  EXPECT_EQ(foe->GetCurrentCommand(), 0);
  EXPECT_EQ(AI(foe)->iMode, CZubControlAI::kFighting);
}

TEST_F(CombatScript, ChaseReplansOncePerSecondUnlessTheTargetJumpsAway) {
  CSarvokAvatar* a = AddFighter(2, {0, 0, 0}, 0.0f);
  CSarvokAvatar* b = AddFighter(1, {10, 0, 0}, 0.0f);
  Engage(a, b);
  CZubAggressiveAI& c = AI(a)->GetCombat();
  Tick(a);  // decide: goal at the target
  ASSERT_EQ(c.iEngagementState, 2);
  goals.clear();
  for (int i = 0; i < 29; ++i) {
    b->transform.origin.y += 0.05f;
    Tick(a);
  }
  size_t within = goals.size();
  EXPECT_LE(within, 1u);
  for (int i = 0; i < 3; ++i) Tick(a);
  EXPECT_EQ(goals.size(), within + 1);  // the second has passed
  b->transform.origin.y += 4.0f;  // more than sqrt(10) from the last goal
  Tick(a);
  EXPECT_EQ(goals.size(), within + 2);
}

TEST_F(CombatScript, AttackTimerRunsAtTheFightersRate) {
  CSarvokAvatar* a = AddFighter(2, {0, 0, 0}, 0.0f);
  CZubAggressiveAI& c = AI(a)->GetCombat();
  c.fAttackTimer = 1.0f;
  a->fAttackRateFactor[1] = 0.5f;
  c.Update(0.2f);
  EXPECT_NEAR(c.fAttackTimer, 0.9f, 1e-6);
}

}  // namespace
