/*
 * Checks that starting a match connects the team AIs and the crowd to the places other code looks
 * them up, and that nuking the environment removes them again. A separate test without a world
 * checks which creature the spawn code makes for an opponent type.
 */
#include <gtest/gtest.h>

#include <memory>

#include "game/fighters/combat/CombatLinks.h"
#include "game/fighters/special/ArenaSwitch.h"
#include "game/fighters/special/Minotaur.h"
#include "game/fighters/special/SarvokLion.h"
#include "game/fighters/teamai/StandardTeamAIs.h"
#include "game/fighters/teamai/TeamAIDirectory.h"
#include "game/match/audience/Audience.h"
#include "game/match/team/SarvokTeam.h"
#include "game/match/team/TeamSpawn.h"
#include "support/MatchTestWorld.h"

namespace {

using matchtest::MatchTest;
using matchtest::Opponent;

class MatchWiring : public MatchTest {};

}  // namespace

// A started match: its teams' AIs in the directory, the crowd in the world
// and the fighters' hits reaching it; all gone again with the environment.
TEST_F(MatchWiring, AStartedMatchHasItsTeamAIsAndItsCrowd) {
  PrepareChallenge(matchtest::OneJackal(), {0});
  ASSERT_TRUE(Start());

  CTeamAIDirectory& directory = GetTeamAIDirectory();
  auto* ours = dynamic_cast<CSarvokTeam*>(Session()->GetTeam(1));
  auto* theirs = dynamic_cast<CSarvokTeam*>(Session()->GetTeam(2));
  ASSERT_NE(ours, nullptr);
  ASSERT_NE(theirs, nullptr);
  EXPECT_NE(dynamic_cast<CPlayerTeamAI*>(directory.GetTeamAI(1)), nullptr);
  EXPECT_NE(dynamic_cast<CSarvokTeamAI*>(directory.GetTeamAI(2)), nullptr);
  // The directory and the team must hold the same AI object, not two of one kind.
  EXPECT_EQ(directory.GetTeamAI(2), theirs->GetTeamAI());
  EXPECT_EQ(theirs->GetMemberCount(), 1u);
  ASSERT_NE(directory.pfnOpeningCameraRunning, nullptr);

  CAudience* audience = World().GetAudience();
  ASSERT_NE(audience, nullptr);
  // The call goes through the combat link instead of the audience, so a forced chant proves that
  // the link reaches this world's crowd.
  GetCombatMatchLink().ExciteCrowd(kCrowdRoar);
  EXPECT_GT(audience->GetForcedChants(), 0);

  // From here on only the world and the directory are asked; the earlier audience and team
  // pointers are not used again.
  World().EnvironmentNuke();
  EXPECT_EQ(World().GetAudience(), nullptr);
  EXPECT_EQ(directory.GetTeamAI(1), nullptr);
  EXPECT_EQ(directory.GetTeamAI(2), nullptr);
}

TEST(MatchWiringSpawn, OpponentTypesMakeTheirCreatures) {
  struct Case {
    int type;
    bool lion, minotaur, sw, none;
  } cases[] = {
      {kOpponentLion, true, false, false, false},     {kOpponentMinotaur, false, true, false, false},
      {kOpponentSwitch, false, false, true, false},   {kOpponentSarvok, false, false, false, true},
      {kOpponentFastSarvok, false, false, false, true},
  };
  for (const Case& c : cases) {
    CSarvokOpponentInfo info;
    info.iOpponentType = c.type;
    std::unique_ptr<CSarvokAvatar> made(MakeOpponentCreature(&info));
    EXPECT_EQ(dynamic_cast<CSarvokLion*>(made.get()) != nullptr, c.lion) << c.type;
    // Every row tests all three casts, so a lion that also passed for a minotaur would fail. A
    // null result fails each cast, which suits the rows marked none.
    EXPECT_EQ(dynamic_cast<CMinotaur*>(made.get()) != nullptr, c.minotaur) << c.type;
    EXPECT_EQ(dynamic_cast<CSwitch*>(made.get()) != nullptr, c.sw) << c.type;
    EXPECT_EQ(made == nullptr, c.none) << c.type;
  }
  // Without an opponent record the call returns null as well.
  EXPECT_EQ(MakeOpponentCreature(nullptr), nullptr);
}
