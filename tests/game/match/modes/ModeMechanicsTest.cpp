#include <gtest/gtest.h>

#include <cfloat>
#include <cstring>
#include <memory>

#include "game/fighters/ai/ZubControlAI.h"
#include "game/fighters/nav/NavGrid.h"
#include "game/fighters/special/WeaponPowerup.h"
#include "game/fighters/special/ArenaSwitch.h"
#include "core/math/CameraView.h"
#include "core/resource/ResourceCache.h"
#include "game/match/RootGameLogic.h"
#include "game/match/modes/CircleGameLogic.h"
#include "game/match/modes/PedestalGameLogic.h"
#include "game/match/modes/PedestalLayout.h"
#include "game/match/modes/TagTeamGameLogic.h"
#include "game/match/modes/ThunderdomeGameLogic.h"
#include "objects/structure/StructureBody.h"
#include "scene/instance/MeshInstance.h"
#include "spatial/octree/ObjectFlags.h"
#include "spatial/octree/Octree.h"
#include "support/ModeTestWorld.h"
#include "support/PhysicsMeshes.h"

namespace {
using modetest::ModeWorld;
constexpr int32_t P = TeamState::Playing, W = TeamState::Victorious, L = TeamState::Defeated;
}  // namespace

// ---- tag team

TEST(TagTeam, TheSecondMemberStartsOutsideTheFight) {
  ModeWorld m(3);
  CSarvokAvatar* a = m.AddFighter(1);
  CSarvokAvatar* b = m.AddFighter(1);
  CSarvokAvatar* solo = m.AddFighter(2);
  CTagTeamGameLogic::BenchSecondMembers(m.Session());
  EXPECT_TRUE(a->bInPlay);
  EXPECT_FALSE(b->bInPlay);
  EXPECT_TRUE(solo->bInPlay);
}

TEST(TagTeam, ATagNeedsTimeAndReachAndTheLeaverRecoversTowardsItsShare) {
  ModeWorld m(2);
  CSarvokAvatar* fighter = m.AddFighter(1, {0, 0, 0});
  CSarvokAvatar* partner = m.AddFighter(1, {1, 0, 0});
  CTagTeamGameLogic::BenchSecondMembers(m.Session());
  partner->fDamage = 50.0f;
  fighter->fDamage = 60.0f;
  CTagTeamGameLogic logic;
  logic.fTagClock = 3.0f;  // near, but too soon
  logic.StepTeam(*m.Team(1), 1.0f);
  EXPECT_TRUE(fighter->bInPlay);
  EXPECT_FLOAT_EQ(partner->fDamage, 49.0f);  // towards 0 before any tag
  logic.fTagClock = 6.0f;
  partner->transform.origin = TVector3(2, 0, 0);  // in time, out of reach
  logic.StepTeam(*m.Team(1), 0.0f);
  EXPECT_TRUE(fighter->bInPlay);
  partner->transform.origin = TVector3(1, 0, 0);
  logic.StepTeam(*m.Team(1), 1.0f);
  EXPECT_FALSE(fighter->bInPlay);  // no control AI: it leaves where it stands
  EXPECT_TRUE(partner->bInPlay);
  EXPECT_FLOAT_EQ(logic.fTagClock, 0.0f);
  EXPECT_FLOAT_EQ(logic.fHealTarget, 35.0f);
  // The one that was waiting still recovered this step.
  EXPECT_FLOAT_EQ(partner->fDamage, 49.0f + (35.0f - 49.0f) * 0.02f);
  logic.StepTeam(*m.Team(1), 1.0f);
  EXPECT_FLOAT_EQ(fighter->fDamage, 60.0f + (35.0f - 60.0f) * 0.02f);
}

