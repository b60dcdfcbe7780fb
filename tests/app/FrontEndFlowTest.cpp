// The front end as a user meets it: the real program in this process, on a
// real window of a private X display (or the null window where there is
// none, then without screenshots), driven by synthetic input events and a
// manual frame clock. Layouts are built from content/layouts by spritepack.
#include <gtest/gtest.h>

#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "app/Shell.h"
#include "app/ShellState.h"
#include "core/settings/Settings.h"
#include "device/d3d/D3DDeviceHolder.h"
#include "device/d3d/D3DRasterizer.h"
#include "device/d3d/DisplayModeSwitch.h"
#include "game/match/MatchStart.h"
#include "game/match/SarvokWorld.h"
#include "game/rules/season/TeamsFile.h"
#include "platform/PlatformClock.h"
#include "platform/PlatformFile.h"
#include "platform/gfx/GfxDevice.h"
#include "screens/common/ScreenKit.h"
#include "screens/frontend/CreditsScreen.h"
#include "screens/frontend/MainScreen.h"
#include "screens/frontend/RulesScreen.h"
#include "screens/frontend/NewTeamScreen.h"
#include "screens/season/HeadQuartersScreen.h"
#include "screens/frontend/OptionsScreen.h"
#include "screens/match/SelectTeamScreen.h"
#include "session/MessageManager.h"
#include "support/PrivateDisplay.h"
#include "support/SyntheticInput.h"
#include "support/TempDir.h"
#include "support/UITestSupport.h"
#include "ui/toolkit/element/UIManager.h"
#include "ui/toolkit/sprite/UIPixelFormat.h"
#include "ui/toolkit/sprite/UISpriteSet.h"
#include "ui/toolkit/text/UITextField.h"
#include "world/GameActionLayer.h"
#include "ui/toolkit/layer/UIActionLayer.h"
#include "support/ProgramFlow.h"

namespace fs = std::filesystem;

namespace {

MatchStartRequest gRequest;
std::vector<int32_t> gChosen;
int gStarts = 0;
bool RecordStart(CSarvokWorld&, const MatchStartRequest& request) {
  gRequest = request;
  gChosen = request.pTeam ? request.pTeam->SelectedFighters : std::vector<int32_t>();
  ++gStarts;
  return false;
}

// What line 0 of the message layer shows, its lines joined by spaces.
std::string NoticeShown() {
  CMessageManager* lines = CMessageManager::GetInstance();
  CUITextField* line = lines ? lines->GetLine(0) : nullptr;
  std::string shown;
  for (int i = 0; line && i < line->GetLineCount(); ++i) shown += line->GetLine(i) + " ";
  return shown;
}

}  // namespace

