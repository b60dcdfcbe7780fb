/*
 * Checks the rules that end a match in the senator, minotaur and switch modes, plus the timed
 * gates of the switch mode. The rule tests build a small ModeWorld, set who is alive, call a
 * Decide function and read back its return value, the team states and the session's match result.
 * The gate tests put the switches of a SwitchRig into a CSwitchGameLogic and step it by hand. The
 * last two also install state that outlives a test, a wake lookup or the team AI directory and
 * navigation grid, and remove it before they end.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "game/fighters/ai/ZubControlAI.h"
#include "game/fighters/nav/NavGrid.h"
#include "game/fighters/nav/WorldNavGrid.h"
#include "game/fighters/special/ArenaSwitch.h"
#include "game/fighters/special/TeamWake.h"
#include "game/fighters/teamai/TeamAIDirectory.h"
#include "game/fighters/teamai/scripted/ScriptedTeamAIs.h"
#include "game/match/RootGameLogic.h"
#include "game/match/modes/SenatorGameLogic.h"
#include "game/match/modes/SwitchGameLogic.h"
#include "game/rules/season/TeamRoster.h"
#include "game/rules/tables/LevelInfo.h"
#include "support/ModeTestWorld.h"

namespace {
using modetest::ModeWorld;
constexpr int32_t P = TeamState::Playing, W = TeamState::Victorious, L = TeamState::Defeated;

// One row of the senator table. The states are listed from team 1, so team t is found at index t -
// 1.
struct SenatorCase {
  const char* name;
  std::vector<int> living;  // teams 1..3; the senator's team is 2, allied with 1
  bool decided;
  std::vector<int32_t> states;
};

class SenatorRule : public ::testing::TestWithParam<SenatorCase> {};
}  // namespace

TEST_P(SenatorRule, HisSideWinsWhenTheEnemiesFallAndLosesWithHim) {
  const SenatorCase& c = GetParam();
  // The size counts the neutral entry 0, so 4 gives teams 1 to 3.
  ModeWorld m(4);
  m.Populate({c.living[0], c.living[1], c.living[2]});
  LevelTeamInfo challenge;
  challenge.iTeamAIType = CSenatorGameLogic::kSenatorTeamAIType;
  // Ties the senator's team 2 to the player's team 1. This is why both share a win, {W, W, L}, or
  // a loss, {L, L, W}.
  challenge.viTeamAlliances = {1};
  CSarvokTeamSettings senator;
  senator.pLevelTeam = &challenge;
  senator.iRosterIndex = 2;
  EXPECT_EQ(DecideForSenator(m.Session(), 2, &senator), c.decided);
  // An undecided match must leave the result at 0.
  EXPECT_EQ(m.Session().iMatchResult, c.decided ? SessionResult::Decided : 0);
  for (int t = 1; t <= 3; ++t) EXPECT_EQ(m.State(t), c.states[t - 1]) << "team " << t;
}

// In the last row only team 1 is out. That ends the match, yet teams 2 and 3 stay at Playing
// because neither has won nor fallen.
INSTANTIATE_TEST_SUITE_P(
    Cases, SenatorRule,
    ::testing::Values(SenatorCase{"EnemyStands", {1, 1, 1}, false, {P, P, P}},
                      SenatorCase{"EnemiesOutWinsForAllAllies", {1, 1, 0}, true, {W, W, L}},
                      SenatorCase{"SenatorFallsHisSideLoses", {1, 0, 1}, true, {L, L, W}},
                      SenatorCase{"PlayerOutOnlyPlayerLoses", {0, 1, 1}, true, {L, P, P}}),
    [](const ::testing::TestParamInfo<SenatorCase>& info) { return std::string(info.param.name); });

TEST(SenatorRuleEdges, WithoutASenatorsTeamTheTeamsFightItOut) {
  ModeWorld m(3);
  m.Populate({1, 1});
  // Taking the neutral entry as his team would decide this at once.
  EXPECT_FALSE(DecideForSenator(m.Session(), 0, nullptr));
  // Team 2 loses its only fighter, so team 1 is the last one standing.
  m.Kill(dynamic_cast<CSarvokAvatar*>(m.Team(2)->GetMember(0)));
  EXPECT_TRUE(DecideForSenator(m.Session(), 0, nullptr));
  EXPECT_EQ(m.State(1), W);
  EXPECT_EQ(m.State(2), L);
}

TEST(SenatorRuleEdges, AMissingRecordDecidesWithoutResults) {
  ModeWorld m(3);
  m.Populate({1, 1});
  // Team 2 is named as the senator's but has no settings. The call still returns true, so true
  // alone does not mean that a winner was set.
  EXPECT_TRUE(DecideForSenator(m.Session(), 2, nullptr));
  EXPECT_EQ(m.State(1), P);
  EXPECT_EQ(m.Session().iMatchResult, 0);
}

TEST(SenatorTeam, TheLastChallengeTeamWithTheSenatorsTeamAI) {
  LevelTeamInfo senatorAI, other;
  senatorAI.iTeamAIType = CSenatorGameLogic::kSenatorTeamAIType;
  TeamRoster roster;
  // An empty roster gives 0, the same index that DecideForSenator takes as having no senator's
  // team.
  EXPECT_EQ(CSenatorGameLogic::FindSenatorTeam(roster), 0);
  // Slots 2, 3 and 4 receive these in order. Slots 2 and 3 both match, and the expected 3 shows
  // that a later match replaces an earlier one.
  const LevelTeamInfo* kinds[] = {&senatorAI, &senatorAI, &other};
  for (int i = 0; i < 3; ++i) {
    roster.EnsureSlot(2 + i);
    roster.GetTeam(2 + i)->pLevelTeam = kinds[i];
  }
  EXPECT_EQ(CSenatorGameLogic::FindSenatorTeam(roster), 3);
}

TEST(SenatorMeter, FollowsTeamThreesFirstFighterAndStandsEmptyWithoutHim) {
  ModeWorld m(4);
  m.Populate({1, 1});
  EXPECT_FLOAT_EQ(CSenatorGameLogic::SenatorHealth(m.Session()), 0.0f);  // no team 3 member
  CSarvokAvatar* senator = m.AddFighter(3);
  // The meter shows the undamaged share: a quarter of the maximum taken leaves 0.75.
  senator->fDamage = 0.25f * senator->fMaxDamage;
  EXPECT_FLOAT_EQ(CSenatorGameLogic::SenatorHealth(m.Session()), 0.75f);
  // A maximum of zero must read as empty instead of being used as a divisor.
  senator->fMaxDamage = 0.0f;
  EXPECT_FLOAT_EQ(CSenatorGameLogic::SenatorHealth(m.Session()), 0.0f);
}

TEST(MinotaurRule, ThePlayerWinsWhenTeamThreeIsOutAndLosesWhenItFalls) {
  {
    ModeWorld m(4);
    // Team 3 has nobody alive, which is enough for the win although team 2 still stands.
    m.Populate({1, 1, 0});
    EXPECT_TRUE(DecideForMinotaur(m.Session()));
    EXPECT_EQ(m.State(1), W);
    EXPECT_EQ(m.Session().iMatchResult, SessionResult::Decided);
  }
  {
    ModeWorld m(3);  // no team 3: only the player's fall ends it
    m.Populate({1, 1});
    EXPECT_FALSE(DecideForMinotaur(m.Session()));
    m.Kill(dynamic_cast<CSarvokAvatar*>(m.Team(1)->GetMember(0)));
    EXPECT_TRUE(DecideForMinotaur(m.Session()));
    EXPECT_EQ(m.State(1), L);
  }
  {
    ModeWorld m(1);  // no player's team
    // With no team to judge, the match ends but the result stays at 0.
    EXPECT_TRUE(DecideForMinotaur(m.Session()));
    EXPECT_EQ(m.Session().iMatchResult, 0);
  }
}

namespace {
// Sets up one player in team 1 and one fighter behind each gate. Gate i belongs to team i + 2, so
// gate 0 holds team 2 and gate 6 holds team 8; the world must have room for them all.
struct SwitchRig {
  explicit SwitchRig(ModeWorld& m) {
    for (int i = 0; i < CSwitchGameLogic::kGates; ++i) {
      owned.push_back(std::make_unique<CSwitch>());
      switches[i] = owned.back().get();
    }
    m.AddFighter(1);
    for (int i = 0; i < CSwitchGameLogic::kGates; ++i) released[i] = m.AddFighter(i + 2);
  }
  // Keeps the switches alive; the raw array below only borrows them, in the form DecideForSwitches
  // takes.
  std::vector<std::unique_ptr<CSwitch>> owned;
  CSwitch* switches[CSwitchGameLogic::kGates] = {};
  CSarvokAvatar* released[CSwitchGameLogic::kGates] = {};
};
}  // namespace

TEST(SwitchRule, EachGateIsDoneByItsBrokenSwitchOrItsFallenTeam) {
  ModeWorld m(10);
  SwitchRig rig(m);
  EXPECT_FALSE(DecideForSwitches(m.Session(), rig.switches));
  // Gates 0 to 5 are done by their switches, which leaves gate 6 as the only open condition.
  for (int i = 0; i < 6; ++i) rig.switches[i]->SetState(SwitchState::Broken);
  EXPECT_FALSE(DecideForSwitches(m.Session(), rig.switches));
  m.Kill(rig.released[6]);  // its switch stands, its team is down
  EXPECT_TRUE(DecideForSwitches(m.Session(), rig.switches));
  EXPECT_EQ(m.State(1), W);
  EXPECT_EQ(m.Session().iMatchResult, SessionResult::Decided);
}

TEST(SwitchRule, ThePlayersFallLosesWhileAReleasedTeamStands) {
  ModeWorld m(10);
  SwitchRig rig(m);
  m.Kill(dynamic_cast<CSarvokAvatar*>(m.Team(1)->GetMember(0)));
  EXPECT_TRUE(DecideForSwitches(m.Session(), rig.switches));
  EXPECT_EQ(m.State(1), L);
}

TEST(SwitchRule, MissingSwitchesAndTeamsAreChecked) {
  ModeWorld m(4);  // teams 4 to 8 behind gates 2 to 6 are missing
  m.AddFighter(1);
  CSarvokAvatar* gate0 = m.AddFighter(2);
  CSwitch* none[CSwitchGameLogic::kGates] = {};
  // A null switch does not count as broken, so gate 0 still waits for team 2 to fall. Gate 1's
  // team 3 exists but has no fighters and holds nothing up.
  EXPECT_FALSE(DecideForSwitches(m.Session(), none));
  m.Kill(gate0);
  EXPECT_TRUE(DecideForSwitches(m.Session(), none));
  EXPECT_EQ(m.State(1), W);
}

TEST(GateClock, AGateRunsItsThirtySecondsAndAStandingSwitchOpensIt) {
  ModeWorld m(10);
  SwitchRig rig(m);
  CSwitchGameLogic logic;
  for (int i = 0; i < CSwitchGameLogic::kGates; ++i) logic.pSwitches[i] = rig.switches[i];
  logic.AdvanceGates(10.0f, true);  // held: before the start, paused, menu
  EXPECT_FLOAT_EQ(logic.fGateClock, 30.0f);
  // Leaves 0.5 of the 30 seconds. The next step of 0.4 keeps gate 0 current with 0.1 left, and the
  // 0.2 after it passes zero.
  logic.AdvanceGates(29.5f, false);
  // Broken in the last second: its gate stays shut, the clock still runs out.
  rig.switches[0]->fDamage = rig.switches[0]->fMaxDamage;
  logic.AdvanceGates(0.4f, false);
  EXPECT_EQ(logic.iCurrentGate, 0);
  EXPECT_EQ(logic.bBrokenShown[0], 1);
  logic.AdvanceGates(0.2f, false);
  EXPECT_EQ(logic.iCurrentGate, 1);
  // The new gate starts with its full time; the 0.1 second overshoot is not taken from it.
  EXPECT_FLOAT_EQ(logic.fGateClock, 30.0f);
  EXPECT_EQ(rig.switches[0]->GetState(), SwitchState::Intact);
  // Longer than one whole gate, yet a single call moves on by one gate only.
  logic.AdvanceGates(30.5f, false);
  EXPECT_EQ(logic.iCurrentGate, 2);
  EXPECT_EQ(rig.switches[1]->GetState(), SwitchState::Dropping);
  for (int g = 2; g < CSwitchGameLogic::kGates; ++g) logic.AdvanceGates(30.5f, false);
  EXPECT_EQ(logic.iCurrentGate, CSwitchGameLogic::kGates);
  logic.AdvanceGates(100.0f, false);  // no gate opens by time any more
  EXPECT_EQ(logic.iCurrentGate, CSwitchGameLogic::kGates);
}

namespace {
// The lookup is a plain function without captures, so the flags and the team it answers for live
// at file level.
CWakeFlagSet gWake;
CGameObject* gWakeTeam = nullptr;
CTeamWakeFlags* WakeOf(CGameObject* team) { return team == gWakeTeam ? &gWake : nullptr; }
}  // namespace

TEST(GateClock, ADroppedSwitchReleasesItsTeamAndWakesItsFirstSlot) {
  ModeWorld m(10);
  SwitchRig rig(m);
  gWake.Clear();
  gWakeTeam = m.Team(5);  // behind gate 3
  SetTeamWakeLookup(WakeOf);
  CSwitchGameLogic logic;
  for (int i = 0; i < CSwitchGameLogic::kGates; ++i) logic.pSwitches[i] = rig.switches[i];
  rig.switches[3]->SetState(SwitchState::Dropped);
  logic.ReleaseDroppedTeams();
  EXPECT_EQ(rig.switches[3]->GetState(), SwitchState::Released);
  EXPECT_EQ(rig.switches[2]->GetState(), SwitchState::Intact);
  EXPECT_TRUE(gWake.IsAwake(0));
  EXPECT_FALSE(gWake.IsAwake(1));
  // Removes the lookup so that later tests do not reach gWake through it.
  SetTeamWakeLookup(nullptr);
}

// The released first fighter walks through its gate before it fights: its
// team AI's slot 0 goes to the walking state. A fighter that cannot be sent
// (no control AI) leaves its team AI's state alone, as does a team whose AI
// keeps no member states.
TEST(GateClock, AReleasedFighterSentThroughItsGateWalksBeforeItFights) {
  ModeWorld m(10);
  SwitchRig rig(m);
  auto grid = std::make_unique<CNavGrid>(nullptr);
  ASSERT_TRUE(grid->SetLayout({-10, -10, 0}, 20, 20));
  ASSERT_TRUE(grid->AllocateNodes());
  SetWorldNavGrid(std::move(grid));
  CIdleUntilOtherwiseInstructed sent, unsent;
  CTeamAI plain;
  GetTeamAIDirectory().EnterTeam(5, &sent, nullptr);    // gate 3
  GetTeamAIDirectory().EnterTeam(6, &unsent, nullptr);  // gate 4
  GetTeamAIDirectory().EnterTeam(7, &plain, nullptr);   // gate 5
  // Team 6 is left out on purpose: without a control AI its fighter cannot be sent.
  for (int team : {5, 7}) {
    CSarvokAvatar* first = rig.released[team - 2];
    auto* control = new CZubControlAI();
    control->SetFighterRecord(first);
    first->SetBehaviour(control);
    // Gives each a target beforehand, so the -1 expected below proves that the release cleared it.
    control->SetAttackTarget(rig.released[0]->GetObjectId());
  }
  CSwitchGameLogic logic;
  for (int i = 0; i < CSwitchGameLogic::kGates; ++i) logic.pSwitches[i] = rig.switches[i];
  for (int g : {3, 4, 5}) rig.switches[g]->SetState(SwitchState::Dropped);
  logic.ReleaseDroppedTeams();
  EXPECT_EQ(sent.aiState[0], CSwitchGameLogic::kReleasedMemberState);
  EXPECT_EQ(unsent.aiState[0], 0);
  EXPECT_EQ(GetControlAI(*rig.released[3])->GetAttackTarget(), -1);
  // Team 7's fighter is sent as well, even though its plain team AI has no member state to change.
  EXPECT_EQ(GetControlAI(*rig.released[5])->GetAttackTarget(), -1);
  // A switch counts as Released even when its fighter could not be sent, as with gate 4.
  for (int g : {3, 4, 5}) EXPECT_EQ(rig.switches[g]->GetState(), SwitchState::Released);
  // The directory was given addresses of local team AIs, so it is emptied before they go out of
  // scope.
  GetTeamAIDirectory().Clear();
  ClearWorldNavGrid();
}