TEST(TagTeam, TheShareNeverGoesBelowZeroAndAFallBringsThePartnerIn) {
  ModeWorld m(2);
  CSarvokAvatar* fighter = m.AddFighter(1, {0, 0, 0});
  CSarvokAvatar* partner = m.AddFighter(1, {0.5f, 0, 0});
  CTagTeamGameLogic::BenchSecondMembers(m.Session());
  fighter->fDamage = 10.0f;
  CTagTeamGameLogic logic;
  logic.fTagClock = 5.5f;
  logic.StepTeam(*m.Team(1), 0.0f);
  EXPECT_FLOAT_EQ(logic.fHealTarget, 0.0f);
  EXPECT_TRUE(partner->bInPlay);
  m.Kill(partner);
  logic.StepTeam(*m.Team(1), 0.1f);
  EXPECT_TRUE(fighter->bInPlay);
}

// ---- circle

TEST(CircleTime, ShownAsMinutesAndSeconds) {
  const struct {
    float seconds;
    const char* text;
  } cases[] = {{0.0f, "0:00"}, {9.99f, "0:09"}, {65.4f, "1:05"}, {600.0f, "10:00"}};
  for (const auto& c : cases) {
    char text[16];
    CLoveOfQuarnGameLogic::FormatTime(c.seconds, text, sizeof text);
    EXPECT_STREQ(text, c.text) << c.seconds;
  }
}

TEST(CircleTime, TheLabelSitsOverTheHeadAThirdFurtherFromTheMiddleRow) {
  // A 90-degree lens on a 640 by 480 screen from the origin along x: at
  // depth 10 the screen spans 10 units either side and 7.5 up and down.
  CameraView view;
  view.view = TTransform::Identity();
  view.SetFov(1.5707964f);
  const struct {
    TVector3 fighter;
    bool shown;
    int x, y;
  } cases[] = {
      {{10, 3.1f, 5.2f}, true, 205, -96},   // head at row 9.6: 76 rows higher
      {{10, -3.1f, -9.2f}, true, 404, 516},  // head at row 470.4: 76 rows lower
      {{-10, 0, 0}, false, 0, 0},            // behind the camera
      {{0, 4, 0}, false, 0, 0},              // beside it
  };
  for (const auto& c : cases) {
    int x = 0, y = 0;
    EXPECT_EQ(CCircleTimeLabels::PlaceLabel(view, c.fighter, 640, 480, x, y), c.shown) << c.fighter.x;
    if (!c.shown) continue;
    EXPECT_EQ(x, c.x) << c.fighter.y;
    EXPECT_EQ(y, c.y) << c.fighter.z;
  }
}

TEST(CircleTime, EachFighterInsideAddsTheStepAndTheClockRunsDown) {
  ModeWorld m(3);
  m.AddFighter(1, {0.5f, 0, 0});
  m.AddFighter(1, {0, -1.25f, 0});
  m.AddFighter(1, {0, 0, 0}, false);  // fallen inside: still counts
  m.AddFighter(2, {1.3f, 0, 0});
  CLoveOfQuarnGameLogic logic;
  logic.bHasCircle = true;
  logic.StepClock(m.Session(), 0.5f);
  EXPECT_FLOAT_EQ(logic.GetCircleTime(1), 1.5f);
  EXPECT_FLOAT_EQ(logic.GetCircleTime(2), 0.0f);
  EXPECT_FLOAT_EQ(logic.fTimeLeft, 119.5f);
  logic.StepClock(m.Session(), 500.0f);
  EXPECT_FLOAT_EQ(logic.fTimeLeft, 0.0f);
  EXPECT_FLOAT_EQ(logic.GetCircleTime(9), 0.0f);
}

TEST(CircleTime, WithoutTheCircleMarkerNobodyGainsTime) {
  ModeWorld m(2);
  m.AddFighter(1, {0, 0, 0});
  CLoveOfQuarnGameLogic logic;  // no marker found
  logic.StepClock(m.Session(), 1.0f);
  EXPECT_FLOAT_EQ(logic.GetCircleTime(1), 0.0f);
  EXPECT_FLOAT_EQ(logic.fTimeLeft, 119.0f);
}

