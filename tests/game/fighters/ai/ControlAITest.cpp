#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/fighters/body/FighterWorldLink.h"
#include "support/CombatTestWorld.h"

namespace {

using combattest::CombatWorldTest;

class PreFightLink : public CFighterWorldLink {
public:
  bool IsPreFight(CGameWorld*) override { return bPreFight; }
  bool bPreFight = true;
};

class ControlAI : public CombatWorldTest {
public:
  void TearDown() override {
    SetFighterWorldLink(nullptr);
    CombatWorldTest::TearDown();
  }
};

TEST_F(ControlAI, WaitsForTheFightAndTwoTicksBeforeEngaging) {
  PreFightLink preFight;
  SetFighterWorldLink(&preFight);
  CSarvokAvatar* a = AddFighter(2, {0, 0, 0}, 0.0f);
  CSarvokAvatar* b = AddFighter(1, {5, 0, 0}, 3.14159265f);
  CZubControlAI* ai = AI(a);
  ai->SetAttackTarget(b->GetObjectId());
  for (int i = 0; i < 5; ++i) ai->Update(kDt);
  EXPECT_EQ(ai->iMode, CZubControlAI::kMoving);
  EXPECT_EQ(ai->iStartDelay, 2);
  preFight.bPreFight = false;
  ai->Update(kDt);
  ai->Update(kDt);
  EXPECT_EQ(ai->iMode, CZubControlAI::kMoving);
  EXPECT_EQ(ai->target.fAge, -1.0f);  // not refreshed yet
  ai->Update(kDt);
  // A computer team's fighter engages as soon as the target is valid.
  EXPECT_EQ(ai->iMode, CZubControlAI::kFighting);
}

TEST_F(ControlAI, Team1EngagesOnlyWithinReach) {
  CSarvokAvatar* a = AddFighter(1, {0, 0, 0}, 0.0f);
  CSarvokAvatar* b = AddFighter(2, {5, 0, 0}, 3.14159265f);
  CZubControlAI* ai = AI(a);
  ai->iStartDelay = 0;
  ai->SetAttackTarget(b->GetObjectId());
  ai->Update(kDt);
  EXPECT_EQ(ai->iMode, CZubControlAI::kMoving);
  b->transform.origin = TVector3(1.5f, 0, b->transform.origin.z);
  ai->Update(kDt);
  EXPECT_EQ(ai->iMode, CZubControlAI::kFighting);
}

TEST_F(ControlAI, OrderingADifferentTargetClearsTheQueue) {
  CSarvokAvatar* a = AddFighter(2, {0, 0, 0}, 0.0f);
  CSarvokAvatar* b = AddFighter(1, {5, 0, 0}, 0.0f);
  CSarvokAvatar* c = AddFighter(1, {-5, 0, 0}, 0.0f);
  CZubControlAI* ai = AI(a);
  ai->SetAttackTarget(b->GetObjectId());
  a->QueueCommand(0);
  ai->SetAttackTarget(b->GetObjectId());
  EXPECT_EQ(a->lCommandQueue.size(), 1u);
  ai->SetAttackTarget(c->GetObjectId());
  EXPECT_TRUE(a->lCommandQueue.empty());
  a->QueueCommand(0);
  ai->SetAttackTarget(-1);
  EXPECT_TRUE(a->lCommandQueue.empty());
}

TEST_F(ControlAI, MoveOrderWalksPastTheTargetAndADeadTargetIsDropped) {
  CSarvokAvatar* a = AddFighter(2, {0, 0, 0}, 0.0f);
  CSarvokAvatar* b = AddFighter(1, {3, 0, 0}, 0.0f);
  CZubControlAI* ai = AI(a);
  ai->iStartDelay = 0;
  ai->GiveMoveOrder(false);
  ai->SetAttackTarget(b->GetObjectId());
  ai->Update(kDt);
  EXPECT_EQ(ai->iMode, CZubControlAI::kMoving);  // the order stands
  ai->GetSearch().SetOrdered(false);
  ai->Update(kDt);
  EXPECT_EQ(ai->iMode, CZubControlAI::kFighting);
  b->ApplyDamage(b->fMaxDamage);
  ai->Update(kDt);
  EXPECT_EQ(ai->target.iTargetId, -1);
  EXPECT_EQ(ai->iMode, CZubControlAI::kMoving);
}

// The player's order as the tactics screen gives it: the commands dropped,
// the enemy the target, the one attack queued and the control AI fighting.
void OrderAttack(CSarvokAvatar* f, CSarvokAvatar* enemy) {
  f->DropCommands();
  GetControlAI(*f)->SetAttackTarget(enemy->GetObjectId());
  f->QueueCommand(0);
  GetControlAI(*f)->GetCombat().iEngagementState = 0;
  GetControlAI(*f)->iMode = CZubControlAI::kFighting;
}

// One order, and the player's fighter walks up to a foe that does not
// fight back and strikes until it falls; then it stands. The plain attack's
// area ends short of the weapon's reach: stopping at the reach, the
// fighter would be refused for ever.
TEST_F(ControlAI, ARepeatingAttackClosesInsideItsAreaAndStrikesUntilTheTargetFalls) {
  combattest::RepeatPlainAttackShortOfTheReach();
  CSarvokAvatar* a = AddFighter(1, {0, 0, 0}, 0.0f);
  CSarvokAvatar* b = AddFighter(2, {4, 0, 0}, 3.14159265f, false);
  a->iCurrentCommand = -1;
  a->record.uWeaponSkills[CGameRules::Get().vWeapons[0]->iWeaponClass] = 30;  // always hits
  AI(a)->iStartDelay = 0;
  OrderAttack(a, b);
  float firstSwingAt = -1.0f;
  int steps = 0;
  for (; steps < 30 * 60 && b->IsAlive(); ++steps) {
    Step(1);
    if (firstSwingAt < 0.0f && a->iAttacksMade == 1)
      firstSwingAt = (b->transform.origin - a->transform.origin).Length();
  }
  ASSERT_FALSE(b->IsAlive()) << "after " << a->iAttacksMade << " swings";
  EXPECT_GT(firstSwingAt, 0.0f);
  EXPECT_LE(firstSwingAt, 1.5f);
  EXPECT_GE(a->iAttacksMade, 3) << "one order, many swings";
  // The order ended with its target: no swings at the fallen.
  Step(2);
  EXPECT_EQ(a->GetCurrentCommand(), -1);
  const int swings = a->iAttacksMade;
  Step(60);
  EXPECT_EQ(a->iAttacksMade, swings);
  EXPECT_EQ(AI(a)->iMode, CZubControlAI::kMoving);
}

// Another order ends the repeating attack; a computer fighter's standing
// command (a beast's) outlives its target, its team AI choosing anew.
TEST_F(ControlAI, ARepeatingAttackEndsWithAnotherOrderButABeastKeepsItsOwn) {
  CSarvokAvatar* a = AddFighter(1, {0, 0, 0}, 0.0f);
  CSarvokAvatar* b = AddFighter(2, {5, 0, 0}, 3.14159265f, false);
  CSarvokAvatar* beast = AddFighter(2, {-5, 0, 0}, 0.0f);
  CSarvokAvatar* c = AddFighter(1, {-4, 0, 0}, 3.14159265f, false);
  AI(a)->iStartDelay = AI(beast)->iStartDelay = 0;
  a->iCurrentCommand = 0;
  AI(a)->SetAttackTarget(b->GetObjectId());
  AI(a)->GiveMoveOrder(false);
  EXPECT_EQ(a->GetCurrentCommand(), -1);
  a->iCurrentCommand = 0;
  AI(a)->SetAttackTarget(b->GetObjectId());
  AI(beast)->SetAttackTarget(c->GetObjectId());
  AI(a)->Update(kDt);
  AI(beast)->Update(kDt);
  b->ApplyDamage(b->fMaxDamage);
  c->ApplyDamage(c->fMaxDamage);
  AI(a)->Update(kDt);
  AI(beast)->Update(kDt);
  EXPECT_EQ(a->GetCurrentCommand(), -1);
  EXPECT_EQ(beast->GetCurrentCommand(), 0);
}

// Two computer fighters on a flat floor, each ordered at the other: they
// close in, strike and one goes down. The trace is the list of strikes.
struct FightResult {
  std::vector<std::string> trace;
  int32_t loser = -1;
  int steps = 0;
};

class ControlAIFight : public CombatWorldTest {
public:
  FightResult Fight(uint32_t seed) {
    plat::SRand(seed);
    CSarvokAvatar* a = AddFighter(2, {-4, 0, 0}, 0.0f);
    CSarvokAvatar* b = AddFighter(1, {4, 0, 0}, 3.14159265f);
    // The player's team too is driven by its control AI alone here: give
    // it a standing command, as the team AI would.
    AI(a)->SetAttackTarget(b->GetObjectId());
    AI(b)->SetAttackTarget(a->GetObjectId());
    b->iCurrentCommand = 0;
    AI(b)->GetCombat().bMayAttack = true;
    FightResult r;
    float lastA = 0.0f, lastB = 0.0f;
    for (int i = 0; i < 30 * 120 && a->IsAlive() && b->IsAlive(); ++i) {
      Step(1);
      r.steps = i;
      if (a->fDamage != lastA || b->fDamage != lastB) {
        r.trace.push_back(std::to_string(i) + ":" + std::to_string(a->fDamage) + "/" + std::to_string(b->fDamage));
        lastA = a->fDamage;
        lastB = b->fDamage;
      }
    }
    r.loser = !a->IsAlive() ? a->GetObjectId() : (!b->IsAlive() ? b->GetObjectId() : -1);
    return r;
  }
};

TEST_F(ControlAIFight, TwoFightersFightUntilOneIsDown) {
  FightResult r = Fight(77);
  EXPECT_NE(r.loser, -1) << "no one fell in " << r.steps << " steps";
  EXPECT_GT(r.trace.size(), 3u);
  ASSERT_EQ(link.kills.size(), 1u);  // the game logic hears of the kill once
  EXPECT_EQ(link.kills[0].victim, r.loser);
}

TEST_F(ControlAIFight, SameSeedSameTraceOtherSeedOtherTrace) {
  FightResult first = Fight(5);
  TearDown();
  SetUp();
  FightResult again = Fight(5);
  TearDown();
  SetUp();
  FightResult other = Fight(6);
  EXPECT_EQ(first.trace, again.trace);
  EXPECT_NE(first.trace, other.trace);
}

}  // namespace

