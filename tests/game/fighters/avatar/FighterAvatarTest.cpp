/*
 * Checks the fighter's body piece by piece: speeds and the effects that scale them, meters, the
 * command queue, clip choice, input, damage, equipment and respawning. Most tests place a fighter
 * in a small world, set its public fields or add effects, step it in ticks of 1/30 s and read the
 * fields back. The rules tables are shared state, and some tests change them or install a handler
 * for the whole program. The speed table and the selection digits need no world and use a fighter
 * on the stack.
 */
#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <map>
#include <string>

#include "core/input/InputEvent.h"
#include "game/fighters/avatar/FighterLinks.h"
#include "game/fighters/equipment/SarvokEquipment.h"
#include "game/rules/tables/AttackInfo.h"
#include "scene/anim/AnimationClip.h"
#include "session/Team.h"
#include "spatial/octree/ObjectFlags.h"
#include "support/WorldTestObjects.h"
#include "world/SessionService.h"
#include "support/FighterTestWorld.h"
#include "support/TeamSessionWorld.h"

namespace {

CSarvokEffectInfo SpeedEffect(float multiplier) {
  CSarvokEffectInfo e;
  e.fSpeedMultiplyer = multiplier;
  return e;
}

TEST(FighterSpeedTable, FollowsTheSpeedStat) {
  fightertest::InstallRules();
  struct Case {
    int speed;
    float factor;
  } cases[] = {{10, 1.0f}, {20, 1.1f}, {0, 0.9f}, {-100, 0.1f}};
  // Each point of speed away from 10 is worth 0.01, so 20 gives 1.1 and 0 gives 0.9. At -100 the
  // same line would reach -0.1, and the factor is held at 0.1, which keeps a fighter from standing
  // still or walking backwards.
  for (const Case& c : cases) {
    CSarvokAvatar f;
    FighterRecord r = fightertest::Record(c.speed, false);
    f.ApplyFighterRecord(&r, false);
    const float s = c.factor;
    EXPECT_NEAR(f.GetSpeedFactor(), s, 1e-5f) << c.speed;
    // Rows are the movement modes 0 to 3, and the factor scales all three speeds of a row. With
    // speed 20 the first row becomes 2.31, 2.31 and 2.64.
    const float want[4][3] = {{2.1f * s, 2.1f * s, 2.4f * s}, {4.0f * s, 4.0f * s, 3.2f * s}, {s, s, s}, {0, 0, 6.0f * s}};
    for (int m = 0; m < 4; ++m)
      for (int k = 0; k < 3; ++k) EXPECT_NEAR(f.movementParams.speeds[m][k], want[m][k], 1e-5f) << c.speed << " " << m;
  }
  fightertest::ClearRules();
}

TEST_F(FighterWorldTest, CombatEffectsScaleSpeedsAndTheWalkingRate) {
  CSarvokAvatar* f = Standing(fightertest::Record(10, false), {0, 0, 0});
  const CSarvokEffectInfo half = SpeedEffect(0.5f), ignored = SpeedEffect(-1.0f), slow = SpeedEffect(0.8f);
  EXPECT_FLOAT_EQ(f->GetSpeedEffectFactor(), 1.0f);
  f->fighterEffects.Add(new CSarvokCombatEffect(-1, f->GetObjectId(), &half));
  // A negative multiplier counts as no speed change and is left out of the product: 0.5 stays 0.5
  // here, and the later 0.8 brings it to 0.5 x 0.8 = 0.4.
  f->fighterEffects.Add(new CSarvokCombatEffect(-1, f->GetObjectId(), &ignored));
  EXPECT_FLOAT_EQ(f->GetSpeedEffectFactor(), 0.5f);
  f->SetMovementMode0();
  EXPECT_NEAR(f->GetModeSpeed1(), 1.05f, 1e-5f);
  EXPECT_NEAR(f->GetModeSpeed2(), 1.05f, 1e-5f);
  // GetModeSpeed0 answers from the third column of the speed table (2.4 x 0.5 = 1.2), while
  // GetModeSpeed1 and GetModeSpeed2 give the 2.1 entries halved.
  EXPECT_NEAR(f->GetModeSpeed0(), 1.2f, 1e-5f);
  f->fighterEffects.Add(new CSarvokCombatEffect(-1, f->GetObjectId(), &slow));
  EXPECT_FLOAT_EQ(f->GetSpeedEffectFactor(), 0.4f);

  // The walking clip runs three times as fast in mode 0, scaled by the
  // effects, while the body moves; standing still it plays at rate 1.
  f->iCurrentAction = FighterAction::Walk;
  f->fStuckTime = 0.0f;
  EXPECT_NEAR(f->GetAnimationRate(), 0.4f * 3.0f, 1e-5f);
  f->SetMovementMode1();
  f->iCurrentAction = FighterAction::Run;
  // Mode 1 scales its clip by 0.8 where mode 0 uses 3, so the rate is 0.32. A stuck time above
  // zero then puts the rate back to 1, even with the run action and both effects still in place.
  EXPECT_NEAR(f->GetAnimationRate(), 0.4f * 0.8f, 1e-5f);
  f->fStuckTime = 0.1f;
  EXPECT_FLOAT_EQ(f->GetAnimationRate(), 1.0f);
  f->fStuckTime = 0.0f;
  f->iCurrentAction = FighterAction::Idle;
  EXPECT_FLOAT_EQ(f->GetAnimationRate(), 1.0f);
}

TEST_F(FighterWorldTest, AHalvingEffectHalvesTheWalkOnTheFloor) {
  CSarvokAvatar* f = Standing(fightertest::Record(10, false), {0, 0, 0});
  const CSarvokEffectInfo half = SpeedEffect(0.5f);
  f->fighterEffects.Add(new CSarvokCombatEffect(-1, f->GetObjectId(), &half));
  // The input is set once and holds for all 30 steps, since no script is there to clear it. One
  // second is enough to reach the halved walking speed, 2.1 x 0.5 = 1.05.
  f->fForwardInput = 1.0f;
  Step(f, 30);
  EXPECT_NEAR(Planar(f->vVelocity), 1.05f, 0.02f);
}

TEST_F(FighterWorldTest, SprintRunsOutIntoWalking) {
  CSarvokAvatar* f = Standing(fightertest::Record(10, false), {0, 0, 0});
  f->SetMovementMode1();
  // Leaves 3 s of sprint, which is 90 steps of 1/30 s. The mode changes when the time drops below
  // zero, not when it reaches it, so the fall back to walking comes on step 91.
  f->fSprintTimeLeft = 10.0f - 7.0f;
  Step(f, 89);  // 2.9667 s
  EXPECT_EQ(f->iMovementMode, 1);
  Step(f, 1);   // 3.0 s: not yet below 0
  EXPECT_EQ(f->iMovementMode, 1);
  Step(f, 1);
  EXPECT_EQ(f->iMovementMode, 0);
}

TEST_F(FighterWorldTest, MetersRechargeOutsideThePreFight) {
  CSarvokAvatar* f = Standing(fightertest::Record(10, true), {0, 0, 0});
  f->fSpecialMeter1 = 1.0f;
  // Less than one second's loss, so this meter has to stop at exactly 0 and not run negative.
  f->fSpecialMeter2 = 0.001f;
  f->fStokeMeter = 1.0f;
  Step(f, 30);
  // Sword class 1 with skill 10: 0.01 + 10 x 0.001 per second.
  EXPECT_NEAR(f->fSpecialMeter1, 1.0f - 0.02f, 1e-4f);
  EXPECT_EQ(f->fSpecialMeter2, 0.0f);
  EXPECT_NEAR(f->fStokeMeter, 1.0f - 0.01f, 1e-4f);
}

TEST_F(FighterWorldTest, PopNextCommandTable) {
  CSarvokAvatar* f = AddFighter(fightertest::Record(10, true), {0, 0, 0});
  ASSERT_NE(f->GetWeaponInfo(), nullptr);
  ASSERT_EQ(f->GetWeaponInfo()->vAttacks.size(), 3u);
  // The plain attack (command 0) repeats, as the content's do.
  CGameRules::Get().vAttackTypes[0]->bRepeat = true;
  struct Case {
    // Fields in order: the commands queued, the current command before them, the answers of
    // successive pops, and the current command left at the end. In the first case 5 is past the
    // three attacks and pops as -1, 0 pops and becomes current because it repeats, and the third
    // pop finds the queue empty and answers that 0.
    std::vector<int> queue;
    int current;
    std::vector<int> pops;
    int currentAfter;
  } cases[] = {
      {{5, 0}, -1, {-1, 0, 0}, 0},    // beyond the attack list: -1, and dropped; 0 stays
      {{}, 2, {2, 2}, 2},             // an empty queue answers the current command
      {{-3, 2}, 1, {-1, 2, 1}, 1},    // negative commands are no attack either
      {{3}, -1, {-1, -1}, -1},        // exactly the list's length
      {{0}, -1, {0, 0, 0}, 0},        // a repeating attack answers until dropped
      {{1, 2}, 0, {1, 2, 0}, 0},      // others between it leave it current
      {{2}, -1, {2, -1}, -1},         // one that does not repeat is used once
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.queue));
    // DropCommands clears the queue and the current command, so nothing carries over from the case
    // before. The current command is then written directly, since queuing alone does not set it.
    f->DropCommands();
    f->iCurrentCommand = c.current;
    for (int q : c.queue) f->QueueCommand(q);
    // The front of the queue is answered as it stands, without a check against the attack list:
    // the first case reads 5 here, and the pop is what turns it into -1.
    EXPECT_EQ(f->GetCurrentCommand(), c.queue.empty() ? c.current : c.queue.front());
    for (size_t i = 0; i < c.pops.size(); ++i) EXPECT_EQ(f->PopNextCommand(), c.pops[i]) << i;
    EXPECT_EQ(f->GetCurrentCommand(), c.currentAfter);
  }
  // Emptying the queue keeps a repeating attack; dropping the commands ends it.
  f->QueueCommand(0);
  f->PopNextCommand();
  f->QueueCommand(2);
  // The 0 popped before has become current, and the 2 is still waiting. ClearCommands throws away
  // the 2 and leaves the 0.
  f->ClearCommands();
  EXPECT_EQ(f->GetCurrentCommand(), 0);
  f->DropCommands();
  EXPECT_EQ(f->GetCurrentCommand(), -1);
}

