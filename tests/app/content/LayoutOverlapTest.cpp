// Every screen of the front end and the season as the player meets it, and
// the yes/no dialog over the screens that ask: built by the real program,
// then walked element by element. No text may cross a frame or another
// text, no two frames may cut each other, no text or picture may lie
// under another picture (a turning figure included), and a dialog's frame
// may not cut a text of the screen beneath it in two.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "game/match/audience/Audience.h"
#include "game/rules/season/TeamsFile.h"
#include "screens/frontend/CreditsScreen.h"
#include "screens/frontend/MainScreen.h"
#include "screens/frontend/NewTeamScreen.h"
#include "screens/frontend/OptionsScreen.h"
#include "screens/frontend/RulesScreen.h"
#include "screens/frontend/SavedSeasonScreen.h"
#include "screens/frontend/WinScreen.h"
#include "screens/match/MatchOutcome.h"
#include "screens/match/ResultsScreen.h"
#include "screens/match/SelectTeamScreen.h"
#include "screens/season/ArmoryScreen.h"
#include "screens/season/BuySlavesScreen.h"
#include "screens/season/EquipTeamScreen.h"
#include "screens/season/HeadQuartersScreen.h"
#include "screens/season/MapScreen.h"
#include "screens/season/SellSarvoksScreen.h"
#include "screens/season/TrainingScreen.h"
#include "support/ScreenLayoutCheck.h"
#include "support/SeasonScreens.h"
#include "ui/toolkit/dialog/YesNoDialog.h"

namespace {

class LayoutOverlapTest : public CSeasonScreensTest {
protected:
  void ExpectClearLayout(const std::string& screen) {
    ParkMouse();
    layoutcheck::ExpectClearLayout(*GetShellWorld(), GetShellWorld()->GetMessageLayer(), screen);
  }

  struct Screen {
    const char* sName;
    std::function<CGameActionLayer*()> make;
  };
  // Each screen made the only one, in turn.
  void ExpectClearScreens(std::initializer_list<Screen> screens) {
    for (const Screen& s : screens) {
      ReplaceAll(s.make());
      ExpectClearLayout(s.sName);
    }
  }
};

TEST_F(LayoutOverlapTest, FrontEndScreensAndTheDeleteQuestion) {
  Step(2);
  ASSERT_EQ(TopName(), "CSplashScreen");
  ExpectClearLayout("the opening");
  SkipToTheMainMenu();
  ASSERT_EQ(TopName(), "CMainScreen");
  ExpectClearLayout("the main menu");

  // Two saved teams, so that the saved seasons list them and ask before
  // one is deleted.
  for (const char* name : {"Iron Wolves", "Sand Vipers"}) {
    TeamRecord saved;
    saved.SetName(name);
    ASSERT_TRUE(SaveTeam(saved, TeamsFile().c_str()));
  }
  ExpectClearScreens({
      {"options", [] { return new COptionsScreen; }},
      {"credits", [] { return new CCreditsScreen; }},
      {"rules", [] { return new CRulesScreen; }},
      {"new team", [] { return new CNewTeamScreen; }},
      {"season won", [] { return new CWinScreen(true); }},
      {"season lost", [] { return new CWinScreen(false); }},
      {"saved seasons", [] { return new CContinueSavedSeasonScreen; }},
  });
  ClickElement(Top(), CContinueSavedSeasonScreen::kDeleteTeam);
  ASSERT_NE(dynamic_cast<CYesNoDialog*>(Top()), nullptr) << TopName();
  ExpectClearLayout("the question before a team is deleted");
  layoutcheck::ExpectAnsweredQuestion(*GetShellWorld(), GetShellWorld()->GetMessageLayer(), "deleting a team");
}

TEST_F(LayoutOverlapTest, SeasonScreensAndTheSaleQuestion) {
  CSarvokTeamSettings* team = SeasonTeam(0, 2);
  DressFighters(team);
  ExpectClearScreens({
      {"headquarters", [] { return new CHeadQuartersScreen; }},
      {"map", [] { return new CMapScreen; }},
      {"market", [] { return new CBuySlavesScreen; }},
      {"training", [] { return new CDistributeSkillPoints; }},
      {"armory", [] { return new CArmoryScreen(0, false); }},
      {"equipping", [] { return new CEquipTeamScreen(0); }},
      {"team selection", [] { return new CSelectTeamScreen; }},
      {"selling", [] { return new CSellSarvoksScreen; }},
  });
  ClickElement(Top(), CSellSarvoksScreen::kSell);
  ASSERT_NE(dynamic_cast<CYesNoDialog*>(Top()), nullptr) << TopName();
  ExpectClearLayout("the question before a sale");
  layoutcheck::ExpectAnsweredQuestion(*GetShellWorld(), GetShellWorld()->GetMessageLayer(), "selling");

  // The armory's armour page.
  ReplaceAll(new CArmoryScreen(0, false));
  ClickElement(Top(), CArmoryScreen::kArmorPage);
  ExpectClearLayout("the armory's armour page");

  // The results of a lost match and the buy-back of the fallen after it,
  // over nothing but the match's end.
  ReplaceAll(new CUIActionLayer);
  team->SelectedFighters = {0, 1};
  MatchOutcome lost;
  lost.iTeamResult = 4;
  lost.iHits = 12;
  lost.vKilledByKillBlow = {1, 0};
  ASSERT_TRUE(ShowMatchResults(lost));
  Step(2);
  ASSERT_EQ(TopName(), "CResultsScreen");
  ExpectClearLayout("the results of a lost match");
  ClickElement(Top(), CResultsScreen::kDone);
  ASSERT_EQ(TopName(), "CResurrectScreen");
  ExpectClearLayout("the buy-back");

  // A won one.
  ReplaceAll(new CUIActionLayer);
  CAudience crowd;
  ASSERT_TRUE(ShowMatchResults(WonMatch(SeasonTeam(0, 0), crowd)));
  Step(2);
  ASSERT_EQ(TopName(), "CResultsScreen");
  ExpectClearLayout("the results of a won match");
}

}  // namespace