TEST(CircleRule, EliminationFirstThenTheMostTimeWithAStandingFirstFighter) {
  struct Case {
    const char* name;
    float timeLeft, player, other;
    bool otherFirstDown;
    bool decided;
    int32_t playerState, otherState, result;
  };
  const Case cases[] = {
      {"TimeLeft", 10.0f, 0.0f, 0.0f, false, false, P, P, 0},
      {"MostTimeWins", 0.0f, 5.0f, 4.0f, false, true, W, P, SessionResult::ByTime},
      {"NobodyInTheCircle", 0.0f, 0.0f, 0.0f, false, true, L, P, SessionResult::ByTime},
      {"TieKeepsTheLowerTeam", 0.0f, 4.0f, 4.0f, false, true, W, P, SessionResult::ByTime},
      {"FirstFighterDownCannotWin", 0.0f, 1.0f, 9.0f, true, true, W, P, SessionResult::ByTime},
      {"OtherAhead", 0.0f, 1.0f, 9.0f, false, true, L, P, SessionResult::ByTime},
  };
  for (const Case& c : cases) {
    ModeWorld m(3);
    m.AddFighter(1);
    m.AddFighter(2, {0, 0, 0}, !c.otherFirstDown);
    m.AddFighter(2);
    CLoveOfQuarnGameLogic logic;
    logic.fTimeLeft = c.timeLeft;
    logic.fCircleTime[0] = c.player;
    logic.fCircleTime[1] = c.other;
    EXPECT_EQ(DecideForCircle(m.Session(), logic, true), c.decided) << c.name;
    EXPECT_EQ(m.State(1), c.playerState) << c.name;
    EXPECT_EQ(m.State(2), c.otherState) << c.name;
    EXPECT_EQ(m.Session().iMatchResult, c.result) << c.name;
  }
}

TEST(CircleRule, TheLastTeamStandingWinsBeforeTheTime) {
  ModeWorld m(3);
  m.AddFighter(1, {0, 0, 0}, false);
  m.AddFighter(2);
  CLoveOfQuarnGameLogic logic;
  EXPECT_TRUE(DecideForCircle(m.Session(), logic, true));
  EXPECT_EQ(m.State(1), L);
  EXPECT_EQ(m.State(2), W);
  EXPECT_EQ(m.Session().iMatchResult, SessionResult::Decided);
}

// ---- pedestal

TEST(PedestalLayout, SectionsByPointAndTheirEdges) {
  const struct {
    float dx, dy;
    int drop;  // -2 off the platform
  } cases[] = {{0.0f, 0.0f, 0},   {1.9f, 9.9f, 0},  {-0.3f, 1.0f, -2}, {1.0f, -0.3f, -2}, {4.5f, 3.0f, -1},
               {8.5f, 5.0f, 1},   {5.0f, 0.5f, 2},  {3.0f, 5.0f, 3},   {7.0f, 5.0f, 4},   {10.0f, 5.0f, -2},
               {5.0f, 10.0f, -2}, {11.0f, 5.0f, -2}};
  for (const auto& c : cases) EXPECT_EQ(pedestal::DropNumberAt(c.dx, c.dy), c.drop) << c.dx << "," << c.dy;
  int i = 0, j = 0;
  ASSERT_TRUE(pedestal::SectionAtInclusive(10.0f, 10.0f, i, j));
  EXPECT_EQ(i, 4);
  EXPECT_EQ(j, 4);
  EXPECT_FALSE(pedestal::SectionAtInclusive(-0.01f, 3.0f, i, j));
}

