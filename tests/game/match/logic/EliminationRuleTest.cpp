/*
 * Runs the elimination decision against a table of team line-ups. For each row the test builds a
 * local world and session, adds teams of two members, and puts members at full damage until the
 * wanted number still stand. It then compares the decision and, for decided rows, the session
 * result and the team states.
 */
#include <gtest/gtest.h>

#include <vector>

#include "game/match/RootGameLogic.h"
#include "game/match/logic/TeamEliminationGameLogic.h"
#include "game/match/team/SarvokTeam.h"
#include "session/SessionManager.h"
#include "session/SessionSettings.h"
#include "session/SessionTypes.h"
#include "world/GameWorld.h"
#include "world/interfaces/DamageInfo.h"

namespace {

// A team member that is only its damage record.
class CDummyFighter : public CGameObject, public CDamageInfo {
public:
  CDummyFighter() : CGameObject(-1, 0) {}
};

struct Case {
  const char* name;
  std::vector<int> living;  // living members per team from index 1
  std::vector<int> avoid;   // team indices that avoid the fight
  bool decided;
  std::vector<int32_t> results;  // team states from index 1
  int32_t session;
};

class EliminationRule : public ::testing::TestWithParam<Case> {};

}  // namespace

TEST_P(EliminationRule, DecidesByTheTeamsStillStanding) {
  const Case& c = GetParam();
  RegisterSessionObjectTypes();
  CGameWorld world(nullptr, nullptr);
  world.SetNetworkMode(NetworkMode::Local);
  CSessionManager* session = GetSessionManager(&world);
  ASSERT_NE(session, nullptr);
  // The session makes plain teams; swap in the game's own for the test.
  SessionSettings s;
  // The one team made here is the neutral team at index 0, so those added below take the indices
  // from 1 up.
  s.iTeamCount = 1;
  session->StartSession(s);
  for (size_t t = 0; t < c.living.size(); ++t) {
    auto* team = new CSarvokTeam;
    team->iTeamIndex = static_cast<int32_t>(t + 1);
    world.AddObject(team, -1);
    session->AddTeam(team->GetObjectId());
    for (int m = 0; m < 2; ++m) {
      auto* f = new CDummyFighter;
      // With one living of two, member 0 stays unhurt and member 1 is out at full damage.
      if (m >= c.living[t]) f->fDamage = f->fMaxDamage;
      world.AddObject(f, -1);
      team->AddMember(f->GetObjectId());
    }
  }
  for (int a : c.avoid) dynamic_cast<CSarvokTeam*>(session->GetTeam(a))->bAvoidTeam = 1;
  EXPECT_EQ(DecideByElimination(*session), c.decided);
  // An undecided row holds filler in its results and session fields.
  if (!c.decided) return;
  EXPECT_EQ(session->iMatchResult, c.session);
  for (size_t t = 0; t < c.results.size(); ++t)
    EXPECT_EQ(session->GetTeam(static_cast<int>(t + 1))->iTeamState, c.results[t]) << "team " << t + 1;
}

// States read 3 for a win, 4 for a loss and 5 for a draw. Once team 1 is out the match ends even
// with two opponents standing, and the win goes to team 2 although team 3 has more members left.
INSTANTIATE_TEST_SUITE_P(
    Cases, EliminationRule,
    ::testing::Values(
        Case{"BothStand", {1, 2}, {}, false, {}, 0},
        Case{"OpponentsOut", {2, 0}, {}, true, {3, 4}, SessionResult::Decided},
        Case{"AllOutAtOnce", {0, 0}, {}, true, {5, 5}, SessionResult::Draw},
        Case{"PlayerOutTwoOpponentsStand", {0, 1, 2}, {}, true, {4, 3, 4}, SessionResult::Decided},
        Case{"AnAvoidingTeamNeitherKeepsTheMatchNorWins", {1, 0, 2}, {3}, true, {3, 4, 4}, SessionResult::Decided},
        Case{"OnlyTheNeutralTeam", {}, {}, true, {}, SessionResult::Draw}),
    [](const ::testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });
