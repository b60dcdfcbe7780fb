/*
 * Checks what the player, opponent, animal and senator team AIs decide for small scenes of
 * hand-placed fighters. A test places the fighters, makes an AI that is entered in the team
 * directory, runs Replan and then Retarget, and reads the orders back from the fighter's target,
 * its command queue, the help pairs or its search route. Replan has to come first, because it
 * fills the member and enemy lists that Retarget works on. Some tests also ask for a single target
 * cost, with distances chosen so that each added or subtracted term shows in the sum.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "game/fighters/teamai/StandardTeamAIs.h"
#include "support/TeamAITestWorld.h"

namespace {

using teamaitest::TeamAIWorldTest;

class StandardTeamAIs : public TeamAIWorldTest {
public:
  template <class AI>
  std::unique_ptr<AI> Make(int team) {
    auto ai = std::make_unique<AI>();
    ai->SetTeam(team);
    // The directory gets a raw pointer while the caller owns the AI, so the returned pointer must
    // be kept for as long as other code may look the team up.
    GetTeamAIDirectory().GetSlot(team)->pAI = ai.get();
    return ai;
  }
  // The cost depends on the order the member holds at the moment of the call, so the tests change
  // that order between calls to see its effect.
  float Cost(CTeamAI& ai, CSarvokAvatar* m, CSarvokAvatar* e) {
    return ai.GetTargetCost(m, m->transform.origin, e, Target(m));
  }
};

TEST_F(StandardTeamAIs, PlayerFighterKeepsALivingTargetAndOtherwiseTakesANearFreeEnemy) {
  CSarvokAvatar* m = AddFighter(1, {0, 0, 0}, 0.0f);
  CSarvokAvatar* far = AddFighter(2, {2.0f, 0, 0}, 0.0f);
  CSarvokAvatar* busy = AddFighter(2, {0, 1.0f, 0}, 0.0f);
  CSarvokAvatar* free = AddFighter(2, {0, -1.5f, 0}, 0.0f);
  CSarvokAvatar* mate = AddFighter(1, {0, 3, 0}, 0.0f);
  AI(mate)->SetAttackTarget(busy->GetObjectId());
  auto ai = Make<CPlayerTeamAI>(1);
  EXPECT_EQ(Cost(*ai, m, far), CTeamAI::kNoCandidate);  // exactly 2.0 away
  // One team mate already on this enemy adds 4 to the distance, 1 + 4 = 5, which is why the free
  // enemy at 1.5 wins below.
  EXPECT_NEAR(Cost(*ai, m, busy), 1.0f + 4.0f, 1e-4f);
  EXPECT_NEAR(Cost(*ai, m, free), 1.5f, 1e-4f);
  ai->Replan();
  ai->Retarget();
  EXPECT_EQ(Target(m), free->GetObjectId());
  // A living ordered target is never replaced.
  AI(m)->SetAttackTarget(far->GetObjectId());
  // The held target costs nothing even at the distance that ruled it out before, and the others
  // stop being candidates, so no pass can switch.
  EXPECT_EQ(Cost(*ai, m, far), 0.0f);
  EXPECT_EQ(Cost(*ai, m, free), CTeamAI::kNoCandidate);
  ai->Retarget();
  EXPECT_EQ(Target(m), far->GetObjectId());
}

TEST_F(StandardTeamAIs, OpponentCostReactionDistanceCurrentTargetAndCrowding) {
  CSarvokAvatar* m = AddFighter(2, {0, 0, 0}, 0.0f);
  CSarvokAvatar* near = AddFighter(1, {3, 0, 0}, 0.0f);
  CSarvokAvatar* far = AddFighter(1, {0, 8, 0}, 0.0f);
  CSarvokAvatar* other = AddFighter(3, {3, 3, 0}, 0.0f);
  auto ai = Make<CSarvokTeamAI>(2);
  EXPECT_NEAR(Cost(*ai, m, far), 8.0f, 1e-4f);  // -1: no limit
  m->fReactionDistance = 5.0f;
  EXPECT_EQ(Cost(*ai, m, far), CTeamAI::kNoCandidate);
  EXPECT_NEAR(Cost(*ai, m, near), 3.0f, 1e-4f);
  AI(other)->SetAttackTarget(near->GetObjectId());
  // The fighter of team 3 that attacks the same enemy adds 4: 3 + 4 = 7.
  EXPECT_NEAR(Cost(*ai, m, near), 7.0f, 1e-4f);
  AI(m)->SetAttackTarget(near->GetObjectId());
  // Once the member holds this target itself the cost is back at the bare 3, though the other
  // attacker is still there, so crowding does not push it away.
  EXPECT_NEAR(Cost(*ai, m, near), 3.0f, 1e-4f);
}

TEST_F(StandardTeamAIs, OpponentWithNoCandidateLosesItsTarget) {
  CSarvokAvatar* m = AddFighter(2, {0, 0, 0}, 0.0f);
  CSarvokAvatar* e = AddFighter(1, {0, 8, 0}, 0.0f);
  auto ai = Make<CSarvokTeamAI>(2);
  ai->Replan();
  ai->Retarget();
  EXPECT_EQ(Target(m), e->GetObjectId());
  m->fReactionDistance = 5.0f;
  // The enemy at 8 is now beyond the reaction distance of 5, and the old order is cleared to -1
  // instead of being kept.
  ai->Retarget();
  EXPECT_EQ(Target(m), -1);
}

TEST_F(StandardTeamAIs, CommandIsQueuedOnlyOnAnEmptyQueueOrAFailedAttempt) {
  CSarvokAvatar* m = AddFighter(2, {0, 0, 0}, 0.0f);
  AddFighter(1, {3, 0, 0}, 0.0f);
  auto ai = Make<CSarvokTeamAI>(2);
  ai->Replan();
  ai->Retarget();
  ASSERT_EQ(m->lCommandQueue.size(), 1u);
  EXPECT_EQ(m->iCurrentCommand, -1);
  // A second command, put in by hand, shows that a pass leaves a filled queue alone. With
  // bAttackAttempt set, the next pass replaces both entries by one.
  m->QueueCommand(7);
  ai->Retarget();
  EXPECT_EQ(m->lCommandQueue.size(), 2u);
  m->bAttackAttempt = true;
  ai->Retarget();
  EXPECT_EQ(m->lCommandQueue.size(), 1u);
}

TEST_F(StandardTeamAIs, MemberInTroubleGetsTheNearestFreeMateAndOutnumberedDefends) {
  CSarvokAvatar* hurt = AddFighter(2, {0, 0, 0}, 0.0f);
  CSarvokAvatar* farMate = AddFighter(2, {0, 12, 0}, 0.0f);
  CSarvokAvatar* nearMate = AddFighter(2, {0, -6, 0}, 0.0f);
  CSarvokAvatar* a1 = AddFighter(1, {1, 0, 0}, 0.0f);
  CSarvokAvatar* a2 = AddFighter(1, {-0.8f, 0, 0}, 0.0f);
  CSarvokAvatar* a3 = AddFighter(1, {0, 1, 0}, 0.0f);
  hurt->ApplyDamage(0.6f * hurt->fMaxDamage);
  a2->ApplyDamage(0.1f * a2->fMaxDamage);  // the weakest attacker
  for (CSarvokAvatar* a : {a1, a2, a3}) AI(a)->SetAttackTarget(hurt->GetObjectId());
  auto ai = Make<CSarvokTeamAI>(2);
  // The attackers' orders are set before this point, since the call for help depends on who is
  // attacking the hurt member.
  ai->Replan();
  ai->Retarget();
  ASSERT_EQ(ai->vHelpPairs.size(), 1u);
  EXPECT_EQ(ai->vHelpPairs[0].iRescuerId, nearMate->GetObjectId());
  EXPECT_EQ(ai->vHelpPairs[0].iRescuedId, hurt->GetObjectId());
  EXPECT_TRUE(ai->IsRescuer(nearMate->GetObjectId()));
  EXPECT_EQ(ai->CountRescuers(hurt->GetObjectId()), 1);
  // The rescued fighter and its rescuer go for the same attacker, while the mate that was not
  // picked stays out of it.
  EXPECT_EQ(Target(hurt), a2->GetObjectId());
  EXPECT_EQ(Target(nearMate), a2->GetObjectId());
  EXPECT_NE(Target(farMate), a2->GetObjectId());
  // Helped and still beset by three: the guard.
  hurt->bAttackAttempt = true;
  ai->Retarget();
  EXPECT_EQ(ai->vHelpPairs.size(), 1u);
  // The flag set above lets the pass replace the queue, so the one command in it is the one chosen
  // now, for two fighters against three.
  ASSERT_EQ(hurt->lCommandQueue.size(), 1u);
  EXPECT_EQ(hurt->lCommandQueue.front(), 2);
  // The attackers gone, the pair goes.
  for (CSarvokAvatar* a : {a1, a2, a3}) a->ApplyDamage(a->fMaxDamage);
  ai->Retarget();
  EXPECT_TRUE(ai->vHelpPairs.empty());
}

TEST_F(StandardTeamAIs, AnimalRunsWhileHuntingAndItsTargetBonusEndsAtTheTether) {
  CSarvokAvatar* m = AddFighter(2, {0, 0, 0}, 0.0f);
  CSarvokAvatar* e = AddFighter(1, {4, 0, 0}, 0.0f);
  auto ai = Make<CAnimalTeamAI>(2);
  ai->Replan();
  ai->Retarget();
  EXPECT_EQ(Target(m), e->GetObjectId());
  EXPECT_EQ(m->iMovementMode, 1);
  EXPECT_NEAR(Cost(*ai, m, e), 0.0f, 1e-4f);  // 4 - 4
  m->fTetherDistance = 3.0f;
  // With the target at 4 and the tether at 3 the bonus of 4 no longer applies, and the plain
  // distance remains.
  EXPECT_NEAR(Cost(*ai, m, e), 4.0f, 1e-4f);
  m->fReactionDistance = 3.0f;
  ai->Retarget();
  // A reaction distance of 3 leaves no enemy in range, and the movement mode falls back from 1 to
  // 0.
  EXPECT_EQ(m->iMovementMode, 0);
}

// The senator's decision is a place to go to, so these tests need the navigation grid and judge
// the last node of the search route.
class SenatorTeamAI : public StandardTeamAIs {
public:
  void SetUp() override {
    StandardTeamAIs::SetUp();
    UseGrid();
  }
  TVector3 RouteEnd(CSarvokAvatar* f) {
    CZubSearchAI* s = AI(f)->GetSearchScript();
    EXPECT_TRUE(s);
    // The far-off point makes the position checks fail in place of a null access; an ASSERT cannot
    // be used in a function that returns a value.
    if (!s || s->viRoute.empty()) return {1e9f, 1e9f, 1e9f};
    return GetWorldNavGrid()->GetNode(s->viRoute.back())->position;
  }
};

TEST_F(SenatorTeamAI, WithoutEnemiesGoesToItsNearestNode) {
  CSarvokAvatar* s = AddFighter(3, {2.3f, 1.2f, 0}, 0.0f);
  auto ai = Make<CSenatorTeamAI>(3);
  ai->Replan();
  ai->Retarget();
  const TVector3 at = RouteEnd(s);
  EXPECT_NEAR(at.x, 2.3f, 0.5f);
  EXPECT_NEAR(at.y, 1.2f, 0.5f);
  EXPECT_EQ(Target(s), -1);
}

TEST_F(SenatorTeamAI, FarEnemiesSendItBehindItsAllies) {
  CSarvokAvatar* s = AddFighter(3, {0, 0, 0}, 0.0f);
  AddFighter(2, {-2, 0, 0}, 0.0f);
  AddFighter(1, {14, 0, 0}, 0.0f);
  GetTeamAIDirectory().GetSlot(3)->viAlliances = {2};
  auto ai = Make<CSenatorTeamAI>(3);
  ai->Replan();
  ai->Retarget();
  const TVector3 at = RouteEnd(s);
  // 7 from the ally at (-2, 0) on the far side from the enemy.
  EXPECT_NEAR((at - TVector3(-2, 0, at.z)).Length(), 7.0f, 1.5f);
  // The distance alone would also accept a point towards the enemy, at x = 5. The wanted one is
  // near -2 - 7 = -9.
  EXPECT_LT(at.x, -5.0f);
}

TEST_F(SenatorTeamAI, NearEnemyMakesItFleeAndCallForHelp) {
  CSarvokAvatar* s = AddFighter(3, {0, 0, 0}, 0.0f);
  CSarvokAvatar* guard = AddFighter(2, {-3, 4, 0}, 0.0f);
  CSarvokAvatar* e = AddFighter(1, {3, 0, 0}, 0.0f);
  GetTeamAIDirectory().GetSlot(3)->viAlliances = {2};
  auto guards = Make<CSarvokTeamAI>(2);
  guards->Replan();
  // The guards' own Retarget never runs here, so the flag is set by hand, after Replan has made
  // the member record.
  guards->vMembers[0].bFreeToHelp = true;
  auto ai = Make<CSenatorTeamAI>(3);
  ai->Replan();
  ai->Retarget();
  const TVector3 at = RouteEnd(s);
  EXPECT_NEAR(at.Length(), 10.0f, 4.0f);
  EXPECT_LT(at.x, 0.0f);  // away from the enemy
  // The senator's call ends up as a pair in the guards' AI, which it can reach because Make
  // entered that AI in the directory.
  ASSERT_EQ(guards->vHelpPairs.size(), 1u);
  EXPECT_EQ(guards->vHelpPairs[0].iRescuerId, guard->GetObjectId());
  EXPECT_EQ(guards->vHelpPairs[0].iRescuedId, s->GetObjectId());
  (void)e;
}

}  // namespace