TEST(PedestalClock, DropsEveryTwentySecondsWithARumbleTwoBefore) {
  ModeWorld m(2);
  CPedestalGameLogic logic;
  logic.vOrigin = TVector3(0, 0, 5.0f);
  for (int k = 0; k < pedestal::kSections; ++k) logic.vSectionPositions[k] = TVector3(0, 0, 5.0f);
  logic.StepClock(17.9f, false);
  EXPECT_EQ(logic.iRumbleCounter, 0);
  logic.StepClock(50.0f, true);  // held: nothing moves on
  EXPECT_EQ(logic.iRumbleCounter, 0);
  logic.StepClock(0.2f, false);
  EXPECT_EQ(logic.iRumbleCounter, 1);
  EXPECT_EQ(logic.iDropCounter, 0);
  EXPECT_TRUE(logic.IsOnDroppingSection(1.0f, 9.0f));
  EXPECT_FALSE(logic.IsOnDroppingSection(9.0f, 1.0f));
  EXPECT_FALSE(logic.IsOnDroppingSection(-1.0f, 1.0f));
  logic.StepClock(1.89f, false);
  EXPECT_EQ(logic.iDropCounter, 0);
  logic.StepClock(0.02f, false);  // the drop's own step moves the group too
  EXPECT_EQ(logic.iDropCounter, 1);
  EXPECT_EQ(logic.iFallSounds, 1);
  EXPECT_FLOAT_EQ(logic.vSectionVelocities[0].z, -10.0f);
  EXPECT_FLOAT_EQ(logic.vSectionVelocities[5].z, 0.0f);
  EXPECT_TRUE(logic.IsOnDroppingSection(9.0f, 1.0f));
  logic.StepClock(0.2f, false);
  EXPECT_NEAR(logic.vSectionPositions[0].z, 5.0f - 0.2f - 2.0f, 1e-4f);
  logic.StepClock(1.0f, false);  // comes to rest 4.9 below the origin
  EXPECT_NEAR(logic.vSectionPositions[0].z, 0.1f, 1e-4f);
  EXPECT_FLOAT_EQ(logic.vSectionVelocities[0].z, 0.0f);
  for (int t = 0; t < 10; ++t) logic.StepClock(20.0f, false);
  EXPECT_EQ(logic.iFallSounds, 5);  // five groups, then nothing left
  EXPECT_GT(logic.iDropCounter, 5);
  EXPECT_FLOAT_EQ(logic.vSectionPositions[2 * pedestal::kSide + 2].z, 5.0f);  // the middle stays
}

TEST(PedestalSafeNode, NeverOnAFallenOrNextSectionAndNoneWhenAllAreGone) {
  CNavGrid grid(nullptr);
  ASSERT_TRUE(grid.SetLayout({0, 0, 0}, 12, 12));
  ASSERT_TRUE(grid.AllocateNodes());
  const TVector3 origin(0, 0, 0);
  for (int counter = 0; counter < 6; ++counter) {
    const int n = CPedestalGameLogic::FindSafeNodeIn(grid, origin, counter, 1.0f, 1.0f, 3.0f);
    ASSERT_GE(n, 0) << counter;  // the three middle sections always stay
    const TVector3& p = grid.GetNode(n)->position;
    int i = 0, j = 0;
    ASSERT_TRUE(pedestal::SectionAtInclusive(p.x, p.y, i, j));
    const int drop = pedestal::kDropOrder[i][j];
    EXPECT_TRUE(drop == -1 || drop > counter) << counter;
  }
  // Only nodes on the outer ring of a 12 by 12 grid shifted off the middle.
  CNavGrid ring(nullptr);
  ASSERT_TRUE(ring.SetLayout({-20, -20, 0}, 12, 12));
  ASSERT_TRUE(ring.AllocateNodes());
  EXPECT_EQ(CPedestalGameLogic::FindSafeNodeIn(ring, origin, 0, 1.0f, 1.0f, 3.0f), -1);
  CPedestalGameLogic logic;
  EXPECT_EQ(logic.FindSafeNode(1.0f, 1.0f, 0.0f, 3.0f), -1);  // no grid in the world
}