TEST_F(FrontEndTest, SeasonFromTheSplashToTheMatchStart) {
  gStarts = 0;
  SetMatchStarter(RecordStart);
  Step(2);
  EXPECT_EQ(TopName(), "CSplashScreen");
  CheckScreen("splash", "splash/open.bin", {});
  Click(320, 240);  // a click skips the opening
  EXPECT_EQ(TopName(), "CSplashScreenLogic");
  Step(2);
  CheckScreen("logo", "global/splash.bin", {"Orvane"});
  synth::Key(SDL_SCANCODE_SPACE, plat::VKey::Space);  // any key skips the logo
  Step(3);
  ASSERT_EQ(TopName(), "CMainScreen");
  CheckScreen("main", "main/main.bin", {"InstantAction", "Options", "Credits", "Rules", "Exit"});

  ClickSprite("main/main.bin", "InstantAction");
  ASSERT_EQ(TopName(), "CContinueSavedSeasonScreen");
  CheckScreen("savedseasons", "ContinueSavedSeason/continuesavedseason.bin", {"Accept", "Back", "CreateTeam"});
  ClickSprite("ContinueSavedSeason/continuesavedseason.bin", "CreateTeam");
  ASSERT_EQ(TopName(), "CNewTeamScreen");
  synth::Text("Lions of the Sand");
  Step(2);
  CheckScreen("newteam", "CreateNewTeam/CreateTeam.bin", {"Accept", "Back", "LeftButton", "RightButton"});
  ClickSprite("CreateNewTeam/CreateTeam.bin", "RightButton");  // banner 1
  ClickSprite("CreateNewTeam/CreateTeam.bin", "Accept");
  ASSERT_EQ(TopName(), "CMapScreen");
  // The season is saved in the user's data folder, where a new build
  // folder cannot lose it.
  EXPECT_EQ(TeamsFile(), dir.Path() + "/sarvok/teams.dat");
  EXPECT_FALSE(plat::FileExists("data/teams.dat"));
  std::vector<SavedTeamEntry> saved = ListSavedTeams(TeamsFile().c_str());
  ASSERT_EQ(saved.size(), 1u);
  EXPECT_STRCASEEQ(saved[0].record.szTeamName, "Lions of the Sand");
  EXPECT_EQ(saved[0].record.iFlag, 1);
  EXPECT_EQ(saved[0].record.iCash, 2600);  // hard is the default
  EXPECT_TRUE(saved[0].bChecksumOk);
  CheckScreen("map", "MapScreen/MapScreen.bin", {"NextButton0", "BackButton0", "Germania0Normal"});

  ClickSprite("MapScreen/MapScreen.bin", "NextButton0");
  ASSERT_EQ(TopName(), "CHeadQuartersScreen");
  CheckScreen("headquarters", "headquarters/hq.bin", {"Button_Continue", "Button_BuySlaves", "Button_Back"});
  // Continue with no fighters plays the error and stays.
  ClickSprite("headquarters/hq.bin", "Button_Continue");
  EXPECT_EQ(TopName(), "CHeadQuartersScreen");

  ClickSprite("headquarters/hq.bin", "Button_BuySlaves");
  ASSERT_EQ(TopName(), "CBuySlavesScreen");
  CSarvokTeamSettings* team = GetShellWorld()->GetPlayerTeam();
  team->record.iCash = 1000000;  // enough for any two candidates
  CheckScreen("buy", "BUY_SLAVES/BuySlaves.bin", {"Button_Buy", "Button_Done"});
  ClickSprite("BUY_SLAVES/BuySlaves.bin", "Button_Buy");
  ClickSprite("BUY_SLAVES/BuySlaves.bin", "Button_Buy");
  EXPECT_EQ(team->record.uLiveFighters, 2);
  EXPECT_LT(team->record.iCash, 1000000);
  ClickSprite("BUY_SLAVES/BuySlaves.bin", "Button_Done");
  ASSERT_EQ(TopName(), "CHeadQuartersScreen");
  saved = ListSavedTeams(TeamsFile().c_str());
  ASSERT_EQ(saved.size(), 1u);
  EXPECT_EQ(saved[0].record.uLiveFighters, 2);  // Done saved the season's team

  ClickSprite("headquarters/hq.bin", "Button_Continue");
  ASSERT_EQ(TopName(), "CSelectTeamScreen");
  CheckScreen("selectteam", "SelectTeam/SelectTeam.bin", {"Button_Start", "Button_Back"});
  int x, y;
  CSelectTeamScreen::TogglePosition(0, x, y);
  Click(x + 40, y + 37);
  CSelectTeamScreen::TogglePosition(1, x, y);
  Click(x + 40, y + 37);
  ClickSprite("SelectTeam/SelectTeam.bin", "Button_Start");
  ASSERT_EQ(gStarts, 1);
  EXPECT_EQ(gRequest.iLevelSet, 0);
  EXPECT_EQ(gRequest.iChallenge, 0);
  EXPECT_EQ(gChosen, (std::vector<int32_t>{0, 1}));
  // No match took over: the season goes on from the headquarters.
  EXPECT_EQ(TopName(), "CHeadQuartersScreen");
}

