/*
 * Checks what the team AIs share: the timing in Update, the sorting of fighters in Replan, the
 * factory, the team directory and the pre-fight clips. Timing is tested with a subclass that only
 * logs its calls, the rest with real AIs on placed fighters. Update drives Replan and Retarget at
 * their own intervals and holds both back while the opening camera runs. Several lookups go
 * through the shared directory, so a test has to set its slots before the call that reads them.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <typeinfo>

#include "game/fighters/teamai/StandardTeamAIs.h"
#include "game/fighters/teamai/TeamAI.h"
#include "game/fighters/teamai/TeamAIFactory.h"
#include "game/rules/tables/LevelInfo.h"
#include "support/TeamAITestWorld.h"

namespace {

using teamaitest::TeamAIWorldTest;

// Each planning call leaves one letter, so the log shows both the order and the number of calls.
// The pre-fight override still calls the base, which sets bPreFightDone.
class CountingAI : public CTeamAI {
public:
  void Retarget() override { sLog += 'T'; }
  void Replan() override { sLog += 'P'; }
  void PlayPreFightAnimations() override {
    ++iPreFights;
    CTeamAI::PlayPreFightAnimations();
  }
  std::string sLog;
  int iPreFights = 0;
};

// The directory takes a plain function pointer, which cannot carry state, so the answer lives in a
// global that the test must set back to false.
bool gCameraRunning = false;
bool CameraRunning(CGameWorld*) { return gCameraRunning; }

class TeamAIBase : public TeamAIWorldTest {};

TEST_F(TeamAIBase, OpeningCameraHoldsTargetingAndStartsThePreFightOnceOnTheThirdStep) {
  gCameraRunning = true;
  GetTeamAIDirectory().pfnOpeningCameraRunning = CameraRunning;
  CountingAI player, opponent;
  player.SetTeam(1);
  opponent.SetTeam(2);
  for (int i = 0; i < 2; ++i) {
    player.Update(1.0f);
    opponent.Update(1.0f);
  }
  EXPECT_EQ(player.iPreFights, 0);
  player.Update(1.0f);
  opponent.Update(1.0f);
  EXPECT_EQ(player.iPreFights, 1);
  EXPECT_TRUE(player.bPreFightDone);
  EXPECT_FALSE(opponent.bPreFightDone);  // only the player's team AI animates
  for (int i = 0; i < 5; ++i) player.Update(1.0f);
  EXPECT_EQ(player.iPreFights, 1);
  // Eight steps of a whole second have passed for the player's AI without one replan or retarget,
  // because the camera was still running.
  EXPECT_EQ(player.sLog, "");
  gCameraRunning = false;
}

TEST_F(TeamAIBase, FirstReplanBeforeFirstRetargetThenOncePerSecondAndPerTenSeconds) {
  CountingAI ai;
  ai.SetTeam(2);
  for (int i = 0; i < 4; ++i) ai.Update(0.05f);
  EXPECT_EQ(ai.sLog, "PT");
  // Twenty steps of 0.05 make one second. Together with the first pair of calls that gives 1 + 21
  // = 22 retargets and 1 + 2 = 3 replans.
  for (int i = 0; i < 20 * 21; ++i) ai.Update(0.05f);
  // 21 more seconds: 21 retargets, 2 replans.
  EXPECT_EQ(std::count(ai.sLog.begin(), ai.sLog.end(), 'T'), 22);
  EXPECT_EQ(std::count(ai.sLog.begin(), ai.sLog.end(), 'P'), 3);
}

TEST_F(TeamAIBase, ReplanSortsFightersIntoMembersAlliesAndEnemies) {
  CSarvokAvatar* own = AddFighter(2, {0, 0, 0}, 0.0f);
  CSarvokAvatar* ally = AddFighter(3, {2, 0, 0}, 0.0f);
  CSarvokAvatar* enemy = AddFighter(1, {4, 0, 0}, 0.0f);
  CSarvokAvatar* resting = AddFighter(1, {5, 0, 0}, 0.0f);
  CSarvokAvatar* avoided = AddFighter(4, {6, 0, 0}, 0.0f);
  resting->bInPlay = false;
  GetTeamAIDirectory().GetSlot(2)->viAlliances = {3};
  GetTeamAIDirectory().GetSlot(4)->bAvoidTeam = true;
  CTeamAI ai;
  ai.SetTeam(2);
  ai.Replan();
  ASSERT_EQ(ai.vMembers.size(), 1u);
  EXPECT_EQ(ai.vMembers[0].iFighterId, own->GetObjectId());
  // The fighter out of play and the one of the avoided team end up in no list at all.
  EXPECT_EQ(ai.viAllies, std::vector<int32_t>{ally->GetObjectId()});
  EXPECT_EQ(ai.viEnemies, std::vector<int32_t>{enemy->GetObjectId()});
  (void)avoided;
}

TEST_F(TeamAIBase, PlainTeamAINeverGivesATargetButCollectsAttackers) {
  CSarvokAvatar* own = AddFighter(2, {0, 0, 0}, 0.0f);
  CSarvokAvatar* enemy = AddFighter(1, {1, 0, 0}, 0.0f);
  AI(enemy)->SetAttackTarget(own->GetObjectId());
  LevelTeamInfo info;
  info.iTeamAIType = 42;
  std::unique_ptr<CTeamAI> ai = CreateTeamAI(2, &info);
  ASSERT_TRUE(ai);
  // The exact type is compared, since a dynamic_cast to CTeamAI would accept every derived AI as
  // well.
  EXPECT_EQ(typeid(*ai), typeid(CTeamAI));
  ai->Replan();
  ai->Retarget();
  EXPECT_EQ(Target(own), -1);
  EXPECT_EQ(ai->ChooseTarget(own, ai->vMembers[0]), -1);
  EXPECT_EQ(ai->vMembers[0].viAttackers, std::vector<int32_t>{enemy->GetObjectId()});
}

TEST_F(TeamAIBase, FactoryMakesTheKindOfEachTeam) {
  LevelTeamInfo info;
  EXPECT_FALSE(CreateTeamAI(0, nullptr));
  // Without level info the team number decides the kind; with it, the type in the info does, as
  // the cases for team 3 show.
  EXPECT_TRUE(dynamic_cast<CPlayerTeamAI*>(CreateTeamAI(1, nullptr).get()));
  EXPECT_TRUE(dynamic_cast<CSarvokTeamAI*>(CreateTeamAI(2, nullptr).get()));
  const struct {
    int type;
    bool made;
  } cases[] = {{1, true}, {2, true}, {13, false}, {41, false}, {43, false}, {-1, false}};
  for (const auto& c : cases) {
    info.iTeamAIType = c.type;
    EXPECT_EQ(static_cast<bool>(CreateTeamAI(3, &info)), c.made) << c.type;
  }
  info.iTeamAIType = 1;
  EXPECT_TRUE(dynamic_cast<CAnimalTeamAI*>(CreateTeamAI(3, &info).get()));
  info.iTeamAIType = 2;
  auto senator = CreateTeamAI(3, &info);
  EXPECT_TRUE(dynamic_cast<CSenatorTeamAI*>(senator.get()));
  EXPECT_EQ(senator->GetTeamNumber(), 3);
}

TEST_F(TeamAIBase, EnteringTeamsCarryTheirRecordsFlagsAndAlliances) {
  CTeamAIDirectory& dir = GetTeamAIDirectory();
  LevelTeamInfo info;
  info.bAvoidTeam = true;
  info.bPlayerTruce = true;
  info.viTeamAlliances = {1, 4};
  CTeamAI ai;
  dir.EnterTeam(3, &ai, &info);
  EXPECT_EQ(dir.GetTeamAI(3), &ai);
  EXPECT_TRUE(dir.IsAvoided(3));
  EXPECT_TRUE(dir.HasPlayerTruce(3));
  EXPECT_TRUE(dir.IsAllied(3, 4));
  // An alliance counts only from the side that names it, except for team 1, which is allied with a
  // team that lists it.
  EXPECT_FALSE(dir.IsAllied(4, 3));  // the roster entry of 4 says nothing
  EXPECT_TRUE(dir.IsAllied(1, 3));   // the player's team is allied with those naming it
  EXPECT_FALSE(dir.IsAllied(1, 4));
  dir.EnterTeam(4, nullptr, nullptr);
  EXPECT_FALSE(dir.IsAvoided(4));
  dir.LeaveTeam(3);
  // A number beyond the roster is ignored, and leaving clears a team's entry without shrinking the
  // roster.
  dir.LeaveTeam(99);
  EXPECT_EQ(dir.GetTeamAI(3), nullptr);
  EXPECT_EQ(dir.GetRosterSize(), kTeams);
}

TEST_F(TeamAIBase, FindMemberRecordLooksInTheFightersOwnTeamAI) {
  CSarvokAvatar* a = AddFighter(2, {0, 0, 0}, 0.0f);
  CSarvokAvatar* b = AddFighter(3, {3, 0, 0}, 0.0f);
  CTeamAI two, three;
  two.SetTeam(2);
  three.SetTeam(3);
  two.Replan();
  three.Replan();
  // The result points into the AI's own vector and is no copy, so it must not be kept across a
  // change of that vector.
  EXPECT_EQ(two.FindMemberRecord(a->GetObjectId()), &two.vMembers[0]);
  EXPECT_EQ(two.FindMemberRecord(b->GetObjectId()), nullptr);  // team 3 has no AI listed
  GetTeamAIDirectory().GetSlot(3)->pAI = &three;
  EXPECT_EQ(two.FindMemberRecord(b->GetObjectId()), &three.vMembers[0]);
  EXPECT_EQ(two.FindMemberRecord(9999), nullptr);
}

TEST_F(TeamAIBase, PreFightClipsAlternateWhichComesFirst) {
  MeshDescription d = fightermesh::Fighter();
  for (const char* name : {"PreFight1", "PreFight2"})
    d.vClips.push_back(AnimationClip::Make(name, AnimationClip::kVertexFrames, AnimationClip::kClamp, 0, 1, 1.0f,
                                           1.0f, -1));
  // The mesh with the two extra clips has to be in place before the fighters are added, as they
  // are made from it.
  fighterMesh = phystest::Build(d);
  ASSERT_TRUE(fighterMesh);
  std::vector<CSarvokAvatar*> fighters;
  for (int i = 0; i < 3; ++i) fighters.push_back(AddFighter(1 + i % 2, {2.0f * i, 0, 0}, 0.0f, true, true));
  CTeamAI opponent;
  opponent.SetTeam(2);
  opponent.PlayPreFightAnimations();
  // The call on team 2's AI starts nothing; the one on team 1's AI serves the fighters of both
  // teams.
  EXPECT_EQ(fighters[0]->pendingClip.pClip, nullptr);
  CTeamAI player;
  player.SetTeam(1);
  player.PlayPreFightAnimations();
  // The pending clip is the one that plays second, so PreFight2 here means that the fighter began
  // with PreFight1.
  const char* second[3] = {"PreFight2", "PreFight1", "PreFight2"};
  // Fighters come in team order: the two of team 1, then team 2's.
  const CSarvokAvatar* order[3] = {fighters[0], fighters[2], fighters[1]};
  for (int k = 0; k < 3; ++k) {
    ASSERT_TRUE(order[k]->pendingClip.pClip);
    EXPECT_STREQ(order[k]->pendingClip.pClip->GetName(), second[k]) << k;
  }
  EXPECT_TRUE(player.bPreFightDone);
}

class TeamAIOnGrid : public TeamAIWorldTest {};

TEST_F(TeamAIOnGrid, FindRandomNodeNearNeedsTriesAndListedFighters) {
  UseGrid();
  AddFighter(1, {5, 0, 0}, 0.0f);
  CTeamAI ai;
  ai.SetTeam(2);
  // With no tries allowed the answer is -1, and so it is below for a list that names only a team
  // without fighters.
  EXPECT_EQ(ai.FindRandomNodeNear(0, 0, 0, nullptr, 4.0f, 2.0f, 0), -1);
  const std::vector<int> empty = {3};
  EXPECT_EQ(ai.FindRandomNodeNear(0, 0, 0, &empty, 4.0f, 2.0f, 10), -1);
  const int n = ai.FindRandomNodeNear(0, 0, 0, nullptr, 4.0f, 1.0f, 32);
  ASSERT_NE(n, -1);
  const TVector3 at = GetWorldNavGrid()->GetNode(n)->position;
  EXPECT_NEAR(std::sqrt(at.x * at.x + at.y * at.y), 4.0f, 1.0f);
  // The point nearest to the fighter at (5, 0) is on its side of the circle.
  EXPECT_GT(at.x, 2.0f);
}

}  // namespace