#include "game/fighters/ai/GridMovementScripts.h"
#include "game/fighters/nav/NavGrid.h"
#include "game/fighters/nav/WorldNavGrid.h"

namespace {

class ControlAIOnGrid : public ControlAIFight {
public:
  void SetUp() override {
    ControlAIFight::SetUp();
    InstallGridMovementScripts();
  }
  void TearDown() override {
    ClearWorldNavGrid();
    SetMovementScriptFactory(MovementScriptFactory());
    ControlAIFight::TearDown();
  }
  void BuildGrid() {
    auto grid = std::make_unique<CNavGrid>(world.get());
    ASSERT_TRUE(grid->SetLayout({-10, -10, 0}, 20, 20));
    ASSERT_TRUE(grid->AllocateNodes());
    grid->FloodFromPoint({0, 0, 0});
    ASSERT_TRUE(grid->GetNode(grid->FindNearestNode({-4, 0, 0}))->IsWalkable());
    SetWorldNavGrid(std::move(grid));
  }
};

TEST_F(ControlAIOnGrid, FightersCloseInOverTheGrid) {
  BuildGrid();
  FightResult r = Fight(77);
  EXPECT_NE(r.loser, -1) << "no one fell in " << r.steps << " steps";
  EXPECT_EQ(link.kills.size(), 1u);
}

TEST_F(ControlAIOnGrid, WithoutAGridTheyWalkStraight) {
  FightResult r = Fight(77);
  EXPECT_NE(r.loser, -1) << "no one fell in " << r.steps << " steps";
}

}  // namespace

