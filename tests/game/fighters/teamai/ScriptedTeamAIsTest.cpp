/*
 * Drives the scripted team AIs by hand and checks which state each slot enters, whom it targets
 * and what it queues. The AIs keep their state in arrays indexed by slot, and Update reads the
 * fighters, settles the states and passes routes, targets and commands on to the members. Outside
 * the fight near the end the world is not stepped, so nobody walks: EndRoute plays the arrival and
 * the next Think has to notice it. A fake match link answers questions about weapons, safe nodes
 * and the dropping floor.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <set>
#include <string>

#include "game/fighters/ai/GridMovementScripts.h"
#include "game/fighters/equipment/SarvokEquipment.h"
#include "game/rules/tables/ItemInfo.h"
#include "game/fighters/special/TeamWake.h"
#include "game/fighters/teamai/TeamAIFactory.h"
#include "game/fighters/teamai/scripted/ScriptedMatchLink.h"
#include "game/fighters/teamai/scripted/ScriptedTeamAIs.h"
#include "game/rules/tables/LevelInfo.h"
#include "scene/mesh/MeshAttribute.h"
#include "support/TeamAITestWorld.h"

namespace {

using teamaitest::TeamAIWorldTest;

// Stays in whatever state the test puts a slot in: the driver alone.
class CDriverProbe : public CCustomTeamAI {};

// Answers of a match: the floor drops where x < 0, the safe node and the
// weapon node are fixed.
class CFakeMatchLink : public CScriptedMatchLink {
public:
  int FindNearestWeapon(const TVector3&, bool powerful) override { return powerful ? iPowerful : iOrdinary; }
  bool IsOnDroppingSection(const TVector3& p) override { return p.x < 0.0f; }
  int FindSafeNode(const TVector3&, float) override { return iSafe; }
  CMeshInstance* GetTerrainInstance() override { return pTerrain; }
  // A value of -1 stands for no such node, so the match offers no weapon and no safe place until a
  // test sets one.
  int iOrdinary = -1;
  int iPowerful = -1;
  int iSafe = -1;
  CMeshInstance* pTerrain = nullptr;
};

void AddTextMarker(ShadedMesh& mesh, const char* text, const TVector3& at) {
  MeshAttribute a;
  a.iType = meshattr::kTextMarker;
  a.transform.SetIdentity();
  a.transform.origin = at;
  // The closing zero is copied too, so the data can be read back as a C string.
  a.vData.assign(text, text + std::strlen(text) + 1);
  mesh.vAttributes.push_back(a);
}

class ScriptedTeamAIs : public TeamAIWorldTest {
public:
  void TearDown() override {
    // A fake link is a local of the test body and is already gone when TearDown runs, so the
    // global pointer is cleared before the base class takes the world down.
    SetScriptedMatchLink(nullptr);
    SetTeamWakeLookup(nullptr);
    TeamAIWorldTest::TearDown();
  }
  template <class AI>
  std::unique_ptr<AI> Make(int team) {
    auto ai = std::make_unique<AI>();
    ai->SetTeam(team);
    // The directory only borrows the pointer; the test owns the AI through the returned
    // unique_ptr.
    GetTeamAIDirectory().GetSlot(team)->pAI = ai.get();
    return ai;
  }
  void Think(CTeamAI& ai, int steps = 1) {
    for (int i = 0; i < steps; ++i) ai.Update(kDt);
  }
  // The route the member was sent on ends.
  void EndRoute(CSarvokAvatar* f) { AI(f)->GetSearch().SetMode(0); }
  bool OnRoute(CSarvokAvatar* f) { return AI(f)->GetSearch().GetMode() == 1; }
  // Gives -1 for an empty queue, so a test can compare the result without looking at the queue
  // first.
  int Queued(CSarvokAvatar* f) { return f->lCommandQueue.empty() ? -1 : f->lCommandQueue.front(); }
};

TEST_F(ScriptedTeamAIs, DriverDropsTargetInStateZeroAndFeedsCommandsInStateOne) {
  CSarvokAvatar* m = AddFighter(2, {0, 0, 0}, 0.0f);
  CSarvokAvatar* e = AddFighter(1, {3, 0, 0}, 0.0f);
  auto ai = Make<CDriverProbe>(2);
  AI(m)->SetAttackTarget(e->GetObjectId());
  Think(*ai);
  EXPECT_EQ(Target(m), -1);

  struct Case {
    bool useSpecials;
    float meter1, meter2;
    std::set<int> expected;
  };
  // A special is ready when its meter is at or below 0, so -0.1 counts as ready and 0.5 does not.
  // Command 3 goes with the first meter and 4 with the second.
  const Case cases[] = {
      {false, 0.0f, 0.0f, {7}},     // the default command
      {true, 0.0f, 0.0f, {3, 4}},   // both ready: either
      {true, 0.0f, 0.5f, {3}},      // the first only
      {true, 0.5f, -0.1f, {4}},     // the second only
      {true, 0.5f, 0.5f, {7}},      // neither
  };
  for (const Case& c : cases) {
    ai->bUseSpecials = c.useSpecials;
    ai->aiDefaultCommand[0] = 7;
    std::set<int> seen;
    // The choice between two ready specials is random, so forty rounds gather the commands that
    // turn up. State, target, meters and queue are set afresh in each round, because an update may
    // change them.
    for (int i = 0; i < 40; ++i) {
      ai->SetMemberState(1, 0);
      AI(m)->SetAttackTarget(e->GetObjectId());
      m->fSpecialMeter1 = c.meter1;
      m->fSpecialMeter2 = c.meter2;
      m->ClearCommands();
      Think(*ai);
      ASSERT_EQ(m->lCommandQueue.size(), 1u);
      seen.insert(Queued(m));
    }
    EXPECT_EQ(seen, c.expected) << c.useSpecials << " " << c.meter1 << " " << c.meter2;
  }
  // A nearly beaten target draws the killing command now and then.
  ai->bUseSpecials = false;
  e->fDamage = e->fMaxDamage * 0.9f;
  int kills = 0;
  for (int i = 0; i < 200; ++i) {
    m->ClearCommands();
    Think(*ai);
    kills += Queued(m) == 1;
  }
  // The choice is random, so a band is checked instead of a number: more than 5 % and less than 40
  // % of the 200 updates.
  EXPECT_GT(kills, 10);
  EXPECT_LT(kills, 80);
  // A non-empty queue is left alone.
  m->ClearCommands();
  m->QueueCommand(2);
  Think(*ai);
  EXPECT_EQ(m->lCommandQueue.size(), 1u);
}

TEST_F(ScriptedTeamAIs, SlotsBeyondThirtyAreRefused) {
  auto ai = Make<CDriverProbe>(2);
  // Valid slots run from 0 to 29, and a refused one is reported by the return value.
  EXPECT_FALSE(ai->SetMemberState(1, 30));
  EXPECT_FALSE(ai->SetMemberState(1, -1));
  EXPECT_TRUE(ai->SetMemberState(1, 29));
  std::vector<CSarvokAvatar*> team;
  // The fighters stand in rows of eight, two units apart. The division i / 8 is meant to drop the
  // remainder: fighter 10 is in column 2 of row 1, at (4, 2).
  for (int i = 0; i < 31; ++i) team.push_back(AddFighter(2, {float(i % 8) * 2.0f, float(i / 8) * 2.0f, 0}, 0.0f));
  for (int i = 0; i < 30; ++i) ai->SetMemberState(1, i);
  for (CSarvokAvatar* f : team) f->ClearCommands();
  Think(*ai);
  EXPECT_EQ(ai->GetSlotCount(), 30);
  EXPECT_EQ(team[29]->lCommandQueue.size(), 1u);
  // The thirty-first fighter belongs to the team but has no slot, so the driver gives it no
  // command.
  EXPECT_TRUE(team[30]->lCommandQueue.empty());
  EXPECT_EQ(ai->GetSlotFighter(30), nullptr);
}

TEST_F(ScriptedTeamAIs, HitAndRunFleesReturnsWaitsAndAttacks) {
  UseGrid();
  CSarvokAvatar* m = AddFighter(2, {0, 0, 0}, 0.0f);
  CSarvokAvatar* e = AddFighter(1, {1.0f, 0, 0}, 3.14159f);
  auto ai = Make<CTamskWithDaggerAI>(2);
  EXPECT_EQ(ai->aiDefaultCommand[0], 3);
  EXPECT_FALSE(ai->bUseSpecials);
  EXPECT_EQ(ai->fFleeDistance, 5.0f);
  Think(*ai);
  EXPECT_EQ(ai->aiState[0], 1);
  EXPECT_EQ(Target(m), e->GetObjectId());
  // One hit landed is not enough; two are.
  m->iHitsLanded = 1;
  Think(*ai);
  EXPECT_EQ(ai->aiState[0], 1);
  m->iHitsLanded = 2;
  m->QueueCommand(0);
  Think(*ai);
  // Entering state 3 does several things at once: it spends the landed hits, drops the current
  // command and the target, and starts the route. If the hits stayed at 2, the member would flee
  // again as soon as it was back in state 1.
  EXPECT_EQ(ai->aiState[0], 3);
  EXPECT_EQ(m->iHitsLanded, 0);
  EXPECT_EQ(m->iCurrentCommand, -1);
  EXPECT_TRUE(OnRoute(m));
  EXPECT_EQ(Target(m), -1);
  Think(*ai);
  EXPECT_EQ(ai->aiState[0], 3);
  EndRoute(m);
  // The counters are filled so that their reset on arrival can be seen. A hit taken ends the wait
  // in state 2, so one left over from the flight would cut it short.
  m->iAttacksMade = m->iHitsTaken = 2;
  Think(*ai);
  EXPECT_EQ(ai->aiState[0], 2);
  EXPECT_EQ(m->iAttacksMade + m->iHitsTaken + m->iHitsLanded, 0);
  // Sub-state 1 once the first command could hit, then 3 s or a hit.
  Think(*ai);
  ASSERT_EQ(ai->aiSubState[0], 1);
  // The steps bracket the 3 s wait: 80 updates are 2.67 s and still too few, and 15 more make 3.17
  // s.
  Think(*ai, 80);
  EXPECT_EQ(ai->aiState[0], 2);
  Think(*ai, 15);
  EXPECT_EQ(ai->aiState[0], 1);
  // The member is put back into the wait by hand to try its other way out, a hit taken, long
  // before the time is up.
  ai->SetMemberState(2, 0);
  ai->aiSubState[0] = 1;
  m->iHitsTaken = 1;
  Think(*ai);
  EXPECT_EQ(ai->aiState[0], 1);
}

TEST_F(ScriptedTeamAIs, HelpfulMemberWalksOffWhenStuckAndRetreatsWhenLosing) {
  UseGrid();
  CSarvokAvatar* m = AddFighter(2, {0, 0, 0}, 0.0f);
  CSarvokAvatar* e = AddFighter(1, {3, 0, 0}, 0.0f);
  auto ai = Make<CHelpfulTeamAI>(2);
  Think(*ai);
  ASSERT_EQ(ai->aiState[0], 1);
  ASSERT_EQ(Target(m), e->GetObjectId());
  // A cast to a reference throws when the type is wrong, so the test stops here if the member does
  // not walk by the grid script.
  auto& nav = dynamic_cast<CGridNavScript&>(AI(m)->GetNav()).GetGridScript();
  nav.fStuckTime = 1.5f;
  Think(*ai);
  EXPECT_EQ(ai->aiState[0], 3);
  // The stuck time is cleared as the member walks off; otherwise it would still count as stuck on
  // its return.
  EXPECT_EQ(nav.fStuckTime, 0.0f);
  EXPECT_TRUE(OnRoute(m));
  EndRoute(m);
  Think(*ai);
  ASSERT_EQ(ai->aiState[0], 1);
  // Losing: sprint away from the player's team, then stand off.
  m->fDamage = m->fMaxDamage * 0.8f;
  // The hit goes together with the heavy damage and is used up on entering state 4. That lets the
  // member settle in state 1 below although its damage is still high.
  m->iHitsTaken = 1;
  Think(*ai);
  EXPECT_EQ(ai->aiState[0], 4);
  EXPECT_EQ(m->fSprintMeter, 1.0f);
  EXPECT_EQ(m->iHitsTaken, 0);
  EndRoute(m);
  Think(*ai);
  EXPECT_EQ(ai->aiState[0], 1);
  EXPECT_FALSE(AI(m)->GetCombat().bMayAttack);
}

TEST_F(ScriptedTeamAIs, IdleMembersWaitUntilTheirSlotIsWoken) {
  CSarvokAvatar* a = AddFighter(2, {0, 0, 0}, 0.0f);
  CSarvokAvatar* b = AddFighter(2, {0, 2, 0}, 0.0f);
  CSarvokAvatar* e = AddFighter(1, {3, 0, 0}, 0.0f);
  LevelTeamInfo info;
  info.iTeamAIType = 5;
  std::unique_ptr<CTeamAI> made = CreateTeamAI(2, &info);
  auto* ai = dynamic_cast<CIdleUntilOtherwiseInstructed*>(made.get());
  ASSERT_NE(ai, nullptr);
  // The AI comes from the factory and not from Make, so it has to be registered by hand before the
  // wake call can find it through the team.
  GetTeamAIDirectory().GetSlot(2)->pAI = ai;
  Think(*ai, 5);
  EXPECT_EQ(ai->aiState[0], 0);
  EXPECT_EQ(Target(a), -1);
  // Through the team object, as the minotaur does.
  EXPECT_TRUE(WakeTeamSlot(Team(2), 1));
  EXPECT_FALSE(WakeTeamSlot(Team(3), 0));
  Think(*ai);
  EXPECT_EQ(ai->aiState[0], 0);
  EXPECT_EQ(ai->aiState[1], 1);
  EXPECT_EQ(Target(b), e->GetObjectId());
  // Beaten badly by a healthier target: state 3 until the route is done.
  b->fDamage = b->fMaxDamage * 0.8f;
  Think(*ai);
  EXPECT_EQ(ai->aiState[1], 3);
  // EndRoute is not needed here: the next update already finds no route running.
  Think(*ai);
  EXPECT_EQ(ai->aiState[1], 1);
}

TEST_F(ScriptedTeamAIs, BossAnswersAProvokedMinionAndAllChangeMarkerSets) {
  UseGrid();
  // The order of the AddFighter calls gives the slots: 0 for the boss, 1 and 2 for the minions, 3
  // for the extra fighter.
  CSarvokAvatar* boss = AddFighter(2, {0, 0, 0}, 0.0f);
  CSarvokAvatar* m1 = AddFighter(2, {4, 0, 0}, 0.0f);
  CSarvokAvatar* m2 = AddFighter(2, {-4, 0, 0}, 0.0f);
  CSarvokAvatar* extra = AddFighter(2, {0, 6, 0}, 0.0f);  // no marker of its own
  CSarvokAvatar* player = AddFighter(1, {10, 10, 0}, 0.0f);
  CFakeMatchLink markers;
  markers.pTerrain = floor.get();
  const float x[3] = {0.0f, 4.0f, -4.0f};
  for (int set = 0; set < 2; ++set)
    for (int i = 0; i < 3; ++i)
      AddTextMarker(*floorMesh, CWendoAndHisMinions::kMarkerNames[set][i], {x[i], set * 8.0f, 0});
  SetScriptedMatchLink(&markers);
  auto ai = Make<CWendoAndHisMinions>(2);
  Think(*ai);
  EXPECT_TRUE(ai->bMarkersRead);
  EXPECT_TRUE(ai->bWalkingToMarkers);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(ai->aiState[i], 4) << i;
  EXPECT_NE(ai->aiState[3], 4);
  for (CSarvokAvatar* f : {boss, m1, m2}) EXPECT_FALSE(AI(f)->GetCombat().bMayAttack);
  (void)extra;
  // The walk counts as finished only when these routes have ended, and until then the boss and
  // both minions may not attack.
  for (CSarvokAvatar* f : {boss, m1, m2}) EndRoute(f);
  EndRoute(extra);
  Think(*ai);
  EXPECT_FALSE(ai->bWalkingToMarkers);
  EXPECT_EQ(ai->aiDefaultCommand[0], 0);
  // The player steps next to a minion: the boss's second special.
  player->transform.origin = m1->transform.origin + TVector3(1.5f, 0, 0);
  // At 0.7 the special would not be ready, so the boss's answer has to empty the meter itself;
  // otherwise the command chosen for it could not be carried out.
  boss->fSpecialMeter2 = 0.7f;
  Think(*ai);
  EXPECT_EQ(ai->aiDefaultCommand[0], 4);
  EXPECT_EQ(boss->fSpecialMeter2, 0.0f);
  EXPECT_TRUE(AI(boss)->GetCombat().bMayAttack);
  // Once the special has been used and is under way, the other set.
  boss->iSpecialsUsed = 1;
  Think(*ai);
  EXPECT_EQ(ai->iSelectedSet, 1);
  EXPECT_EQ(ai->aiDefaultCommand[0], 0);
  // The count is spent with the change of set, so one special leads to one change.
  EXPECT_EQ(boss->iSpecialsUsed, 0);
  EXPECT_TRUE(ai->bWalkingToMarkers);
  EXPECT_FALSE(AI(boss)->GetCombat().bMayAttack);
  // Both minions down: the boss is alone and may attack.
  m1->fDamage = m1->fMaxDamage;
  // Damage equal to the maximum means dead. The extra fighter in slot 3 still lives, so only slots
  // 1 and 2 count as minions here.
  m2->fDamage = m2->fMaxDamage;
  Think(*ai);
  EXPECT_TRUE(ai->bBossAlone);
  EXPECT_FALSE(ai->bWalkingToMarkers);
  EXPECT_TRUE(AI(boss)->GetCombat().bMayAttack);
  floorMesh->vAttributes.clear();
}

TEST_F(ScriptedTeamAIs, BossTeamStartsOnTheTerrainMarkersAndAMissingOneLeavesItsMemberAlone) {
  UseGrid();
  CFakeMatchLink link;
  link.pTerrain = floor.get();
  AddTextMarker(*floorMesh, "string,wendo_0", {-6, -6, 0});
  AddTextMarker(*floorMesh, "string,friend0_0", {-6, -3, 0});
  AddTextMarker(*floorMesh, "string,wendo_1", {6, 6, 0});
  SetScriptedMatchLink(&link);
  CSarvokAvatar* boss = AddFighter(2, {0, 0, 0}, 0.5f);
  CSarvokAvatar* m1 = AddFighter(2, {2, 0, 0}, 0.0f);
  CSarvokAvatar* m2 = AddFighter(2, {-2, 2, 0}, 0.0f);
  AddFighter(1, {10, 10, 0}, 0.0f);
  // Copied before the first update, to show that placing the boss on its marker changes the origin
  // and keeps the facing.
  const TMatrix turned = boss->transform.rot;
  auto ai = Make<CWendoAndHisMinions>(2);
  Think(*ai);
  EXPECT_NEAR(boss->transform.origin.x, -6.0f, 1e-3f);
  EXPECT_NEAR(boss->transform.origin.y, -6.0f, 1e-3f);
  EXPECT_NEAR(boss->transform.rot.rows[0].x, turned.rows[0].x, 1e-4f);
  EXPECT_NEAR(m1->transform.origin.y, -3.0f, 1e-3f);
  EXPECT_NEAR(m2->transform.origin.x, -2.0f, 1e-3f);  // "string,friend1_0" is missing
  // The member without a marker keeps its position but still enters state 4 with the others.
  EXPECT_EQ(ai->aiState[2], 4);
  floorMesh->vAttributes.clear();
}

TEST_F(ScriptedTeamAIs, CircleNodesLieAroundTheTerrainCircle) {
  UseGrid();
  CFakeMatchLink link;
  link.pTerrain = floor.get();
  AddTextMarker(*floorMesh, "string,circle", {6, -4, 0});
  SetScriptedMatchLink(&link);
  AddFighter(2, {0, 0, 0}, 0.0f);
  AddFighter(1, {-8, 8, 0}, 0.0f);
  auto ai = Make<CStandInCircleAI>(2);
  Think(*ai);
  EXPECT_NEAR(ai->vCircleCentre.x, 6.0f, 1e-4f);
  // The node is drawn at random, so ten draws are checked. The centre is (6, -4), which is why 4
  // is added to y in the distance.
  for (int i = 0; i < 10; ++i) {
    const int node = ai->PickCircleNode();
    ASSERT_NE(node, -1);
    const TVector3 p = GetWorldNavGrid()->GetNode(node)->position;
    EXPECT_LT(std::hypot(p.x - 6.0f, p.y + 4.0f), 2.5f);
  }
  floorMesh->vAttributes.clear();
}

TEST_F(ScriptedTeamAIs, BossWithoutMinionsIsAloneAtOnce) {
  AddFighter(2, {0, 0, 0}, 0.0f);
  AddFighter(1, {5, 0, 0}, 0.0f);
  auto ai = Make<CWendoAndHisMinions>(2);
  // No floor markers are set up here, and the first update alone has to settle it.
  Think(*ai);
  EXPECT_TRUE(ai->bBossAlone);
}

TEST_F(ScriptedTeamAIs, SenatorKillerHuntsOthersFirstAndRechoosesAfterASwing) {
  CSarvokAvatar* lead = AddFighter(2, {0, 0, 0}, 0.0f);
  AddFighter(2, {0, 3, 0}, 0.0f);
  CSarvokAvatar* third = AddFighter(2, {0, -3, 0}, 0.0f);
  CSarvokAvatar* player = AddFighter(1, {2, 0, 0}, 0.0f);
  CSarvokAvatar* senator = AddFighter(3, {8, 0, 0}, 0.0f);
  auto ai = Make<CSenatorKillerAI>(2);
  for (int i = 0; i < 3; ++i) ai->SetMemberState(1, i);
  Think(*ai);
  // The player stands at distance 2 and the senator at 8, so the lead goes by team and not by
  // nearness. The member in slot 2 goes for the player instead.
  EXPECT_EQ(Target(lead), senator->GetObjectId());
  EXPECT_EQ(Target(third), player->GetObjectId());
  lead->iAttacksMade = 1;
  Think(*ai);
  EXPECT_EQ(lead->iAttacksMade, 0);
  // The target is dropped in the same update that spends the swing, so a later update can choose
  // afresh.
  EXPECT_EQ(Target(lead), -1);
}

TEST_F(ScriptedTeamAIs, TagTeamPartnersSwapAndTheRestingOneHeals) {
  UseGrid();
  CSarvokAvatar* a = AddFighter(2, {0, 0, 0}, 0.0f);
  CSarvokAvatar* b = AddFighter(2, {6, 0, 0}, 0.0f);
  AddFighter(1, {2, 0, 0}, 0.0f);
  b->bInPlay = false;
  auto ai = Make<CTagTeamAI>(2);
  Think(*ai);
  EXPECT_EQ(ai->aiState[0], 1);
  EXPECT_EQ(ai->aiState[1], 3);  // off to its start position
  b->fDamage = 50.0f;
  ai->fTagDamage = 10.0f;
  const float before = b->fDamage;
  Think(*ai);
  // Each update moves the resting fighter's damage a small part of the way to fTagDamage: 50 + (10
  // - 50) * 0.0006666 = 49.9733. It approaches that value and does not heal below it.
  EXPECT_NEAR(b->fDamage, before + (10.0f - before) * 0.0006666f, 1e-4f);
  // Losing: the fighter in play walks back to tag its healthy partner.
  b->fDamage = 0.0f;
  a->fDamage = a->fMaxDamage * 0.8f;
  a->iHitsTaken = 1;
  Think(*ai);
  EXPECT_EQ(ai->aiState[0], 3);
  EndRoute(a);
  Think(*ai);
  EXPECT_FALSE(a->bInPlay);
  EXPECT_TRUE(b->bInPlay);
  // A fighter tagged out at 0.8 of its maximum may recover to 0.8 - 0.25 = 0.55 of it, a quarter
  // of the maximum at best.
  EXPECT_NEAR(ai->fTagDamage, a->fDamage - 0.25f * a->fMaxDamage, 1e-4f);
  // Both slots restarted (by slot, not by team number).
  EXPECT_NE(ai->aiState[1], 3);
  // Only the resting one left: it comes into play.
  b->fDamage = b->fMaxDamage;
  Think(*ai, 3);
  EXPECT_TRUE(a->bInPlay);
}

TEST_F(ScriptedTeamAIs, CircleMembersStartWithARandomSwingCountAndWalkToTheCircle) {
  UseGrid();
  CSarvokAvatar* m = AddFighter(2, {5, 5, 0}, 0.0f);
  AddFighter(1, {8, 8, 0}, 0.0f);
  auto ai = Make<CStandInCircleAI>(2);
  std::set<int> counts;
  for (int i = 0; i < 40; ++i) {
    ai->SetMemberState(0, 0);
    Think(*ai);
    // Values of 3 and above are folded into 3, so a set of four proves that 0, 1, 2 and at least 3
    // all came up in the forty restarts.
    counts.insert(m->iAttacksMade < 3 ? m->iAttacksMade : 3);
    EXPECT_EQ(ai->aiState[0] == 1 || ai->aiState[0] == 3, true);
  }
  EXPECT_EQ(counts.size(), 4u);
  ai->SetMemberState(1, 0);
  // Three swings send the member to the circle, and the count starts again from 0.
  m->iAttacksMade = 3;
  Think(*ai);
  EXPECT_EQ(ai->aiState[0], 3);
  EXPECT_EQ(m->iAttacksMade, 0);
  const int node = ai->PickCircleNode();
  ASSERT_NE(node, -1);
  const TVector3 p = GetWorldNavGrid()->GetNode(node)->position;
  // No circle marker is set in this test, so the centre is the origin and the distance needs no
  // offset.
  EXPECT_LT(std::hypot(p.x, p.y), 2.5f);
}

TEST_F(ScriptedTeamAIs, PedestalMembersLeaveTheDroppingSectionAndTargetThePlayer) {
  UseGrid();
  CFakeMatchLink link;
  link.iSafe = 5;
  SetScriptedMatchLink(&link);
  // The fake link calls everything with x below 0 dropping, so this member has to leave while the
  // one at x = 3 may fight.
  CSarvokAvatar* onDrop = AddFighter(2, {-3, 0, 0}, 0.0f);
  CSarvokAvatar* safe = AddFighter(2, {3, 0, 0}, 0.0f);
  CSarvokAvatar* player = AddFighter(1, {4, 0, 0}, 0.0f);
  auto ai = Make<CPedestalAI>(2);
  Think(*ai, 2);
  EXPECT_EQ(ai->aiState[0], 3);
  EXPECT_EQ(ai->aiState[1], 1);
  EXPECT_EQ(Target(safe), player->GetObjectId());
  // A player on the dropping section is no target.
  AI(safe)->SetAttackTarget(-1);
  player->transform.origin.x = -2.0f;
  Think(*ai);
  EXPECT_EQ(Target(safe), -1);
  (void)onDrop;
}

TEST_F(ScriptedTeamAIs, PedestalMembersTurnToTheNextLivingPlayerWhenTheFirstFalls) {
  UseGrid();
  CFakeMatchLink link;
  SetScriptedMatchLink(&link);
  CSarvokAvatar* m = AddFighter(2, {3, 0, 0}, 0.0f);
  CSarvokAvatar* first = AddFighter(1, {4, 0, 0}, 0.0f);
  CSarvokAvatar* second = AddFighter(1, {5, 0, 0}, 0.0f);
  auto ai = Make<CPedestalAI>(2);
  Think(*ai, 2);
  ASSERT_EQ(Target(m), first->GetObjectId());
  first->fDamage = first->fMaxDamage;
  // Clearing the target makes the next update choose anew, and it has to pass over the first
  // player, who is now dead but still in the team.
  AI(m)->SetAttackTarget(-1);
  Think(*ai);
  EXPECT_EQ(Target(m), second->GetObjectId());
  // Nobody left standing: no target.
  second->fDamage = second->fMaxDamage;
  AI(m)->SetAttackTarget(-1);
  Think(*ai);
  EXPECT_EQ(Target(m), -1);
}

TEST_F(ScriptedTeamAIs, UnarmedScrambleFighterFetchesAWeaponOrdinaryFirst) {
  UseGrid();
  CFakeMatchLink link;
  SetScriptedMatchLink(&link);
  CSarvokAvatar* m = AddFighter(2, {0, 0, 0}, 0.0f);
  AddFighter(1, {3, 0, 0}, 0.0f);
  ASSERT_NE(m->pWeapon, nullptr);
  // The weapon's own record is kept here and put back further down, because the bare one is a
  // local that ends with the test.
  const CSarvokWeaponInfo* sword = m->pWeapon->pWeaponInfo;
  CSarvokWeaponInfo bare;
  bare.sName = "NO WEAPON";
  m->pWeapon->pWeaponInfo = &bare;
  auto ai = Make<CThunderdomeAI>(2);
  Think(*ai);
  ASSERT_EQ(ai->aiState[0], 1);
  // Nothing on the ground: it fights bare-handed.
  m->ClearCommands();
  Think(*ai);
  EXPECT_EQ(ai->aiState[0], 1);
  EXPECT_FALSE(m->lCommandQueue.empty());
  // Only a powerful weapon lies about: it goes for that one.
  link.iPowerful = 12;
  // The ordinary search still answers -1, so the member falls back to the powerful weapon at node
  // 12.
  Think(*ai);
  EXPECT_EQ(ai->aiState[0], 3);
  EXPECT_TRUE(OnRoute(m));
  EndRoute(m);
  Think(*ai);
  ASSERT_EQ(ai->aiState[0], 1);
  // Armed again: no more fetching.
  m->pWeapon->pWeaponInfo = sword;
  // Node 12 is still on offer, so staying in state 1 shows that being armed is what stops the
  // fetching.
  Think(*ai);
  EXPECT_EQ(ai->aiState[0], 1);
}

TEST_F(ScriptedTeamAIs, HelpfulAndBeastManTeamsFightItOut) {
  auto run = [this](std::vector<std::string>& kills) {
    UseGrid();
    for (int i = 0; i < 2; ++i) {
      AddFighter(2, {-4.0f, float(i) * 2.0f, 0}, 0.0f);
      AddFighter(3, {4.0f, float(i) * 2.0f, 0}, 3.14159f);
    }
    auto helpful = Make<CHelpfulTeamAI>(2);
    auto beast = Make<CBeastManAI>(3);
    // The fight ends at two kills or after 3600 steps, which is 120 s at 30 steps a second, so a
    // stalemate cannot hang the test.
    for (int step = 0; step < 30 * 120 && link.kills.size() < 2; ++step) {
      // Both teams decide before the world moves, so their commands are in place for the same
      // step.
      helpful->Update(kDt);
      beast->Update(kDt);
      Step(1);
    }
    for (const auto& k : link.kills) kills.push_back(std::to_string(k.killer) + ">" + std::to_string(k.victim));
  };
  std::vector<std::string> first;
  run(first);
  EXPECT_FALSE(first.empty());
}

TEST_F(ScriptedTeamAIs, FactoryMakesEachScriptedKind) {
  LevelTeamInfo info;
  for (int type = 3; type <= 12; ++type) {
    info.iTeamAIType = type;
    std::unique_ptr<CTeamAI> ai = CreateTeamAI(2, &info);
    ASSERT_NE(dynamic_cast<CCustomTeamAI*>(ai.get()), nullptr) << type;
    EXPECT_EQ(ai->GetTeamNumber(), 2);
  }
  info.iTeamAIType = 13;
  EXPECT_EQ(CreateTeamAI(2, &info), nullptr);
  // The record's attack parameters become the team weights.
  info.iTeamAIType = 9;
  // The weights run from 0.1 to 0.7, all different, so the last one arriving at index 6 shows that
  // the order was kept.
  for (int i = 0; i < 7; ++i) info.fAttackParams[i] = 0.1f * float(i + 1);
  std::unique_ptr<CTeamAI> scramble = CreateTeamAI(3, &info);
  auto* custom = dynamic_cast<CCustomTeamAI*>(scramble.get());
  ASSERT_NE(custom, nullptr);
  EXPECT_FLOAT_EQ(custom->afWeights[6], 0.7f);
  info.iTeamAIType = 8;
  EXPECT_NE(dynamic_cast<CTagTeamAI*>(CreateTeamAI(2, &info).get()), nullptr);
  info.iTeamAIType = 6;
  EXPECT_NE(dynamic_cast<CWendoAndHisMinions*>(CreateTeamAI(2, &info).get()), nullptr);
}

}  // namespace
