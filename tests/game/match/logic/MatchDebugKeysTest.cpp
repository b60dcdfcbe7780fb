// The root match logic's keys and its standstills: the cheat chords that
// decide a match, the followed-creature walk of the match camera, an
// inactive window and the way back after a failed join.
#include <gtest/gtest.h>

#include "core/debug/DebugFlags.h"
#include "game/fighters/avatar/SarvokAvatar.h"
#include "game/match/team/SarvokPlayer.h"
#include "game/match/team/TeamSpawn.h"
#include "platform/input/KeyState.h"
#include "platform/input/VirtualKeys.h"
#include "platform/input/WindowInput.h"
#include "platform/window/PlatformWindow.h"
#include "session/Team.h"
#include "support/MatchTestWorld.h"

namespace {

class MatchDebugKeys : public matchtest::MatchTest {
public:
  void TearDown() override {
    plat::ResetKeyStates();
    plat::DestroyMainWindow();  // a no-op unless a test opened one
    g_bCheats = g_bGameDebugging = 0;
    MatchTest::TearDown();
  }
  void Hold(std::initializer_list<int> keys) {
    for (int k : keys) plat::NoteKeyTransition(k, true);
  }
  CRootGameLogic* Logic() { return World().GetCurrentGameLogic(); }
};

}  // namespace

// Ctrl+Shift+V, N and T decide a local match under the cheat flag for
// teams 1 and 2 only, with the session result 1; without the flag they do
// nothing.
TEST_F(MatchDebugKeys, TheCheatChordsDecideForTeamsOneAndTwoOnly) {
  PrepareChallenge(matchtest::OneJackal(), {0});
  ASSERT_TRUE(Start());
  struct Case {
    int key;
    int32_t first, second;
  };
  const Case cases[] = {{'V', TeamState::Victorious, TeamState::Defeated},
                        {'N', TeamState::Defeated, TeamState::Victorious},
                        {'T', SessionResult::Draw, SessionResult::Draw}};
  CTeam* neutral = Session()->GetTeam(0);
  ASSERT_NE(neutral, nullptr);
  const int32_t neutralState = neutral->iTeamState;
  for (const Case& c : cases) {
    Hold({plat::VKey::Control, plat::VKey::Shift, c.key});
    g_bCheats = 0;
    EXPECT_FALSE(Logic()->CRootGameLogic::IsMatchDecided()) << char(c.key);
    g_bCheats = 1;
    Session()->iMatchResult = 0;
    ASSERT_TRUE(Logic()->CRootGameLogic::IsMatchDecided()) << char(c.key);
    EXPECT_EQ(Session()->iMatchResult, SessionResult::ByTime);
    EXPECT_EQ(Session()->GetTeam(1)->iTeamState, c.first);
    EXPECT_EQ(Session()->GetTeam(2)->iTeamState, c.second);
    EXPECT_EQ(neutral->iTeamState, neutralState);
    plat::ResetKeyStates();
  }
  EXPECT_FALSE(Logic()->CRootGameLogic::IsMatchDecided());  // no chord held
}

// Under game debugging Ctrl+A walks the camera's followed creature on at
// most once a second, Shift+Ctrl+A back again; direct control of a fighter
// takes the camera back to it.
TEST_F(MatchDebugKeys, CtrlAWalksTheFollowedCreatureRoundTheWorld) {
  PrepareChallenge(matchtest::OneJackal(), {0, 0});
  ASSERT_TRUE(Start());
  StartLocalFighters(World());
  World().bDirectControl = 0;
  g_bGameDebugging = 1;
  Hold({plat::VKey::Control, 'A'});
  for (int i = 0; i < 20; ++i) World().Tick(kDt);
  EXPECT_EQ(Logic()->iFollowedCreature, -1);  // not yet a second
  for (int i = 0; i < 20; ++i) World().Tick(kDt);
  const int32_t first = Logic()->iFollowedCreature;
  ASSERT_NE(first, -1);
  EXPECT_NE(dynamic_cast<CSarvokCreature*>(World().FindObject(first)), nullptr);
  for (int i = 0; i < 32; ++i) World().Tick(kDt);
  const int32_t second = Logic()->iFollowedCreature;
  EXPECT_NE(second, first);
  EXPECT_NE(dynamic_cast<CSarvokCreature*>(World().FindObject(second)), nullptr);
  Hold({plat::VKey::Shift});
  for (int i = 0; i < 32; ++i) World().Tick(kDt);
  EXPECT_EQ(Logic()->iFollowedCreature, first);

  plat::ResetKeyStates();
  World().bDirectControl = 1;
  World().Tick(kDt);
  EXPECT_EQ(Logic()->iFollowedCreature, -1);
}