TEST_F(FighterWorldTest, TheWeaponReplacesTheFightingClips) {
  CSarvokAvatar* armed = AddFighter(fightertest::Record(10, true), {-5, 0, 0});
  CSarvokAvatar* bare = AddFighter(fightertest::Record(10, false), {5, 0, 0});
  struct Case {
    int action;
    const char* armed;
    const char* bare;
  } cases[] = {{0, "SwordIdle", "Fidle"}, {3, "SwordWalk", "Fwalk"},   {4, "SwordWalkB", "FwalkB"},
               {5, "SwordStepL", "FstepL"}, {6, "SwordStepR", "FstepR"}, {11, "SwordRun", "Run"},
               {43, "SwordHit", "Hit"}};
  for (const Case& c : cases) {
    ASSERT_NE(armed->vActionClips[c.action], nullptr) << c.action;
    ASSERT_NE(bare->vActionClips[c.action], nullptr) << c.action;
    EXPECT_STREQ(armed->vActionClips[c.action]->GetName(), c.armed);
    EXPECT_STREQ(bare->vActionClips[c.action]->GetName(), c.bare);
  }
  EXPECT_EQ(armed->vActionClips[16], nullptr);
  EXPECT_EQ(armed->vActionClips[60], nullptr);
  // The weapon's clips are told the ids they are bound to.
  EXPECT_EQ(CSarvokCreature::GetClipActionId(armed->vActionClips[3]), 3);
  // The id stored in a clip need not be the slot it was found in: the clip in slot 11 answers 12
  // and the one in slot 0 answers 70. It cannot be used as an index back into vActionClips.
  EXPECT_EQ(CSarvokCreature::GetClipActionId(armed->vActionClips[11]), 12);
  EXPECT_EQ(CSarvokCreature::GetClipActionId(armed->vActionClips[0]), 70);
}

