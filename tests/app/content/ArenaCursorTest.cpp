// A challenge played in the real frame loop (the program on the null window
// and device, frames drawn) with the mouse at rest over the arena: the
// player's ordered fighters close in and strike wherever the cursor lies,
// the fighters drawn on screen turning to their targets as those off it do.
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "app/ChallengeRun.h"
#include "app/Shell.h"
#include "app/ShellState.h"
#include "app/content/GameFolder.h"
#include "app/NullProgram.h"
#include "core/settings/Settings.h"
#include "device/d3d/D3DDeviceHolder.h"
#include "game/fighters/avatar/SarvokAvatar.h"
#include "game/fighters/combat/FighterLookup.h"
#include "game/match/MatchStart.h"
#include "game/match/SarvokWorld.h"
#include "game/rules/season/TeamRecord.h"
#include "platform/PlatformClock.h"
#include "platform/PlatformFile.h"
#include "platform/gfx/GfxDevice.h"
#include "platform/window/PlatformWindow.h"
#include "screens/common/ScreenKit.h"
#include "support/SyntheticInput.h"

namespace {

constexpr uint32_t kTickMs = 132;  // four steps a frame, as a match runs

// Where the cursor rests: the centre, over the arena beside it, and over
// the HUD's command bar and portraits at the bottom.
struct Rest {
  int x, y;
};
void PrintTo(const Rest& r, std::ostream* os) { *os << r.x << "," << r.y; }

class ArenaCursor : public gendatatest::CGameFolderSuite<testing::TestWithParam<Rest>> {
protected:
  void SetUp() override {
    ASSERT_TRUE(bBuilt) << "the game folder could not be built";
    ASSERT_TRUE(program.Enter(folder->dir.Path(), true));
    ASSERT_TRUE(program.Start());
  }
  void TearDown() override { program.Close(); }
  void Step(int n = 1, uint32_t ms = 33) { program.Step(n, ms); }
  // The first challenge with two fighters of the player's, the match taken
  // over by the frame loop.
  bool StartFirstChallenge() {
    CSarvokWorld& w = *GetShellWorld();
    CSarvokTeamSettings* team = w.GetPlayerTeam();
    if (!team) return false;
    team->SelectedFighters.clear();
    if (!team->GetFighter(0)) {
      team->record.SetName("Cursor");
      team->AddFighter(FighterRecord::Make("Brutus", 10, 10, 10, 10));
      team->AddFighter(FighterRecord::Make("Cassia", 10, 10, 10, 10));
    }
    team->SelectedFighters = {0, 1};
    MatchStartRequest request;
    request.pTeam = team;
    return StartMatch(w, request);
  }
  // Attacks the player's fighters made (and the others') in the frame loop
  // over the bound, the orders given about every 0.4 s.
  void Play(float bound, int& mine, int& theirs) {
    CSarvokWorld& w = *GetShellWorld();
    float seconds = 0.0f;
    for (int tick = 0; seconds < bound; ++tick) {
      Step(1, kTickMs);
      seconds += kTickMs / 1000.0f;
      if (tick % 3 == 0) GivePlayerOrders(w);
    }
    mine = theirs = 0;
    for (int32_t id : w.GetFighterIds())
      if (auto* f = dynamic_cast<CSarvokAvatar*>(w.FindObject(id)))
        (GetFighterTeamIndex(*f) == 1 ? mine : theirs) += f->iAttacksMade;
  }

  CNullProgram program;
};

TEST_P(ArenaCursor, OrderedFightersStrike) {
  ASSERT_TRUE(StartFirstChallenge());
  synth::MouseMoveTo(GetParam().x, GetParam().y);
  int mine = 0, theirs = 0;
  Play(60.0f, mine, theirs);
  EXPECT_GT(mine, 0) << "the enemy struck " << theirs << " times";
}

INSTANTIATE_TEST_SUITE_P(OverTheArena, ArenaCursor,
                         testing::Values(Rest{320, 240}, Rest{465, 300}, Rest{465, 460}, Rest{100, 460}),
                         [](const testing::TestParamInfo<Rest>& info) {
                           return "At" + std::to_string(info.param.x) + "x" + std::to_string(info.param.y);
                         });

}  // namespace