TEST_F(FrontEndTest, OptionsWriteSettingsAndHoldAfterARestart) {
  SkipToTheMainMenu();
  ASSERT_EQ(TopName(), "CMainScreen");
  ClickSprite("main/main.bin", "Options");
  ASSERT_EQ(TopName(), "COptionsScreen");
  CheckScreen("options", "options/options.bin", {"Button_Accept", "Button_Music_Right", "Button_Resolution_Left"});
  CSettings* s = GetCurrentSettings();
  const float music = s->control.fVolume[1];
  ClickSprite("options/options.bin", "Button_Music_Left");
  ClickSprite("options/options.bin", "Button_Resolution_Right");
  const float wanted = float(COptionsScreen::ReadIndex(*s, COptionsScreen::kMusic)) * 0.2f;
  EXPECT_NE(wanted, music);
  EXPECT_EQ(s->display.uWidth, 800u);
  // The settings live in the user's data folder, not the game folder.
  EXPECT_EQ(SettingsFile(), dir.Path() + "/sarvok/settings.dat");
  std::remove(SettingsFile().c_str());
  ClickSprite("options/options.bin", "Button_Accept");
  EXPECT_EQ(TopName(), "CMainScreen");
  ASSERT_TRUE(plat::FileExists(SettingsFile()));
  EXPECT_FALSE(plat::FileExists("settings.dat"));

  // A restart reads them back from the file.
  CloseProgram();
  s->control.fVolume[1] = 0.6f;
  s->display.uWidth = 640;
  OpenProgram();
  s = GetCurrentSettings();
  EXPECT_FLOAT_EQ(s->control.fVolume[1], wanted);
  EXPECT_EQ(s->display.uWidth, 800u);
}

// What the screens do where the text leaves a fault or a gap.
TEST_F(FrontEndTest, SeasonScreensMends) {
  CSarvokWorld* w = GetShellWorld();

  // A name is checked for duplicates as it is saved: its first 24
  // characters.
  ReplaceAll(new CNewTeamScreen);
  synth::Text("abcdefghijklmnopqrstuvwxyz");
  Step(2);
  auto* newTeam = dynamic_cast<CNewTeamScreen*>(Top());
  ASSERT_NE(newTeam, nullptr);
  const std::string typed = newTeam->pName->GetCaretLineText();
  ASSERT_EQ(typed.size(), 26u);
  TeamRecord existing;
  existing.SetName(CNewTeamScreen::StoredName(typed).c_str());
  ASSERT_TRUE(SaveTeam(existing, TeamsFile().c_str()));
  ClickSprite("CreateNewTeam/CreateTeam.bin", "Accept");
  EXPECT_EQ(TopName(), "CNewTeamScreen");
  EXPECT_EQ(ListSavedTeams(TeamsFile().c_str()).size(), 1u);

  // Continue outside a saved season has nothing to push: the
  // headquarters stays rather than emptying the stack.
  CSarvokTeamSettings* team = w->GetPlayerTeam();
  team->AddFighter(FighterRecord::Make("Brutus", 10, 10, 10, 10));
  w->matchSettings.uFlags = static_cast<uint16_t>(w->matchSettings.uFlags & ~MatchFlags::SaveTeam);
  ReplaceAll(new CHeadQuartersScreen);
  ClickSprite("headquarters/hq.bin", "Button_Continue");
  EXPECT_EQ(TopName(), "CHeadQuartersScreen");
  Step(2);
  EXPECT_NE(GetShellWorld(), nullptr);

  // A layout without a sprite leaves the element out and says so once.
  fs::remove("data/ui/main/main.bin");
  testing::internal::CaptureStderr();
  ReplaceAll(new CMainScreen);
  ReplaceAll(new CMainScreen);
  const std::string log = testing::internal::GetCapturedStderr();
  const std::string line = "has no sprite 'Exit'";
  const size_t first = log.find(line);
  EXPECT_NE(first, std::string::npos) << log;
  EXPECT_EQ(log.find(line, first + 1), std::string::npos) << log;
  EXPECT_EQ(TopName(), "CMainScreen");
}

// A capital typed in one quick burst, Shift already up again when the
// program takes the letter, keeps its case: the letter goes with the Shift
// of its own press. With Caps Lock on, the shifted letter is the small one.
TEST_F(FrontEndTest, ACapitalTypedInOneQuickBurstKeepsItsShift) {
  for (bool capsLock : {false, true}) {
    ReplaceAll(new CNewTeamScreen);
    auto* newTeam = dynamic_cast<CNewTeamScreen*>(Top());
    ASSERT_NE(newTeam, nullptr);
    if (capsLock) synth::Key(SDL_SCANCODE_CAPSLOCK, plat::VKey::Capital);
    synth::ShiftedKey(SDL_SCANCODE_H, 'H');
    synth::Text("ands");
    Step(2);
    EXPECT_EQ(newTeam->pName->GetCaretLineText(), capsLock ? "hANDS" : "Hands");
    if (capsLock) synth::Key(SDL_SCANCODE_CAPSLOCK, plat::VKey::Capital);
    Step(1);
  }
}