// A section that drops takes its collision out of the tree with it: its
// faces are what fighters stand on, and left behind they would hold them
// up over the gap. The others stay to be stood on.
TEST(PedestalDrop, ASectionsCollisionLeavesTheTreeAndTheOthersStay) {
  ModeWorld m(3);
  COctree* octree = m.world->GetOctree();
  ASSERT_NE(octree, nullptr);
  octree->CreateRoot(TAabb{{-50, -50, -50}, {50, 50, 50}});
  auto slab = phystest::Build(phystest::Floor(2, 1.0f, 1.0f));
  CPedestalGameLogic logic;
  CStructureBody first, kept;  // row 0 drops first; row 2's middle never
  TTransform at = TTransform::Identity();
  ASSERT_TRUE(first.SetupFromMesh(at, slab.get(), false, true, true, true, false));
  at.origin = TVector3(4, 4, 0);
  ASSERT_TRUE(kept.SetupFromMesh(at, slab.get(), false, true, true, true, false));
  first.OnAdded(true);
  kept.OnAdded(true);
  CPedestalGameLogic::PrepareSection(first);
  EXPECT_EQ(first.pMeshInstance->bStaticLighting, 0);
  EXPECT_TRUE(first.GetFlags() & GameObjectFlags::UpdatedLocal);
  logic.pSections[0] = &first;
  logic.pSections[2 * pedestal::kSide + 2] = &kept;
  auto ground = [&](float x, float y) {
    RayInfo ray(TVector3(x, y, 10.0f), TVector3(x, y, -10.0f));
    ray.hit.t = FLT_MAX;
    return octree->IntersectRay(ray, nullptr, ObjectFlags::StaticTerrain, true, 0.1f, 0);
  };
  ASSERT_TRUE(ground(0.5f, 0.5f));
  ASSERT_TRUE(ground(4.5f, 4.5f));
  logic.DropNextSections();
  EXPECT_FALSE(ground(0.5f, 0.5f));
  EXPECT_TRUE(ground(4.5f, 4.5f));
  EXPECT_LT(logic.vSectionVelocities[0].z, 0.0f);
  EXPECT_EQ(logic.iDropCounter, 1);
  logic.pSections[0] = logic.pSections[2 * pedestal::kSide + 2] = nullptr;
}

// Any fighter below the platform dies, whatever its team or place in it:
// one spared down there could never be reached, and the match would stall.
TEST(PedestalRule, AFallKillsNowAndCountsAtTheNextDecision) {
  ModeWorld m(4);
  CSarvokAvatar* high = m.AddFighter(1, {0, 0, 1.0f});
  CSarvokAvatar* low1 = m.AddFighter(1, {0, 0, 0.2f});  // second member
  CSarvokAvatar* faller = m.AddFighter(2, {0, 0, 0.3f});
  CSarvokAvatar* third = m.AddFighter(3, {0, 0, 0.0f});  // team 3
  CSarvokAvatar* edge = m.AddFighter(3, {0, 0, 0.5f});   // at the height: stands
  CPedestalGameLogic logic;
  EXPECT_FALSE(DecideForPedestal(m.Session(), logic));
  EXPECT_FALSE(faller->IsAlive());
  EXPECT_FALSE(low1->IsAlive());
  EXPECT_FALSE(third->IsAlive());
  EXPECT_TRUE(high->IsAlive());
  EXPECT_TRUE(edge->IsAlive());
  m.Kill(edge);
  EXPECT_TRUE(DecideForPedestal(m.Session(), logic));
  EXPECT_EQ(m.State(1), W);
  EXPECT_EQ(m.Session().iMatchResult, SessionResult::Decided);
}

TEST(PedestalRule, ThePlayersTeamOutLosesWhileTwoOthersStand) {
  ModeWorld m(4);
  m.AddFighter(1, {0, 0, 1.0f}, false);
  m.AddFighter(2, {0, 0, 1.0f});
  m.AddFighter(3, {0, 0, 1.0f});
  CPedestalGameLogic logic;
  EXPECT_TRUE(DecideForPedestal(m.Session(), logic));
  EXPECT_EQ(m.State(1), L);
  EXPECT_EQ(m.State(2), P);
}

// ---- weapon scramble