// Under game debugging Ctrl and a numeric-keypad digit flip that debug
// toggle (5 draws the navigation grid) and L flips the world's; a digit
// without Ctrl, or any key without game debugging, flips nothing.
TEST_F(MatchDebugKeys, TheKeypadDigitsFlipTheDebugToggles) {
  PrepareChallenge(matchtest::OneJackal(), {0});
  ASSERT_TRUE(Start());
  auto press = [&](std::initializer_list<int> keys) {
    for (int k : keys) plat::NoteKeyTransition(k, true);
    World().Tick(kDt);
    plat::ResetKeyStates();
  };
  press({plat::VKey::Control, plat::VKey::Numpad0 + MatchDebug::kNavGridToggle, 'L'});
  EXPECT_EQ(Logic()->bDebugToggles[MatchDebug::kNavGridToggle], 0);
  EXPECT_EQ(World().bDebugToggle, 0);
  g_bGameDebugging = 1;
  press({plat::VKey::Numpad0 + 2});
  EXPECT_EQ(Logic()->bDebugToggles[2], 0);
  press({plat::VKey::Control, plat::VKey::Numpad0 + MatchDebug::kNavGridToggle, 'L'});
  EXPECT_EQ(Logic()->bDebugToggles[MatchDebug::kNavGridToggle], 1);
  EXPECT_EQ(World().bDebugToggle, 1);
  press({plat::VKey::Control, plat::VKey::Numpad0 + MatchDebug::kNavGridToggle});
  EXPECT_EQ(Logic()->bDebugToggles[MatchDebug::kNavGridToggle], 0);
  for (int n = 0; n < MatchDebug::kToggleCount; ++n) EXPECT_EQ(Logic()->bDebugToggles[n], 0) << n;
}

// A local match stands still while its window is inactive, and goes on
// once it is active again.
TEST_F(MatchDebugKeys, ALocalMatchStandsStillWhileTheWindowIsInactive) {
  PrepareChallenge(matchtest::OneJackal(), {0});
  ASSERT_TRUE(Start());
  StartLocalFighters(World());
  ASSERT_TRUE(plat::CreateMainWindow("match", 640, 480, true));
  plat::SetNullWindowForeground(false);
  const double clock = World().dGameTime;
  for (int i = 0; i < 10; ++i) World().Tick(kDt);
  EXPECT_EQ(World().dGameTime, clock);
  plat::SetNullWindowForeground(true);
  for (int i = 0; i < 10; ++i) World().Tick(kDt);
  EXPECT_GT(World().dGameTime, clock);
}

namespace {
int gMenusMade = 0;
}  // namespace

// A request refused for want of a team position flags the world; the
// logic's next step clears every layer, resets the world and brings the
// main menu back; the roster stays.
TEST_F(MatchDebugKeys, AFailedJoinGoesBackToTheMainMenu) {
  PrepareChallenge(matchtest::OneJackal(), {0});
  gMenusMade = 0;
  GetMatchLogicHooks().pfnMakeMainMenu = [](CSarvokWorld&) -> CGameActionLayer* {
    ++gMenusMade;
    return new CNoResultsScreenLayer;  // any layer stands for the menu here
  };
  ASSERT_TRUE(Start());
  CRootGameLogic* logic = Logic();
  auto* player = dynamic_cast<CSarvokPlayer*>(Session()->GetLocalPlayer());
  ASSERT_NE(player, nullptr);
  player->OnAvatarRefused(SarvokPlayerKind::RefusedNoTeamPosition);
  ASSERT_EQ(World().bFlaggedForNuking, 1);
  logic->Update(kDt);
  EXPECT_EQ(World().bFlaggedForNuking, 0);
  EXPECT_EQ(gMenusMade, 1);
  EXPECT_TRUE(logic->IsDead());
  EXPECT_TRUE(World().GetFighterIds().empty());
  EXPECT_STREQ(PlayerTeam().record.szTeamName, "Ravens");
}