namespace {

// The tactics screen's attack order: the target, one attack queued, the
// fighter put to fighting from the decide state.
void OrderAttack(CZubControlAI* ai, CSarvokAvatar* f, CSarvokAvatar* target) {
  ai->SetAttackTarget(target->GetObjectId());
  f->ClearCommands();
  f->QueueCommand(0);
  ai->GetCombat().iEngagementState = 0;
  ai->iMode = CZubControlAI::kFighting;
}

TEST_F(ControlAIOnGrid, OrderedPlayerFighterClosesInAndStrikes) {
  BuildGrid();
  // The player's fighter gets no standing command: it strikes only as ordered.
  CSarvokAvatar* p = AddFighter(1, {-4, 0, 0}, 0.0f);
  CSarvokAvatar* e = AddFighter(2, {4, 0, 0}, 3.14159265f, false);
  p->iCurrentCommand = -1;
  CZubControlAI* ai = AI(p);
  Step(3);
  OrderAttack(ai, p, e);
  int step = 0;
  for (; step < 30 * 20 && p->iAttacksMade == 0; ++step) Step(1);
  EXPECT_GT(p->iAttacksMade, 0) << "stalled in state " << ai->GetCombat().iEngagementState << " mode " << ai->iMode
                                << " command " << p->GetCurrentCommand();
}

}  // namespace

namespace {

TEST_F(ControlAIOnGrid, AnOrderOutlivesNoTargetThatLeftTheFight) {
  BuildGrid();
  CSarvokAvatar* p = AddFighter(1, {-4, 0, 0}, 0.0f);
  CSarvokAvatar* e = AddFighter(2, {4, 0, 0}, 3.14159265f, false);
  CSarvokAvatar* other = AddFighter(2, {0, 6, 0}, 0.0f, false);
  p->iCurrentCommand = -1;
  CZubControlAI* ai = AI(p);
  Step(3);
  OrderAttack(ai, p, e);
  Step(2);
  ASSERT_EQ(p->iAttacksMade, 0);
  e->bInPlay = false;  // gone before the ordered strike
  Step(2);
  EXPECT_EQ(ai->GetAttackTarget(), -1);
  EXPECT_EQ(ai->iMode, CZubControlAI::kMoving);
  // Idle again: the next order is taken and carried out.
  EXPECT_EQ(p->GetCurrentCommand(), -1);
  OrderAttack(ai, p, other);
  for (int step = 0; step < 30 * 20 && p->iAttacksMade == 0; ++step) Step(1);
  EXPECT_GT(p->iAttacksMade, 0);
}

}  // namespace
