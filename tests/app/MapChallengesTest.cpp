// The level sets as the season map meets them: the map shows a fixed number
// of challenges per league and the season's end is judged past the last
// one, so the tables must fill the map exactly.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "game/rules/GameRules.h"
#include "game/rules/tables/LevelInfo.h"
#include "screens/season/MapScreen.h"
#include "support/SeasonScreens.h"
#include "ui/toolkit/button/UIButtonGroup.h"
#include "ui/toolkit/element/UIManager.h"
#include "ui/toolkit/element/UISprite.h"
#include "support/UITestSupport.h"

namespace {

using MapChallengesTest = CSeasonScreensTest;

TEST_F(MapChallengesTest, EveryLeagueFillsItsMapAndTheSetsPlayEveryMode) {
  const CGameRules& r = CGameRules::Get();
  const size_t shown[3] = {6, 7, 8};
  std::set<int> gameTypes;
  for (int league = 0; league < 3; ++league) {
    const auto& set = r.GetLevelSet(league);
    ASSERT_EQ(set.size(), shown[league]) << "league " << league;
    std::set<std::string> meshes;
    for (const auto& level : set) {
      gameTypes.insert(level->iGameType);
      // Each challenge's start points are its own mesh in the arena folder.
      EXPECT_TRUE(meshes.insert(level->sStartPointMesh).second) << level->sName;
      for (const auto& team : level->vTeams)
        for (const auto& m : team->vOpponents) EXPECT_TRUE(IsSarvokOpponentType(m->iOpponentType)) << m->sName;
    }

    // The map builds a button for each of them, the next one at the last.
    SeasonTeam(league, int(set.size()) - 1);
    ReplaceAll(new CMapScreen);
    ASSERT_EQ(TopName(), "CMapScreen") << league;
    auto* ui = dynamic_cast<CUIActionLayer*>(Top());
    ASSERT_NE(ui, nullptr);
    auto* group = dynamic_cast<CUIButtonGroup*>(ui->GetUIManager()->FindById(2));
    ASSERT_NE(group, nullptr) << league;
    for (int i = 0; i < int(set.size()); ++i) EXPECT_NE(group->FindById(2000 + i), nullptr) << league << " " << i;
    EXPECT_EQ(group->FindById(2000 + int(set.size())), nullptr) << league;
    EXPECT_EQ(group->GetSelectedId(), 2000 + int(set.size()) - 1) << league;
  }
  for (int g = 0; g < 10; ++g) EXPECT_TRUE(gameTypes.count(g)) << "no challenge of game type " << g;
}

// A won challenge's medal lies on the opaque marker that replaces its art:
// drawn under the challenge buttons, no medal would show at all.
TEST_F(MapChallengesTest, TheMedalsOfWonChallengesShowOverTheirMarkers) {
  SeasonTeam(0, 2);
  ReplaceAll(new CMapScreen);
  auto* ui = dynamic_cast<CUIActionLayer*>(Top());
  ASSERT_NE(ui, nullptr) << TopName();
  CUIManager* m = ui->GetUIManager();
  uitest::CPixelBuffer16 screen(640, 480);
  m->Draw(screen.target, 0, 0);
  for (int won = 0; won < 2; ++won) {
    auto* medal = dynamic_cast<CUISprite*>(m->FindById(CMapScreen::kFirstMedalId + won));
    ASSERT_NE(medal, nullptr) << won;
    // The medal's own pixels: those it covers over two different fills.
    uitest::CPixelBuffer16 a(640, 480, 16, 0x0001), b(640, 480, 16, 0x0002);
    medal->Draw(a.target, 0, 0);
    medal->Draw(b.target, 0, 0);
    int covered = 0, shown = 0;
    for (int y = 0; y < 480; ++y)
      for (int x = 0; x < 640; ++x) {
        if (a.At(x, y) != b.At(x, y)) continue;
        ++covered;
        shown += screen.At(x, y) == a.At(x, y);
      }
    ASSERT_GT(covered, 0) << won;
    EXPECT_EQ(shown, covered) << "medal " << won << " is hidden";
  }
  EXPECT_EQ(m->FindById(CMapScreen::kFirstMedalId + 2), nullptr);
}

}  // namespace
