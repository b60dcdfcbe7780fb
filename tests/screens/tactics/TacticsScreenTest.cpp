/*
 * Drives the tactics screen inside a real combat world: each test places fighters, opens the
 * screen as a world layer, feeds it clicks and keys, and reads the menus, fighter AI and match
 * state that follow. The fixture first packs the layouts into a temporary folder and makes it the
 * working directory, then lays a walkable grid over the floor. Input takes effect over the
 * following steps, so the click and key helpers end with a Tick. The match state and the
 * navigation grid are global, which is why they are cleared around each test.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "core/input/InputMan.h"
#include "game/fighters/ai/GridMovementScripts.h"
#include "game/fighters/nav/NavGrid.h"
#include "game/fighters/nav/WorldNavGrid.h"
#include "platform/PlatformFile.h"
#include "screens/tactics/ContextMenu.h"
#include "screens/tactics/EscapeMenuScreen.h"
#include "screens/tactics/TacticsMatchLink.h"
#include "screens/tactics/TacticsScreen.h"
#include "session/SessionManager.h"
#include "support/CombatTestWorld.h"
#include "support/TempDir.h"
#include "ui/toolkit/dialog/YesNoDialog.h"
#include "ui/toolkit/element/UIManager.h"
#include "ui/toolkit/element/UISprite.h"
#include "world/camera/GenericCam.h"
#include "support/RequireAll.h"

namespace fs = std::filesystem;
using namespace UIElementState;

namespace {

// The screen's layouts built by spritepack into a game folder, once.
bool BuildLayouts(CTempDir& dir) {
  const char* src = std::getenv("SARVOK_SOURCE_DIR");
  // Made absolute while the tests' starting directory is still current, because SetUp moves to the
  // temporary folder afterwards.
  const std::string pack = fs::absolute("spritepack").string();
  if (!src || !fs::exists(pack)) return false;
  for (const char* rel : {"ui/InGame1024", "ui/Escape", "ui/YesNoDialog"}) {
    for (const auto& e : fs::directory_iterator(std::string(src) + "/content/layouts/" + rel)) {
      if (e.path().extension() != ".txt") continue;
      fs::path out = fs::path(dir.File("data")) / rel / e.path().filename();
      out.replace_extension(".bin");
      fs::create_directories(out.parent_path());
      const std::string cmd = pack + " '" + e.path().string() + "' '" + out.string() + "' >/dev/null";
      // One layout that fails to pack gives up the whole build, and SetUp then skips or fails the
      // test.
      if (std::system(cmd.c_str()) != 0) return false;
    }
  }
  return true;
}

class TacticsScreenTest : public combattest::CombatWorldTest {
public:
  // The order matters: layouts are packed before the directory changes, the base SetUp runs inside
  // the new directory, and the grid comes last because it takes the world pointer.
  void SetUp() override {
    if (!BuildLayouts(dir)) SARVOK_SKIP_OR_FAIL() << "needs the source folder and spritepack beside the tests";
    // Stays empty when the layouts could not be built, which tells TearDown that nothing after
    // this point was set up.
    sOldDir = plat::GetWorkingDirectory();
    ASSERT_TRUE(plat::SetWorkingDirectory(dir.Path()));
    CombatWorldTest::SetUp();
    TacticsMatch::Set(nullptr);
    InstallGridMovementScripts();
    // A grid over the floor, one node per metre.
    auto grid = std::make_unique<CNavGrid>(world.get());
    // Seventeen nodes a metre apart, starting at -8, reach +8 on both axes, so the fighters and
    // clicked points of these tests all lie on the grid.
    ASSERT_TRUE(grid->SetLayout({-8, -8, 0}, 17, 17));
    ASSERT_TRUE(grid->AllocateNodes());
    grid->MarkAllWalkable();
    SetWorldNavGrid(std::move(grid));
  }
  void TearDown() override {
    // GoogleTest calls TearDown even after SetUp was skipped or failed, so an early exit there has
    // to be recognised here.
    if (sOldDir.empty()) return;
    screen = nullptr;
    // The grid was built with a pointer to the world, so it goes before the base class takes the
    // world down.
    ClearWorldNavGrid();
    CombatWorldTest::TearDown();
    TacticsMatch::Set(nullptr);
    // Leaves the temporary folder before the fixture's destructor reaches the CTempDir that holds
    // it.
    plat::SetWorkingDirectory(sOldDir);
  }

  // The camera straight above a point, looking down, so that the middle
  // of the display sees that point.
  void LookDownAt(const TVector3& p) {
    CGenericCam* cam = world->GetCurrentCamera();
    ASSERT_NE(cam, nullptr);
    // Row 0 points straight down and row 2 is the cross product of rows 0 and 1, (0,0,-1) x
    // (0,1,0) = (1,0,0), so the basis stays right-handed with unit axes.
    cam->view.view.rot.rows[0] = TVector3(0, 0, -1);
    cam->view.view.rot.rows[1] = TVector3(0, 1, 0);
    cam->view.view.rot.rows[2] = TVector3(1, 0, 0);
    cam->view.view.origin = p + TVector3(0, 0, 12);
  }
  void Open() {
    screen = new CTacticsScreen();
    world->PushLayer(screen);
  }
  // One step of the match: the layers, then the objects.
  void Tick(int n = 1) {
    for (int i = 0; i < n; ++i) {
      world->Tick(kDt);
      Step(1);
    }
  }
  // A click of the right button as the window reports it: press, release.
  void RightClick(int x, int y) {
    world->OnMouseButton(1, true, x, y);
    world->OnMouseButton(1, false, x, y);
    Tick();
  }
  // Sends each edge down two paths, to the screen as a raw mouse event and to the world as button
  // 0. The press is complete on both before the release starts, and one step then handles the
  // pair.
  void LeftClick(int x, int y) {
    screen->HandleInput(InputEvent{RawMouseCode::LeftPress, float(x), float(y), 1.0f});
    world->OnMouseButton(0, true, x, y);
    screen->HandleInput(InputEvent{RawMouseCode::LeftRelease, float(x), float(y), 0.0f});
    world->OnMouseButton(0, false, x, y);
    Tick();
  }
  // A typed key: its virtual key and the character the hot-key rule reads.
  void Key(CGameActionLayer* layer, int virtualKey, int character) {
    // Calls the given layer directly instead of going through the world, so a test can also send a
    // key to a layer that lies under another one.
    layer->HandleInput(InputEvent{0, float(virtualKey), float(character), 1.0f});
    Tick();
  }

  CTempDir dir;
  std::string sOldDir;
  CTacticsScreen* screen = nullptr;
};

TEST_F(TacticsScreenTest, OpeningReleasesTheFighterAndTheFirstActionStartsTheMatch) {
  CSarvokAvatar* a = AddFighter(1, {0, 0, 0}, 0.0f);
  CSarvokAvatar* b = AddFighter(1, {2, 0, 0}, 0.0f);
  AddFighter(2, {6, 0, 0}, 3.14159265f);
  TacticsMatch::Get().bMatchNotStarted = true;
  Open();
  Tick();
  EXPECT_EQ(TacticsMatch::Get().iDirectFighter, -1);
  // Only the two fighters of team 1 are listed, in the order they were added; the one of team 2 is
  // left out.
  ASSERT_EQ(screen->viFighters.size(), 2u);
  EXPECT_EQ(screen->viFighters[0], a->GetObjectId());
  EXPECT_EQ(a->iSelectionNumber, 0);
  EXPECT_EQ(b->iSelectionNumber, 1);
  EXPECT_TRUE(TacticsMatch::Get().bMatchNotStarted) << "nobody has done anything yet";
  a->fDefenceWindowTime = 1.0f;  // busy: no longer ready
  Tick(2);
  EXPECT_FALSE(TacticsMatch::Get().bMatchNotStarted);
}

TEST_F(TacticsScreenTest, RightClickOnAnEnemyAndF1GiveTheAttackAndTheFighterStrikes) {
  CSarvokAvatar* a = AddFighter(1, {0, 0, 0}, 0.0f);
  CSarvokAvatar* enemy = AddFighter(2, {1.5f, 0, 0}, 3.14159265f);
  // A huge damage limit keeps the enemy standing through the strikes. The reciprocal is a separate
  // field and has to be changed together with the limit.
  enemy->fMaxDamage = 10000.0f;
  enemy->fInvMaxDamage = 1.0f / 10000.0f;
  Open();
  Tick();
  // With the camera above the enemy, a click at (320, 240), the middle of a 640 by 480 display,
  // picks that enemy.
  LookDownAt({1.5f, 0, 0});
  RightClick(320, 240);
  CZubControlAI* ai = AI(a);
  // The click alone already sets the target; the menu row chosen later gives the order to fight.
  EXPECT_EQ(ai->GetAttackTarget(), enemy->GetObjectId());
  ASSERT_EQ(screen->OpenMenu(), screen->pEnemyMenu.get()) << "the enemy menu opens at the cursor";
  EXPECT_EQ(screen->pEnemyMenu->iTargetId, enemy->GetObjectId());
  // 112 is the virtual key of F1 and also the character code of 'p'. The same holds for F3 with
  // 'r' (114) and F5 with 't' (116).
  Key(screen, 112, 'p');  // F1: the attack row's hot key
  EXPECT_EQ(screen->OpenMenu(), nullptr) << "an order closes the menu";
  EXPECT_EQ(ai->iMode, CZubControlAI::kFighting);
  EXPECT_FALSE(screen->vMarkers.empty()) << "an attack marker follows the target";
  Tick(150);
  EXPECT_GT(a->iAttacksMade, 0);
  EXPECT_GT(enemy->fDamage, 0.0f);
}

TEST_F(TacticsScreenTest, SelectionByClickByHotKeyAndByTab) {
  AddFighter(1, {0, 0, 0}, 0.0f);
  CSarvokAvatar* b = AddFighter(1, {4, 0, 0}, 0.0f);
  AddFighter(1, {-4, 0, 0}, 0.0f);
  Open();
  Tick();
  EXPECT_EQ(screen->iSelected, 0);
  LookDownAt({4, 0, 0});
  LeftClick(320, 240);
  Tick();  // the portrait chosen by the click shows from the next step
  EXPECT_EQ(screen->iSelected, 1) << "a left click on a fighter selects its portrait";
  EXPECT_TRUE(b->bSelected);
  // Digits count from one and portraits from zero, so '3' selects index 2.
  Key(screen, '3', '3');
  EXPECT_EQ(screen->iSelected, 2) << "the digit keys select the portraits";
  // Sends the Tab action by its code, 7. Index 2 is the last of three portraits, so the next one
  // is index 0.
  screen->HandleInput(InputEvent{7, 0, 0, 1.0f});
  Tick();
  EXPECT_EQ(screen->iSelected, 0) << "Tab goes round to the next ready fighter";
}

TEST_F(TacticsScreenTest, GroundRightClickOpensTheMoveMenuAndF3MovesOverTheGrid) {
  CSarvokAvatar* a = AddFighter(1, {0, 0, 0}, 0.0f);
  Open();
  Tick();
  LookDownAt({3, 3, 0});
  RightClick(320, 240);
  ASSERT_EQ(screen->OpenMenu(), screen->pMoveMenu.get());
  // Read while the menu is still open, because the goal is compared with the fighter's position
  // long after the order has closed it.
  const int node = screen->iGroundNode;
  ASSERT_GE(node, 0);
  const TVector3 goal = GetWorldNavGrid()->GetNode(node)->position;
  // The click resolves to a grid node. With nodes a metre apart the nearest lies within 0.5 on
  // each axis, and 0.6 leaves a little room.
  EXPECT_NEAR(goal.x, 3.0f, 0.6f);
  EXPECT_NEAR(goal.y, 3.0f, 0.6f);
  Key(screen, 114, 'r');  // F3
  EXPECT_EQ(screen->OpenMenu(), nullptr);
  EXPECT_EQ(AI(a)->GetAttackTarget(), -1);
  Tick(150);
  TVector3 at;
  a->GetPosition(&at);
  // Compares the squared distance, so the fighter must end less than one metre from the node.
  EXPECT_LT((at.x - goal.x) * (at.x - goal.x) + (at.y - goal.y) * (at.y - goal.y), 1.0f)
      << "the fighter walked to the chosen node";
}

TEST_F(TacticsScreenTest, PendingMoveTurnsAClickOnAnEnemyIntoAGroundOrder) {
  CSarvokAvatar* a = AddFighter(1, {0, 0, 0}, 0.0f);
  CSarvokAvatar* enemy = AddFighter(2, {4, 0, 0}, 3.14159265f);
  Open();
  Tick();
  // F1 without a target still replaces the commands and fights.
  a->QueueCommand(3);
  Key(screen, 112, 'p');
  EXPECT_EQ(AI(a)->iMode, CZubControlAI::kFighting);
  // The queued command 3 is gone and command 0 has taken its place.
  EXPECT_EQ(a->GetCurrentCommand(), 0);
  // Undoes the fight order by hand, so that the F3 below starts from a fighter with no command and
  // a moving AI.
  a->ClearCommands();
  a->iCurrentCommand = -1;
  AI(a)->iMode = CZubControlAI::kMoving;
  Tick();
  Key(screen, 114, 'r');  // F3: the next ground click moves
  // With no menu open F3 has no ground point to use yet, so the screen remembers the mode until
  // the next right click.
  ASSERT_EQ(screen->iPendingMode, CTacticsScreen::kMoveMode);
  LookDownAt({4, 0, 0});
  RightClick(320, 240);
  EXPECT_EQ(screen->OpenMenu(), nullptr) << "no enemy menu: the pick ignored the fighters";
  // The pending mode serves a single click; after it, right clicks open menus again.
  EXPECT_EQ(screen->iPendingMode, CTacticsScreen::kNoMode);
  EXPECT_NE(AI(a)->GetAttackTarget(), enemy->GetObjectId());
  EXPECT_EQ(AI(a)->GetSearch().GetMode(), 1) << "walking the route to the node under the enemy";
}

TEST_F(TacticsScreenTest, PauseAndTheMapKeys) {
  AddFighter(1, {0, 0, 0}, 0.0f);
  Open();
  Tick();
  Key(screen, 32, ' ');
  EXPECT_TRUE(TacticsMatch::Get().IsPaused());
  Key(screen, 32, ' ');
  EXPECT_FALSE(TacticsMatch::Get().IsPaused());
  // The step wraps at 16: 0 + 15 = 15, and the right arrow's 15 + 1 = 16 becomes 0. Adding 15
  // therefore turns one step back.
  Key(screen, 0x25, 0);  // Left arrow adds 15
  EXPECT_EQ(TacticsMatch::Get().GetRotationStep(), 15);
  Key(screen, 0x27, 0);  // Right arrow adds 1
  EXPECT_EQ(TacticsMatch::Get().GetRotationStep(), 0);
}

TEST_F(TacticsScreenTest, MenusClampAtTheRightAndBottomOnly) {
  AddFighter(1, {0, 0, 0}, 0.0f);
  Open();
  Tick();
  CContextMenu& m = *screen->pMoveMenu;
  // Makes sure the menu has a real size from its layout, since a menu without width would prove
  // little about clamping.
  ASSERT_GT(m.iWidth, 0);
  // Opened on the last pixel, the menu is pushed back until its far edges meet 640 and 480
  // exactly.
  m.OpenAt(639, 479, 640, 480);
  EXPECT_EQ(m.iDx + m.iWidth, 640);
  EXPECT_EQ(m.iDy + m.iHeight, 480);
  m.OpenAt(0, 0, 640, 480);
  // At the top left corner the usual offsets from the cursor stay as they are, so the position is
  // not pulled back to zero.
  EXPECT_EQ(m.iDx, -m.iHalfWidth);
  EXPECT_EQ(m.iDy, -m.iCursorOffset);
}

TEST_F(TacticsScreenTest, EscapeMenuAbortAsksAndSetsResultSeven) {
  AddFighter(1, {0, 0, 0}, 0.0f);
  Open();
  Tick();
  auto* menu = new CEscapeMenuScreen();
  world->PushLayer(menu);
  // The key that opened the menu does not close it in the same step.
  menu->HandleInput(InputEvent{CEscapeMenuScreen::kEscapeAction, 0, 0, 1});
  EXPECT_FALSE(menu->IsDead());
  Tick();
  EXPECT_TRUE(CEscapeMenuScreen::IsOpen());
  Key(screen, 112, 'p');
  EXPECT_EQ(screen->iPendingMode, 0) << "the HUD ignores input under the menu";
  // Stands in for a click on the button: the element's state is set to On by id and the next step
  // reacts to it.
  menu->GetUIManager()->SetStateById(CEscapeMenuScreen::kAbort, On);
  Tick();
  // The newest layer is last in the list, so the question pushed by the menu is found at the back.
  auto* dialog = dynamic_cast<CYesNoDialog*>(world->GetLayers().back());
  ASSERT_NE(dialog, nullptr) << "Abort asks first";
  EXPECT_EQ(GetSessionManager(world.get())->iMatchResult, 0);
  dialog->GetUIManager()->SetStateById(CYesNoDialog::kYesId, On);
  // Several steps give the answer time to pass from the dialog to the menu and let the menu close.
  Tick(3);
  EXPECT_EQ(GetSessionManager(world.get())->iMatchResult, TacticsMatch::kResultAborted);
  EXPECT_EQ(TacticsMatch::Get().iPlayerTeamResult, TacticsMatch::kTeamLost);
  EXPECT_EQ(TacticsMatch::Get().iOpponentTeamResult, TacticsMatch::kTeamWon);
  EXPECT_FALSE(CEscapeMenuScreen::IsOpen());
}

TEST(TacticsDisplayTest, MarkersGrowForHalfTheirLifeThenShrink) {
  GroundMarker m;
  m.fLife = 2.0f;
  m.fEndSize = 0.65f;
  // The peak lies at half of the 2.0 s life. At age 0.5 the size is 0.65 * 0.5 / 1.0 = 0.325, and
  // at 1.5 the remaining 0.5 s gives 0.325 again.
  const struct {
    float fAge, fSize;
  } cases[] = {{0.0f, 0.0f}, {0.5f, 0.325f}, {1.0f, 0.65f}, {1.5f, 0.325f}, {2.0f, 0.0f}};
  for (const auto& c : cases) {
    m.fAge = c.fAge;
    EXPECT_NEAR(CTacticsScreen::MarkerSize(m), c.fSize, 1e-4f) << c.fAge;
  }
}

TEST_F(TacticsScreenTest, MarkersAgeOutAndPortraitsPickTheirVariant) {
  CSarvokAvatar* a = AddFighter(1, {0, 0, 0}, 0.0f);
  Open();
  Tick();
  screen->vMarkers.push_back(GroundMarker{});
  // Ages add up over calls: 1.9 is still below the life of 2.0, while 1.9 + 0.2 = 2.1 is past it.
  screen->AgeGroundMarkers(1.9f);
  EXPECT_EQ(screen->vMarkers.size(), 1u);
  screen->AgeGroundMarkers(0.2f);
  EXPECT_TRUE(screen->vMarkers.empty()) << "gone after its 2.0 s";
  // In these cases the name makes no difference: both names on model 0 give frame 0 and both on
  // model 5 give 9. Models 2, 3 and 5 give the model number plus 4.
  const struct {
    int iModel;
    const char* szName;
    int iFrame;
  } cases[] = {{0, "Anna", 0}, {0, "Brutus", 0}, {2, "Kel", 6}, {3, "Odd", 7}, {5, "Even", 9}, {5, "Odd", 9}};
  for (const auto& c : cases) {
    a->record.uBodyModel = static_cast<uint8_t>(c.iModel);
    a->record.SetName(c.szName);
    EXPECT_EQ(CTacticsScreen::GetPortraitFrame(*a), c.iFrame) << c.iModel << " " << c.szName;
  }
}

TEST_F(TacticsScreenTest, KillBlowRowFollowsTheTargetsDamage) {
  CSarvokAvatar* a = AddFighter(1, {0, 0, 0}, 0.0f);
  CSarvokAvatar* enemy = AddFighter(2, {1.5f, 0, 0}, 3.14159265f);
  Open();
  Tick();
  LookDownAt({1.5f, 0, 0});
  CEnemyContextMenu& menu = *screen->pEnemyMenu;
  // Large enough that the fighter's own strikes hardly move the fraction.
  enemy->fMaxDamage = 100000.0f;
  enemy->fInvMaxDamage = 1.0f / enemy->fMaxDamage;
  // Against a limit of 100000 these are 45 % and 90 %. The lower one goes first and leaves its
  // menu open, so the second right click also shows that the row is updated for a new opening.
  for (float damage : {45000.0f, 90000.0f}) {
    enemy->fDamage = damage;
    RightClick(320, 240);
    Tick();  // the rows are charged by the open menu's step
    ASSERT_EQ(screen->OpenMenu(), &menu);
    CUIElement* row = menu.FindById(CEnemyContextMenu::kKillBlowRow);
    ASSERT_NE(row, nullptr);
    if (damage < 90000.0f) {
      EXPECT_EQ(row->iState, Hidden) << "at 45 % the kill blow gives no order";
      Key(screen, 116, 't');  // F5
      EXPECT_EQ(screen->OpenMenu(), &menu);
    } else {
      EXPECT_NE(row->iState, Hidden) << "at 90 % the kill blow is offered";
      Key(screen, 116, 't');
      EXPECT_EQ(screen->OpenMenu(), nullptr);
      EXPECT_EQ(a->GetCurrentCommand(), 1) << "the kill blow is the fighter's command";
    }
  }
}

TEST_F(TacticsScreenTest, NoToExitKeepsTheMatchAndTheMenu) {
  AddFighter(1, {0, 0, 0}, 0.0f);
  Open();
  auto* menu = new CEscapeMenuScreen();
  world->PushLayer(menu);
  Tick();
  menu->GetUIManager()->SetStateById(CEscapeMenuScreen::kExit, On);
  Tick();
  auto* dialog = dynamic_cast<CYesNoDialog*>(world->GetLayers().back());
  ASSERT_NE(dialog, nullptr);
  ASSERT_NE(menu->pBackground, nullptr);
  // The panel is only hidden, not destroyed, so the same element can be checked again after the
  // answer.
  EXPECT_EQ(menu->pBackground->iState, Hidden) << "the panel hides behind the question";
  dialog->GetUIManager()->SetStateById(CYesNoDialog::kNoId, On);
  Tick(3);
  EXPECT_TRUE(CEscapeMenuScreen::IsOpen());
  EXPECT_FALSE(menu->IsDead());
  EXPECT_NE(menu->pBackground->iState, Hidden) << "and shows again after the no";
  EXPECT_EQ(GetSessionManager(world.get())->iMatchResult, 0);
  EXPECT_FALSE(screen->IsDead());
}

TEST_F(TacticsScreenTest, TabOverAnEmptyTeamIsHarmless) {
  Open();
  Tick();
  EXPECT_TRUE(screen->viFighters.empty());
  // With no fighters there is nothing to land on, so the search has to end by itself; getting past
  // this call and the next step is the whole check.
  screen->SelectNextReadyFighter();
  Tick();
  SUCCEED();
}

}  // namespace