TEST(WeaponScramble, APickedUpWeaponWearsOutOnlyUnderTheControlAI) {
  ModeWorld m(2);
  CSarvokAvatar* player = m.AddFighter(1);
  CSarvokAvatar* bot = m.AddFighter(1);
  auto* ai = new CZubControlAI();
  ai->SetFighterRecord(bot);
  bot->SetBehaviour(ai);
  for (CSarvokAvatar* f : {player, bot}) {
    f->record.iInventory[0] = 7;
    f->record.uWorn[1] = 0;  // the weapon's field wears slot 0
    f->iHitsLanded = 2;
  }
  EXPECT_FALSE(CThunderdomeGameLogic::WearOut(*bot));  // two hits are not enough
  player->iHitsLanded = bot->iHitsLanded = 3;
  EXPECT_FALSE(CThunderdomeGameLogic::WearOut(*player));
  EXPECT_EQ(player->record.iInventory[0], 7);
  EXPECT_TRUE(CThunderdomeGameLogic::WearOut(*bot));
  EXPECT_EQ(bot->record.iInventory[0], -1);
  // Nothing is left worn from the empty slot: the season can arm him again.
  EXPECT_EQ(bot->record.uWorn[1], FighterRecord::kNotWorn);
  EXPECT_EQ(player->record.uWorn[1], 0);
}

// The weapon waits for the charge: while the control AI's attack timer
// runs the weapon stays, and the fighter's second attack-rate factor runs
// the timer down faster.
TEST(WeaponScramble, AWeaponWearsOutOnlyOnceTheChargeHasRunDown) {
  ModeWorld m(2);
  CSarvokAvatar* slow = m.AddFighter(1);
  CSarvokAvatar* fast = m.AddFighter(1);
  fast->fAttackRateFactor[1] = 2.0f;
  for (CSarvokAvatar* f : {slow, fast}) {
    auto* ai = new CZubControlAI();
    ai->SetFighterRecord(f);
    f->SetBehaviour(ai);
    f->record.iInventory[0] = 7;
    f->iHitsLanded = 3;
    ai->GetCombat().fAttackTimer = 1.0f;
    EXPECT_FALSE(CThunderdomeGameLogic::WearOut(*f));
    ai->GetCombat().Update(0.6f);
  }
  EXPECT_FALSE(CThunderdomeGameLogic::WearOut(*slow));
  EXPECT_EQ(slow->record.iInventory[0], 7);
  EXPECT_TRUE(CThunderdomeGameLogic::WearOut(*fast));
  EXPECT_EQ(fast->record.iInventory[0], -1);
}

TEST(WeaponScramble, TheNearestAvailablePowerupOrdinaryFirst) {
  ModeWorld m(2);
  std::unique_ptr<CWeaponPowerup> near(new CWeaponPowerup(false)), far(new CWeaponPowerup(false)),
      strong(new CWeaponPowerup(true));
  CThunderdomeGameLogic logic;
  EXPECT_EQ(logic.FindNearestPowerup({0, 0, 0}, false), -1);
  logic.vPowerups = {{far.get(), {9, 0, 0}, false}, {strong.get(), {1, 0, 0}, true}, {near.get(), {2, 0, 0}, false}};
  EXPECT_EQ(logic.FindNearestPowerup({0, 0, 0}, false), 2);
  near->bAvailable = false;
  EXPECT_EQ(logic.FindNearestPowerup({0, 0, 0}, false), 0);
  EXPECT_EQ(logic.FindNearestPowerup({0, 0, 0}, true), 1);
  EXPECT_EQ(logic.FindNearestWeapon(0, 0, 0, true), -1);  // no grid
}