// A save the disk refuses is told on the message line over the next
// screen, naming the team; the log gives the reason.
TEST_F(FrontEndTest, ATeamThatCouldNotBeSavedIsToldOnScreen) {
  CSarvokWorld* w = GetShellWorld();
  w->sTeamsFile = "no such folder/teams.dat";
  ReplaceAll(new CNewTeamScreen);
  synth::Text("Lions of the Sand");
  Step(2);
  testing::internal::CaptureStderr();
  ClickSprite("CreateNewTeam/CreateTeam.bin", "Accept");
  Step(2);
  const std::string log = testing::internal::GetCapturedStderr();
  EXPECT_EQ(TopName(), "CMapScreen") << "the season goes on";
  EXPECT_NE(log.find("No such file or directory"), std::string::npos) << log;
  std::string shown = NoticeShown();
  // The name field keeps what was typed in its own case.
  for (char& c : shown) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  EXPECT_NE(shown.find("the team lions of the sand was not saved"), std::string::npos) << shown;
  CheckScreen("notsaved", "MapScreen/MapScreen.bin", {"NextButton0"});
}

// Options the disk refuses to keep are told over the main menu the Accept
// leads to; the log gives the reason, and they still hold for this run.
TEST_F(FrontEndTest, OptionsThatCouldNotBeSavedAreToldOnScreen) {
  SkipToTheMainMenu();
  ClickSprite("main/main.bin", "Options");
  ASSERT_EQ(TopName(), "COptionsScreen");
  CSettings* s = GetCurrentSettings();
  const std::string kept = s->GetFileName();
  // A folder that cannot be written, even by root: its parent is a file.
  dir.WriteText("blocker", "x");
  s->SetFileName(dir.File("blocker/settings.dat"));
  ClickSprite("options/options.bin", "Button_Resolution_Right");
  testing::internal::CaptureStderr();
  ClickSprite("options/options.bin", "Button_Accept");
  Step(2);
  const std::string log = testing::internal::GetCapturedStderr();
  s->SetFileName(kept);
  EXPECT_EQ(TopName(), "CMainScreen");
  EXPECT_EQ(s->display.uWidth, 800u);
  EXPECT_NE(log.find("blocker/settings.dat was not written: Not a directory"), std::string::npos) << log;
  EXPECT_NE(NoticeShown().find("The settings were not saved: see the log."), std::string::npos) << NoticeShown();
  CheckScreen("settingsnotsaved", "main/main.bin", {"Options", "Exit"});

  // The save that every start makes is told over the first screen.
  CloseProgram();
  fs::remove(kept);
  fs::create_directory(kept);
  testing::internal::CaptureStderr();
  OpenProgram();
  Step(2);
  const std::string start = testing::internal::GetCapturedStderr();
  EXPECT_NE(start.find("settings.dat was not written: Is a directory"), std::string::npos) << start;
  EXPECT_NE(NoticeShown().find("The settings were not saved: see the log."), std::string::npos) << NoticeShown();
  EXPECT_EQ(TopName(), "CSplashScreen");
}