TEST_F(FighterWorldTest, PeekFollowsTheSideInput) {
  CSarvokAvatar* f = Standing(fightertest::Record(10, false), {0, 0, 0});
  InputEvent peek;
  peek.iAction = 62;
  f->HandleInput(peek);
  EXPECT_TRUE(f->bPeek);
  f->fSideInput = -1.0f;
  f->Update(kDt);  // the control step clears the inputs only with a script
  EXPECT_EQ(f->GetCurrentAction(), FighterAction::PeekLeftIn);
  // The input is given again before each update. The action must stay the same throughout, as the
  // clip time read below depends on it.
  for (int i = 0; i < 5; ++i) {
    world->dGameTime += kDt;
    f->fSideInput = -1.0f;
    f->Update(kDt);
  }
  EXPECT_EQ(f->GetCurrentAction(), FighterAction::PeekLeftIn);
  const float t = f->GetCurrentClipTime();
  const float length = f->GetActionClipLength(FighterAction::PeekLeftOut);
  f->fSideInput = 0.0f;
  // ChooseAnimation is called by itself so that no update moves the new clip on before its time is
  // read. The way out starts at its length less the time already played: 0.2 s into the peek, a
  // one-second clip would start at 0.8 s.
  f->ChooseAnimation(kDt);
  EXPECT_EQ(f->GetCurrentAction(), FighterAction::PeekLeftOut);
  EXPECT_NEAR(f->GetCurrentClipTime(), length - t, 1e-4f);
}

