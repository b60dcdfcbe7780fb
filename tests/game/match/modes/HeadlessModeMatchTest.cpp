/*
 * Plays a circle match through real world ticks, from a written arena and challenge to the
 * decision on time. The clock must hold until the local fighters start, then run down and defeat a
 * player who gained no circle time.
 */
#include <gtest/gtest.h>

#include "game/match/modes/CircleGameLogic.h"
#include "game/match/team/TeamSpawn.h"
#include "session/Team.h"
#include "support/MatchTestWorld.h"

namespace {
using matchtest::MatchTest;
using matchtest::Opponent;

// The match logic's own install (in the fixture) makes the fighters.
using CircleMatch = MatchTest;
}  // namespace

TEST_F(CircleMatch, TheClockWaitsForTheStartAndTimeDecidesAgainstAPlayerOutsideTheCircle) {
  std::vector<std::unique_ptr<CSarvokOpponentInfo>> opponents;
  opponents.push_back(Opponent("Jackal", kOpponentSarvok, 0));
  matchtest::AddChallenge(std::move(opponents), 8);
  WriteArena();
  MakePlayerTeam({0});
  ASSERT_TRUE(Start());
  auto* logic = dynamic_cast<CLoveOfQuarnGameLogic*>(World().GetCurrentGameLogic());
  ASSERT_NE(logic, nullptr);
  EXPECT_FALSE(logic->bHasCircle);  // the arena has no circle marker
  ASSERT_TRUE(World().bMatchNotStarted);
  for (int i = 0; i < 10; ++i) World().Tick(kDt);
  EXPECT_FLOAT_EQ(logic->fTimeLeft, CLoveOfQuarnGameLogic::kMatchSeconds);
  StartLocalFighters(World());
  for (int i = 0; i < 30; ++i) World().Tick(kDt);
  // Thirty ticks take off about one second; the tolerance allows for roughly one tick more or
  // less.
  EXPECT_NEAR(logic->fTimeLeft, CLoveOfQuarnGameLogic::kMatchSeconds - 1.0f, 0.05f);
  // Skips the long wait; the loop then stops at the first decided tick.
  logic->fTimeLeft = 0.01f;
  for (int i = 0; i < 5 && !logic->bDecided; ++i) World().Tick(kDt);
  ASSERT_TRUE(logic->bDecided);
  EXPECT_EQ(Session()->GetTeam(1)->iTeamState, TeamState::Defeated);
  EXPECT_EQ(Session()->iMatchResult, SessionResult::ByTime);
}