// A window of another shape than the picture shows it scaled between bars:
// a click where the window shows a button lands on that button.
TEST_F(FrontEndTest, AClickOnAButtonOfALetterboxedWindowLandsOnIt) {
  // Windowed, so the window can take any size around its 640 x 480 picture.
  CSettings* s = GetCurrentSettings();
  s->display.uFullScreen = 0;
  ASSERT_TRUE(s->Save());
  CloseProgram();
  OpenProgram();
  if (bReal) {
    SDL_Window* window = SDL_GetWindowFromID(synth::WindowId());
    ASSERT_NE(window, nullptr);
    SDL_SetWindowPosition(window, 0, 0);
    SDL_SetWindowSize(window, 800, 540);
  } else {
    // The null device presents nothing; the window is told its picture as
    // a presenting device tells it.
    plat::WindowEvent size;
    size.type = plat::WindowEventType::Size;
    size.iWidth = 800;
    size.iHeight = 540;
    plat::PostWindowEvent(size);
    plat::SetWindowPicture(640, 480);
  }
  SkipToTheMainMenu();
  ASSERT_EQ(TopName(), "CMainScreen");

  int pw = 0, ph = 0, ww = 0, wh = 0;
  ASSERT_TRUE(plat::GetWindowPicture(pw, ph));
  plat::GetWindowPixelSize(ww, wh);
  ASSERT_EQ((std::vector<int>{pw, ph, ww, wh}), (std::vector<int>{640, 480, 800, 540}));
  // The screens are laid out in the picture, not in the window around it.
  EXPECT_EQ(g_iClientWidth, 640);
  EXPECT_EQ(g_iClientHeight, 480);
  // Scaled by 540 / 480 with bars 40 pixels wide: the button's middle is
  // shown at 40 + 319.5 * 1.125 across and 214.5 * 1.125 down.
  int x = 0, y = 0;
  ASSERT_TRUE(SpriteCentre("main/main.bin", "Options", x, y));
  ASSERT_EQ(x, 319);
  ASSERT_EQ(y, 214);
  int wx = x, wy = y;
  synth::OnScreen(wx, wy);
  EXPECT_EQ(wx, 399);
  EXPECT_EQ(wy, 241);
  // Read unscaled, that window point would fall between Options (rows 195
  // to 234) and Credits below it.
  synth::MouseButton(wx, wy, true);
  Step(1);
  synth::MouseButton(wx, wy, false);
  Step(3);
  EXPECT_EQ(TopName(), "COptionsScreen");
  int cx = 0, cy = 0;
  ASSERT_TRUE(plat::GetCursorClientPos(cx, cy));
  EXPECT_EQ(cx, x);
  EXPECT_EQ(cy, y);
}

// From the main menu: the credits scroll up after their pause and Done
// leads back; the rules page through Prev and Next within their pages and
// Done leads back.
TEST_F(FrontEndTest, CreditsScrollAndRulesPageThenBothLeadBack) {
  ReplaceAll(new CMainScreen);
  ASSERT_EQ(TopName(), "CMainScreen");

  ClickSprite("main/main.bin", "Credits");
  ASSERT_EQ(TopName(), "CCreditsScreen");
  CheckScreen("credits", "credits/credits.bin", {"Done"});
  auto* credits = dynamic_cast<CCreditsScreen*>(Top());
  ASSERT_NE(credits, nullptr);
  ASSERT_NE(credits->pText, nullptr);
  EXPECT_FLOAT_EQ(credits->pText->fY, CCreditsScreen::kStartY);
  // The pause is on the real clock.
  credits->uStartTime = plat::GetTimeMs() - CCreditsScreen::kScrollDelayMs - 1;
  Step(1);
  EXPECT_FLOAT_EQ(credits->pText->fVelocityY, CCreditsScreen::kSlowSpeed);
  Step(10);
  EXPECT_LT(credits->pText->fY, CCreditsScreen::kStartY);
  ClickSprite("credits/credits.bin", "Done");
  ASSERT_EQ(TopName(), "CMainScreen");

  ClickSprite("main/main.bin", "Rules");
  ASSERT_EQ(TopName(), "CRulesScreen");
  CheckScreen("rules", "rules/rules.bin", {"Prev", "Next", "Done"});
  auto* rules = dynamic_cast<CRulesScreen*>(Top());
  ASSERT_NE(rules, nullptr);
  ASSERT_GT(rules->pTitle->GetLineCount(), 0);
  EXPECT_EQ(rules->pTitle->GetLine(0), CRulesScreen::GetPageTitle(0));
  ClickSprite("rules/rules.bin", "Prev");  // nothing before the first page
  EXPECT_EQ(rules->iPage, 0);
  ClickSprite("rules/rules.bin", "Next");
  ClickSprite("rules/rules.bin", "Next");
  EXPECT_EQ(rules->iPage, 2);
  Step(1);
  ASSERT_GT(rules->pTitle->GetLineCount(), 0);
  EXPECT_EQ(rules->pTitle->GetLine(0), CRulesScreen::GetPageTitle(2));
  ClickSprite("rules/rules.bin", "Prev");
  EXPECT_EQ(rules->iPage, 1);
  rules->iPage = CRulesScreen::kPageCount - 1;
  ClickSprite("rules/rules.bin", "Next");  // nor after the last
  EXPECT_EQ(rules->iPage, CRulesScreen::kPageCount - 1);
  ClickSprite("rules/rules.bin", "Done");
  ASSERT_EQ(TopName(), "CMainScreen");
}