TEST_F(FighterWorldTest, TheToggleSwapsWalkAndRun) {
  CSarvokAvatar* f = AddFighter(fightertest::Record(10, false), {0, 0, 0});
  InputEvent toggle;
  toggle.iAction = 53;
  f->HandleInput(toggle);
  EXPECT_EQ(f->iMovementMode, 1);
  f->HandleInput(toggle);
  EXPECT_EQ(f->iMovementMode, 0);
  // Mode 3 is neither walk nor run, so the toggle leaves it alone.
  f->SetMovementMode3();
  f->HandleInput(toggle);
  EXPECT_EQ(f->iMovementMode, 3);
  // The use-item event never reaches the body.
  InputEvent use;
  use.iAction = 42;
  f->HandleInput(use);
  EXPECT_FALSE(f->bUseItem);
}

class CountingCombat : public CFighterCombatHandler {
public:
  void OnDestroyed(CSarvokAvatar&) override { ++iDestroyed; }
  void PlayDeathAnimation(CSarvokAvatar&, int32_t, int) override { ++iDeathClips; }
  int iDestroyed = 0;
  int iDeathClips = 0;
};

TEST_F(FighterWorldTest, ADamageOverTimeKillReportsTheDeathOnce) {
  CountingCombat combat;
  // The handler is set for the whole program and lives on this test's stack, so it is taken out
  // again before the test returns.
  SetFighterCombatHandler(&combat);
  CSarvokAvatar* f = Standing(fightertest::Record(10, false), {0, 0, 0});
  ASSERT_FLOAT_EQ(f->fMaxDamage, 300.0f);
  CSarvokEffectInfo poison;
  // The damage equals the fighter's maximum, so death comes after about 30 of the 60 steps. The
  // effect lasts 5 s and is still running afterwards, which gives a second report of the death
  // time to show up.
  poison.fDamageOverTime = 300.0f;  // dead within a second
  poison.fMinDuration = poison.fMaxDuration = 5.0f;
  f->fighterEffects.Add(new CSarvokCombatEffect(-1, f->GetObjectId(), &poison));
  Step(f, 60);
  EXPECT_FALSE(f->IsAlive());
  EXPECT_EQ(combat.iDestroyed, 1);
  EXPECT_EQ(combat.iDeathClips, 1);
  EXPECT_NE(f->fDeathTime, FLT_MAX);
  // The display accumulator has the damage that was dealt.
  EXPECT_NEAR(f->fDisplayDamage, f->fDamage, 1e-2f);
  // A dead fighter is no collider and leaves the grid lookup.
  EXPECT_EQ(f->uObjectFlags & ObjectFlags::ColliderObject, 0u);
  EXPECT_FALSE(f->bGridLookupByPosition);
  SetFighterCombatHandler(nullptr);
}

