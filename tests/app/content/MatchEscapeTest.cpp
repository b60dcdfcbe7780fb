// Escape in a running challenge, as the player meets it: the real program on
// the real window of a private X display (the null window under the
// sanitizers), the generated game folder, a key pressed by synthetic input.
// The menu opens and stays open past the press that opened it; Escape on it
// resumes, Abort ends the match as lost, Exit quits the program.
#include <gtest/gtest.h>

#include <string>

#include "app/content/GameFolder.h"
#include "app/content/GeneratedData.h"
#include "core/input/InputMan.h"
#include "game/match/RootGameLogic.h"
#include "screens/match/ResultsScreen.h"
#include "screens/tactics/EscapeMenuScreen.h"
#include "screens/tactics/TacticsScreen.h"
#include "screens/tactics/TacticsMatchLink.h"
#include "session/SessionManager.h"
#include "session/Team.h"
#include "support/ProgramFlow.h"
#include "support/ScreenLayoutCheck.h"
#include "ui/toolkit/dialog/YesNoDialog.h"
#include "ui/toolkit/layer/WorldInput.h"

namespace {

class MatchEscape : public gendatatest::CGameFolderSuite<FrontEndTest> {
protected:
  // The program in the generated game folder at the front end's size; the
  // player's files and configuration in this test's own folder.
  void SetUp() override {
    ASSERT_TRUE(bBuilt) << "the game folder could not be built";
    if (CSettings* s = GetCurrentSettings()) {
      s->display.uWidth = 640;
      s->display.uHeight = 480;
    }
    sSource = gendatatest::ContentSource();
    sOldDir = plat::GetWorkingDirectory();
    setenv("XDG_CONFIG_HOME", dir.Path().c_str(), 1);
    setenv("XDG_DATA_HOME", dir.Path().c_str(), 1);
    ASSERT_TRUE(plat::SetWorkingDirectory(folder->dir.Path()));
    OpenProgram();
    g_iClientWidth = 640;
    g_iClientHeight = 480;
  }

  // The first challenge with two fighters, stepped past the opening
  // fly-over, which takes every key.
  void StartFirstChallenge() {
    CSarvokWorld& w = *GetShellWorld();
    CSarvokTeamSettings* team = w.GetPlayerTeam();
    ASSERT_NE(team, nullptr);
    team->SelectedFighters.clear();
    if (!team->GetFighter(0)) {
      team->record.SetName("Escapers");
      team->AddFighter(FighterRecord::Make("Brutus", 10, 10, 10, 10));
      team->AddFighter(FighterRecord::Make("Cassia", 10, 10, 10, 10));
    }
    team->SelectedFighters = {0, 1};
    // As the team selection does when it starts the match, the screens
    // before it leave the stack: none of them is drawn or takes keys in it.
    for (CGameActionLayer* l : w.GetLayers())
      if (l != w.GetMessageLayer()) l->MarkForDeletion();
    MatchStartRequest request;
    request.pTeam = team;
    ASSERT_TRUE(StartMatch(w, request));
    for (int i = 0; i < 3000 && !Opened(); ++i) Step(1);
    ASSERT_TRUE(Opened()) << "the opening fly-over never ended";
    ASSERT_EQ(Logic()->bMatchOver, 0);
    Step(3);
  }
  static CRootGameLogic* Logic() { return GetShellWorld() ? GetShellWorld()->GetCurrentGameLogic() : nullptr; }
  static bool Opened() { return Logic() && Logic()->bUpdated && !Logic()->bOpeningPlaying; }
  static CInputMan* Input() { return dynamic_cast<CInputMan*>(GetShellWorld()->GetInputManager()); }

