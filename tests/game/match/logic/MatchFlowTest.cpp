#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "game/fighters/ai/ZubControlAI.h"
#include "game/fighters/avatar/SarvokAvatar.h"
#include "game/match/logic/TeamEliminationGameLogic.h"
#include "game/match/team/SarvokPlayer.h"
#include "game/match/team/SarvokTeam.h"
#include "game/match/team/TeamSpawn.h"
#include "session/Team.h"
#include "support/MatchTestWorld.h"

namespace {

using matchtest::MatchTest;
using matchtest::Opponent;

int gResultsMade = 0;
CGameActionLayer* CountingResults(CSarvokWorld&) {
  ++gResultsMade;
  return new CNoResultsScreenLayer;
}

struct Played {
  int steps = 0;
  std::string trace;
};

class MatchFlow : public MatchTest {
public:
  Played PlayToTheEnd(CRootGameLogic* logic, int maxSteps) {
    Played p;
    for (; p.steps < maxSteps && logic->GetResultsPushCount() == 0; ++p.steps) World().Tick(kDt);
    // A few more steps: the results must not come twice.
    for (int i = 0; i < 30; ++i) World().Tick(kDt);
    for (int32_t id : World().GetFighterIds())
      if (auto* f = dynamic_cast<CSarvokAvatar*>(World().FindObject(id)))
        p.trace += std::to_string(id) + ":" + std::to_string(f->fDamage) + " ";
    return p;
  }
};

}  // namespace

// The first challenge of the first level set, started without the team
// selection: both teams spawn, computer-driven fighters fight to the
// decision, the roster gets the results once and the results layer is
// pushed exactly once.
TEST_F(MatchFlow, TheFirstChallengeIsPlayedToItsDecisionAndItsResultsGoIntoTheRoster) {
  PrepareChallenge(matchtest::OneJackal(), {0, 0});
  GetMatchLogicHooks().pfnMakeResults = CountingResults;
  gResultsMade = 0;

  ASSERT_TRUE(Start());
  auto* logic = dynamic_cast<CTeamEliminationGameLogic*>(World().GetCurrentGameLogic());
  ASSERT_NE(logic, nullptr);
  ASSERT_NE(Session(), nullptr);
  EXPECT_EQ(Session()->GetTeamCount(), 3u);
  auto* player = dynamic_cast<CSarvokPlayer*>(Session()->GetLocalPlayer());
  ASSERT_NE(player, nullptr);
  CTeam* ours = Session()->GetTeam(1);
  CTeam* theirs = Session()->GetTeam(2);
  ASSERT_EQ(ours->GetMemberCount(), 2u);
  ASSERT_EQ(theirs->GetMemberCount(), 1u);
  // The loader hands the first fighter to the player without a script.
  auto* first = dynamic_cast<CSarvokAvatar*>(ours->GetMember(0));
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(player->GetCurrentAvatar(), first);
  EXPECT_EQ(first->GetBehaviour(), nullptr);
  EXPECT_EQ(World().bMatchNotStarted, 1);

  StartLocalFighters(World());
  EXPECT_NE(GetControlAI(*first), nullptr);
  EXPECT_EQ(player->GetCurrentAvatar(), nullptr);
  EXPECT_EQ(World().bMatchNotStarted, 0);

  const Played played = PlayToTheEnd(logic, 30 * 600);
  ASSERT_EQ(logic->GetResultsPushCount(), 1) << "undecided after " << played.steps << " steps: " << played.trace;
  EXPECT_EQ(gResultsMade, 1);
  EXPECT_TRUE(logic->bDecided);
  EXPECT_EQ(Session()->GetState(), SessionState::GameOver);

  // Two fighters against one: the player's team is expected to win, but
  // whoever wins, the roster says the same as the session.
  const int32_t ourResult = ours->iTeamState, theirResult = theirs->iTeamState;
  EXPECT_EQ(Session()->iMatchResult, SessionResult::Decided);
  EXPECT_TRUE((ourResult == TeamState::Victorious) != (theirResult == TeamState::Victorious));
  EXPECT_EQ(PlayerTeam().record.uLastResult, ourResult);
  EXPECT_EQ(World().roster.GetTeam(2)->record.uLastResult, theirResult);
  EXPECT_EQ(World().uLastMatchResult, static_cast<uint32_t>(SessionResult::Decided));
  EXPECT_EQ(World().bResultsReceived, 1);

  // The knock-outs and kills of the match are in the roster's records,
  // at the slots the fighters were spawned from.
  int kills = 0, deaths = 0;
  for (size_t m = 0; m < ours->GetMemberCount(); ++m) {
    auto* f = dynamic_cast<CSarvokAvatar*>(ours->GetMember(m));
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->record.iSlotIndex, static_cast<int>(m));
    EXPECT_TRUE(f->bRecordStored);
    const FighterRecord* stored = PlayerTeam().GetFighter(static_cast<int>(m));
    ASSERT_NE(stored, nullptr);
    EXPECT_EQ(stored->uMatchKills, f->record.uMatchKills);
    EXPECT_EQ(stored->uMatchDeaths, f->record.uMatchDeaths);
    kills += stored->uMatchKills;
    deaths += stored->uMatchDeaths;
  }
  auto* jackal = dynamic_cast<CSarvokAvatar*>(theirs->GetMember(0));
  ASSERT_NE(jackal, nullptr);
  const FighterRecord* jackalStored = World().roster.GetTeam(2)->GetFighter(0);
  ASSERT_NE(jackalStored, nullptr);
  kills += jackalStored->uMatchKills;
  deaths += jackalStored->uMatchDeaths;
  EXPECT_GT(deaths, 0) << played.steps << " steps: " << played.trace;
  EXPECT_EQ(kills, deaths);
}