TEST_F(FighterWorldTest, StunsHoldTheFighterUntilItIsStruck) {
  CSarvokAvatar* f = Standing(fightertest::Record(10, false), {0, 0, 0});
  CSarvokEffectInfo stun;
  stun.iStun = 2;
  f->fighterEffects.Add(new CSarvokCombatEffect(-1, f->GetObjectId(), &stun));
  f->vVelocity.Set(2, 0, 0);
  f->Update(kDt);
  EXPECT_TRUE(f->bStunned);
  EXPECT_EQ(f->fighterEffects.Size(), 1u);
  // A landed hit ends a stun of 2 on the next tick.
  f->bHitFlag = true;
  // The effect list is ticked directly, without a full update of the fighter.
  f->fighterEffects.Update(kDt);
  EXPECT_EQ(f->fighterEffects.Size(), 0u);
}

TEST_F(FighterWorldTest, EquipmentIsMadeFromTheWornItems) {
  CSarvokAvatar* f = AddFighter(fightertest::Record(10, true, true), {0, 0, 0});
  // Every slot holds an object even when nothing is worn. The helm slot has a placeholder entry
  // whose IsEffective is false, so code must ask that and not test for null.
  for (int type = 0; type < kEquipTypeCount; ++type) ASSERT_NE(f->GetEquipment(type), nullptr) << type;
  EXPECT_EQ(f->pWeapon->pInfo->sId, fightertest::kSwordId);
  EXPECT_EQ(f->pShield->pInfo->sId, fightertest::kShieldId);
  EXPECT_TRUE(f->pShield->IsEffective());
  EXPECT_EQ(f->pHelm->pInfo->sId, "NO_HELM_ID");
  EXPECT_FALSE(f->pHelm->IsEffective());

  // Destroying the weapon takes it off and falls back to the empty entry.
  f->SetEquipment(kEquipWeapon, -1, true);
  // SetEquipment replaces the object in the slot, so pWeapon has to be read again after the call.
  // The worn item leaves the fighter's record as well.
  ASSERT_NE(f->pWeapon, nullptr);
  EXPECT_EQ(f->pWeapon->pInfo->sName, "No Weapon");
  EXPECT_FALSE(f->record.HasWornItem(kEquipWeapon));
}

TEST_F(FighterWorldTest, EquipmentNodesShowTheWornLooks) {
  CSarvokAvatar* f = AddFighter(fightertest::Record(10, true, true), {0, 0, 0});
  std::map<std::string, CMeshInstance*> nodes;
  for (const MeshChildEntry& c : f->pMeshInstance->GetChildren())
    if (c.pInstance) nodes[c.pInstance->GetMesh()->GetName()] = c.pInstance;
  ASSERT_EQ(nodes.size(), fightermesh::EquipmentNodes().size());
  struct Case {
    const char* node;
    int hidden;
  } cases[] = {
      {"NO_WEAPON", 1},      {"JOINT_K1", 0},      {"JOINT_S1", 1},        {"JOINT_R2", 1},
      {"JOINT_ARROW", 1},    {"JOINT_K2_drop", 1}, {"NO_SHIELD", 1},       {"JOINT_Shield_A", 0},
      {"JOINT_Shield_B", 1}, {"JOINT_HEAD", 0},    {"JOINT_Helmet_A", 1},  {"JOINT_Arm_NONE", 0},
      {"JOINT_Arm_A", 1},    {"JOINT_BODY_V2", 1}, {"HELPER_grip", 1},     {"Belt", 0},
  };
  for (const Case& c : cases) EXPECT_EQ(nodes.at(c.node)->bHidden, c.hidden) << c.node;
  // The trail follows the weapon node that is showing, and moves to the empty-hand node once the
  // weapon is gone.
  EXPECT_EQ(f->pTrailInstance, nodes.at("JOINT_K1"));

  // Without a weapon the "No weapon" look shows.
  f->SetEquipment(kEquipWeapon, -1, true);
  EXPECT_EQ(nodes.at("NO_WEAPON")->bHidden, 0);
  EXPECT_EQ(nodes.at("JOINT_K1")->bHidden, 1);
  EXPECT_EQ(f->pTrailInstance, nodes.at("NO_WEAPON"));
}

}  // namespace

namespace {

using FighterTeamTest = TeamSessionWorldTest;

TEST_F(FighterTeamTest, LeavingTheWorldRespawnsAtAStartOfTheTeam) {
  auto* team = new CTeam;
  const int32_t teamId = world->AddObject(team, -1);
  TTransform start = TTransform::Identity();
  start.origin.Set(10, 12, 1);
  team->AddStartPosition(start, 0);
  CSarvokAvatar* f = Standing(fightertest::Record(10, false), {0, 0, 0});
  f->SetOwnerId(teamId);
  ASSERT_EQ(f->GetOwnerTeamId(), teamId);
  TTransform away = TTransform::Identity();
  away.origin.Set(150, 0, 0);
  // PlaceAt by itself does not count as a spawn, as the lone fighter's count of 1 shows further
  // down. The next step finds the fighter outside the world and sends it to the team's start,
  // which raises the count from 1 to 2.
  f->PlaceAt(away);
  Step(f, 1);
  EXPECT_EQ(f->iSpawnCount, 2);
  EXPECT_NEAR(f->transform.origin.x, 10.0f, 0.5f);
  EXPECT_NEAR(f->transform.origin.y, 12.0f, 0.5f);

  // Without a team it stays where it is.
  CSarvokAvatar* lone = Standing(fightertest::Record(10, false), {-10, 0, 0});
  lone->PlaceAt(away);
  Step(lone, 1);
  EXPECT_EQ(lone->iSpawnCount, 1);
  EXPECT_GT(lone->transform.origin.x, 100.0f);
}

}  // namespace

namespace {

TEST(FighterSelection, DigitsTakeTheirCellOfTheSheet) {
  CSarvokAvatar f;
  f.SetSelectionNumber(7);  // column 2, row 1
  EXPECT_EQ(f.iSelectionNumber, 7);
  // The first two entries are the right and left edges of the cell, 3 and 2 column widths along;
  // the last two bound its row, 0.125 high. The sheet has five digits to a row, so 7 = 1 x 5 + 2.
  EXPECT_FLOAT_EQ(f.fDigitRect[0], 3 * 0.1953125f);
  EXPECT_FLOAT_EQ(f.fDigitRect[1], 2 * 0.1953125f);
  EXPECT_FLOAT_EQ(f.fDigitRect[2], 0.75f);
  EXPECT_FLOAT_EQ(f.fDigitRect[3], 0.875f);
  // A number outside the digits is stored as -1 and does not leave the earlier 7 standing.
  f.SetSelectionNumber(10);
  EXPECT_EQ(f.iSelectionNumber, -1);
  f.SetSelectionNumber(-3);
  EXPECT_EQ(f.iSelectionNumber, -1);
}

}  // namespace