  void PressEscape() {
    synth::Key(SDL_SCANCODE_ESCAPE, plat::VKey::Escape);
    Step(2);
  }
  void OpenMenuAndConfirm(const char* button) {
    PressEscape();
    ASSERT_TRUE(CEscapeMenuScreen::IsOpen());
    ClickCentred("Escape/Escape.bin", "Background", button);
    ASSERT_NE(dynamic_cast<CYesNoDialog*>(Top()), nullptr) << button << " asks first";
    layoutcheck::ExpectAnsweredQuestion(*GetShellWorld(), GetShellWorld()->GetMessageLayer(), button);
    ClickCentred("YesNoDialog/YesNoDialog.bin", "background", "yes_button");
  }
};

TEST_F(MatchEscape, EscapeOpensTheMenuAndEscapeOnItResumes) {
  StartFirstChallenge();
  ASSERT_FALSE(HasFatalFailure());
  // The menus before the match leave keys as typed characters only; the
  // match takes them as its bound actions again.
  EXPECT_FALSE(Input()->IsCursorFree());
  PressEscape();
  ASSERT_TRUE(CEscapeMenuScreen::IsOpen()) << "top layer " << TopName();
  EXPECT_EQ(TopName(), "CEscapeMenuScreen");
  CheckScreen("match_escape_menu", "Escape/Escape.bin", {});
  // The press that opened it does not close it, and the match stands still.
  const double clock = GetShellWorld()->dGameTime;
  Step(10);
  EXPECT_TRUE(CEscapeMenuScreen::IsOpen());
  EXPECT_EQ(GetShellWorld()->dGameTime, clock);
  EXPECT_TRUE(Input()->IsCursorFree()) << "the menu's cursor moves freely";

  PressEscape();
  EXPECT_FALSE(CEscapeMenuScreen::IsOpen()) << "Escape is the Resume button's hot key";
  Step(2);
  EXPECT_FALSE(Input()->IsCursorFree());
  // And the match still answers Escape after a resume.
  PressEscape();
  EXPECT_TRUE(CEscapeMenuScreen::IsOpen());
}

TEST_F(MatchEscape, AbortEndsTheMatchAsLostAndShowsTheResults) {
  StartFirstChallenge();
  ASSERT_FALSE(HasFatalFailure());
  OpenMenuAndConfirm("Abort");
  ASSERT_FALSE(HasFatalFailure());
  Step(2);
  EXPECT_FALSE(CEscapeMenuScreen::IsOpen());
  CSessionManager* sm = GetSessionManager(GetShellWorld());
  ASSERT_NE(sm, nullptr);
  EXPECT_EQ(sm->iMatchResult, TacticsMatch::kResultAborted);
  EXPECT_EQ(TacticsMatch::Get().iPlayerTeamResult, TacticsMatch::kTeamLost);
  for (int i = 0; i < 3000 && TopName() != "CResultsScreen"; ++i) Step(1);
  ASSERT_EQ(TopName(), "CResultsScreen");
  // Lost, not a result the results screen does not know (which showed the
  // victory panel).
  const TeamRecord& record = GetShellWorld()->GetPlayerTeam()->record;
  EXPECT_EQ(record.uLastResult, TacticsMatch::kTeamLost);
  EXPECT_EQ(record.uLastPrize, 0);
  CheckScreen("match_aborted_results", "results/results.bin", {});
}

// The HUD, the menu over it and the question over the menu, each as the
// player sees it. While the question is asked the menu's panel is hidden,
// and it is back after a no.
TEST_F(MatchEscape, TheMenuAndItsQuestionKeepClearOfTheHudAndOfEachOther) {
  StartFirstChallenge();
  ASSERT_FALSE(HasFatalFailure());
  CSarvokWorld& w = *GetShellWorld();
  ParkMouse();
  layoutcheck::ExpectClearLayout(w, w.GetMessageLayer(), "the match");
  PressEscape();
  auto* menu = dynamic_cast<CEscapeMenuScreen*>(Top());
  ASSERT_NE(menu, nullptr) << TopName();
  ASSERT_NE(menu->pBackground, nullptr);
  layoutcheck::ExpectClearLayout(w, w.GetMessageLayer(), "the escape menu");

  ClickCentred("Escape/Escape.bin", "Background", "Exit");
  ASSERT_NE(dynamic_cast<CYesNoDialog*>(Top()), nullptr) << "Exit asks first";
  ParkMouse(3);
  EXPECT_EQ(menu->pBackground->GetState(), UIElementState::Hidden) << "the menu's panel behind the question";
  EXPECT_FALSE(menu->pBackground->GetPlayer()->bVisible);
  layoutcheck::ExpectClearLayout(w, w.GetMessageLayer(), "the question before leaving the match");

  ClickCentred("YesNoDialog/YesNoDialog.bin", "background", "no_button");
  Step(2);
  EXPECT_EQ(Top(), menu) << "no leaves the menu open";
  EXPECT_NE(menu->pBackground->GetState(), UIElementState::Hidden);
  EXPECT_TRUE(menu->pBackground->GetPlayer()->bVisible);
  EXPECT_TRUE(CEscapeMenuScreen::IsOpen());
  EXPECT_EQ(Logic()->bMatchOver, 0);
}

// The HUD as it is built for the two wider displays, each in a match of
// its own (the first given up, and its results left, to start the second).
TEST_F(MatchEscape, TheWiderHudsKeepTheirTextsClear) {
  for (int width : {800, 1024}) {
    if (width != 800) {
      OpenMenuAndConfirm("Abort");
      ASSERT_FALSE(HasFatalFailure());
      for (int i = 0; i < 3000 && TopName() != "CResultsScreen"; ++i) Step(1);
      ASSERT_EQ(TopName(), "CResultsScreen");
      ClickElement(Top(), CResultsScreen::kDone);
    }
    GetCurrentSettings()->display.uWidth = uint32_t(width);
    GetCurrentSettings()->display.uHeight = uint32_t(width * 3 / 4);
    StartFirstChallenge();
    ASSERT_FALSE(HasFatalFailure());
    CSarvokWorld& w = *GetShellWorld();
    int huds = 0;
    for (CGameActionLayer* l : w.GetLayers())
      if (auto* hud = dynamic_cast<CTacticsScreen*>(l)) huds += hud->iDisplayWidth == width;
    EXPECT_EQ(huds, 1) << "no HUD " << width << " wide";
    ParkMouse();
    layoutcheck::ExpectClearLayout(w, w.GetMessageLayer(), "the HUD " + std::to_string(width) + " wide");
  }
}

TEST_F(MatchEscape, ExitQuitsTheProgram) {
  StartFirstChallenge();
  ASSERT_FALSE(HasFatalFailure());
  OpenMenuAndConfirm("Exit");
  ASSERT_FALSE(HasFatalFailure());
  for (int i = 0; i < 10 && GetShellWorld(); ++i) Step(1);
  EXPECT_EQ(GetShellWorld(), nullptr) << "the program did not quit";
}

}  // namespace