// Same seed, same match: the spawn, the fight and the decision replay.
TEST_F(MatchFlow, TheSameSeedPlaysTheSameMatch) {
  std::vector<std::unique_ptr<CSarvokOpponentInfo>> opponents;
  opponents.push_back(Opponent("Jackal", kOpponentSarvok, 0));
  opponents.push_back(Opponent("Hyena", kOpponentSarvok, 0));
  matchtest::AddChallenge(std::move(opponents));
  Played runs[3];
  for (Played& p : runs) {
    run.reset();
    plat::SRand(99);
    WriteArena();
    MakePlayerTeam({0, 0});
    ASSERT_TRUE(Start());
    StartLocalFighters(World());
    p = PlayToTheEnd(World().GetCurrentGameLogic(), 30 * 600);
    ASSERT_EQ(World().GetCurrentGameLogic()->GetResultsPushCount(), 1);
    p.trace += std::to_string(Session()->GetTeam(1)->iTeamState);
  }
  EXPECT_EQ(runs[1].steps, runs[2].steps);
  EXPECT_EQ(runs[1].trace, runs[2].trace);
}

// Under the escape menu a local match stands still: no object pass, so
// neither fighters nor the clock move; once it closes the match goes on.
TEST_F(MatchFlow, ALocalMatchStandsStillUnderTheEscapeMenu) {
  PrepareChallenge(matchtest::OneJackal(), {0});
  ASSERT_TRUE(Start());
  StartLocalFighters(World());
  for (int i = 0; i < 10; ++i) World().Tick(kDt);
  static bool menuOpen = true;
  menuOpen = true;
  GetMatchLogicHooks().pfnIsEscapeMenuOpen = [](CSarvokWorld&) { return menuOpen; };
  auto* f = dynamic_cast<CSarvokAvatar*>(Session()->GetTeam(1)->GetMember(0));
  ASSERT_NE(f, nullptr);
  TVector3 before{0, 0, 0}, after{0, 0, 0};
  f->GetPosition(&before);
  const double clock = World().dGameTime;
  for (int i = 0; i < 30; ++i) World().Tick(kDt);
  f->GetPosition(&after);
  EXPECT_EQ(World().dGameTime, clock);
  EXPECT_EQ(after.x, before.x);
  EXPECT_EQ(after.y, before.y);
  menuOpen = false;
  for (int i = 0; i < 30; ++i) World().Tick(kDt);
  EXPECT_GT(World().dGameTime, clock);
}

namespace {
int gHudsMade = 0;
CGameActionLayer* MakeHud(CSarvokWorld&) {
  ++gHudsMade;
  return new CNoResultsScreenLayer;  // any layer stands for the HUD here
}
}  // namespace

// The HUD action reopens a HUD only once it is closed; the view action
// cycles three views; an open escape menu takes every event.
TEST_F(MatchFlow, TheMatchActionsReopenTheHudAndCycleTheViews) {
  PrepareChallenge(matchtest::OneJackal(), {0});
  gHudsMade = 0;
  GetMatchLogicHooks().pfnMakeHud = MakeHud;
  ASSERT_TRUE(Start());
  CRootGameLogic* logic = World().GetCurrentGameLogic();
  ASSERT_NE(logic, nullptr);
  EXPECT_EQ(gHudsMade, 1);  // made with the logic
  InputEvent hud;
  hud.iAction = MatchAction::ReopenHud;
  logic->HandleInput(hud);
  EXPECT_EQ(gHudsMade, 1);  // still open
  logic->pHud->MarkForDeletion();
  logic->HandleInput(hud);
  EXPECT_EQ(gHudsMade, 2);
  InputEvent view;
  view.iAction = MatchAction::View;
  for (int i = 0; i < 4; ++i) logic->HandleInput(view);
  EXPECT_EQ(logic->iViewCycle, 1);
  GetMatchLogicHooks().pfnIsEscapeMenuOpen = [](CSarvokWorld&) { return true; };
  logic->HandleInput(view);
  EXPECT_EQ(logic->iViewCycle, 1);
}