TEST(WeaponScramble, OnlyTheFirstFighterStartsBareAndEndsWithItsOwnKitAndTheMatchCounts) {
  ModeWorld m(2);
  CThunderdomeGameLogic logic;
  EXPECT_FALSE(logic.StripFirstFighter(m.Session()));  // no first fighter: nothing touched
  CSarvokAvatar* first = m.AddFighter(1);
  CSarvokAvatar* second = m.AddFighter(1);
  for (CSarvokAvatar* f : {first, second}) {
    f->record.iInventory[0] = 7;
    f->record.iInventory[5] = 9;
  }
  ASSERT_TRUE(logic.StripFirstFighter(m.Session()));
  for (int slot = 0; slot < FighterRecord::kInventorySlots; ++slot) EXPECT_EQ(first->record.iInventory[slot], -1);
  EXPECT_EQ(second->record.iInventory[0], 7);
  EXPECT_EQ(second->record.iInventory[5], 9);
  first->record.iInventory[0] = 3;  // a picked-up weapon
  first->record.uMatchKills = 2;
  logic.RestoreRecord(m.Session());
  EXPECT_EQ(first->record.iInventory[0], 7);
  EXPECT_EQ(first->record.iInventory[5], 9);
  EXPECT_EQ(first->record.uMatchKills, 2);
}

// A weapon of the player's own that wore out in the scramble, or one picked
// up there, is the match's: the season keeps the kit each fighter came with.
TEST(WeaponScramble, TheOtherFightersEndWithTheKitTheyCameWith) {
  ModeWorld m(2);
  CThunderdomeGameLogic logic;
  CSarvokAvatar* first = m.AddFighter(1);
  CSarvokAvatar* worn = m.AddFighter(1);
  CSarvokAvatar* bare = m.AddFighter(1);
  worn->record.iInventory[0] = 7;
  worn->record.uWorn[0] = 0;
  bare->record.iInventory[0] = -1;
  first->record.iInventory[0] = 4;
  ASSERT_TRUE(logic.StripFirstFighter(m.Session()));
  // In the match: the bought weapon wears out, the bare fighter picks one up.
  for (uint8_t& w : worn->record.uWorn)
    if (w == 0) w = FighterRecord::kNotWorn;
  worn->record.iInventory[0] = -1;
  worn->record.uMatchKills = 1;
  bare->record.iInventory[0] = 3;
  logic.RestoreRecord(m.Session());
  EXPECT_EQ(first->record.iInventory[0], 4);
  EXPECT_EQ(worn->record.iInventory[0], 7);
  EXPECT_EQ(worn->record.uWorn[0], 0);
  EXPECT_EQ(worn->record.uMatchKills, 1);
  EXPECT_EQ(bare->record.iInventory[0], -1);
}

TEST(GameLogicFactory, EachGameTypeMakesItsMode) {
  const char* names[] = {"CTeamEliminationGameLogic", "CSenatorGameLogic",     "CMinotaurGameLogic",
                         "CSwitchGameLogic",          "CMarveliskGameLogic",   "CThunderdomeGameLogic",
                         "CTagTeamGameLogic",         "CInheritWeaponGameLogic", "CLoveOfQuarnGameLogic",
                         "CPedestalGameLogic"};
  for (int type = 0; type < 10; ++type) {
    std::unique_ptr<CRootGameLogic> logic(CreateGameLogic(type));
    ASSERT_NE(logic, nullptr) << type;
    EXPECT_STREQ(logic->GetName(), names[type]);
  }
  EXPECT_EQ(CreateGameLogic(10), nullptr);
}

// ---- switches

TEST(SwitchBody, AlwaysTheSwitchMeshWhateverTheRecordSays) {
  // The record's body model is held to the four fighter bodies; a switch on
  // a fighter body never finishes its drop and its gate's team stays in.
  EXPECT_STREQ(CSarvokAvatar::GetBodyMeshName(CSwitch::kSwitchBodyModel), "data/items/switch.mesh");
  ModeWorld m(10);
  CSwitch s;
  s.record.uBodyModel = 0;
  CResourceCache* cache = GetGameWorld() ? GetGameWorld()->GetResourceCache() : nullptr;
  const int expected = cache ? cache->GetIndex("data/items/switch.mesh") : -1;
  EXPECT_EQ(s.GetBodyMesh(), expected);
}
