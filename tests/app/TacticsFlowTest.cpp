// A match's HUD as the player meets it, on the real window: the fighters
// stand in a small arena, the HUD is up, and the test clicks and types.
// A right click on the enemy opens the enemy menu at the cursor, F1 gives
// the attack and the fighter strikes; one Attack from the menu lasts until
// the enemy falls; Space pauses; the escape menu's Abort ends the match
// with the result code of an aborted match.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>

#include "game/fighters/ai/GridMovementScripts.h"
#include "game/fighters/ai/ZubControlAI.h"
#include "game/fighters/avatar/SarvokAvatar.h"
#include "game/fighters/combat/CombatLinks.h"
#include "game/fighters/combat/HitReceiver.h"
#include "game/fighters/nav/NavGrid.h"
#include "game/fighters/nav/WorldNavGrid.h"
#include "physics/terrain/TerrainPolygons.h"
#include "scene/instance/MeshInstance.h"
#include "screens/tactics/ContextMenu.h"
#include "screens/tactics/EscapeMenuScreen.h"
#include "screens/tactics/TacticsMatchLink.h"
#include "screens/tactics/TacticsScreen.h"
#include "session/SessionManager.h"
#include "session/SessionSettings.h"
#include "session/Team.h"
#include "support/CombatTestWorld.h"
#include "support/PhysicsMeshes.h"
#include "support/ProgramFlow.h"
#include "ui/toolkit/button/UIButton.h"
#include "ui/toolkit/dialog/YesNoDialog.h"
#include "ui/toolkit/sprite/SpriteAnimPlayer.h"
#include "ui/toolkit/layer/WorldInput.h"
#include "world/camera/GenericCam.h"

namespace {

// The root game logic's share of a match that this test needs: the
// objects step while the match is not paused.
class CObjectStepLayer : public CUIActionLayer {
public:
  void Update(float seconds) override {
    if (auto* w = dynamic_cast<CSarvokWorld*>(GetGameWorld())) {
      w->dGameTime += seconds;
      w->TickObjects(seconds);
    }
  }
  const char* GetName() const override { return "CObjectStepLayer"; }
};

class TacticsFlowTest : public FrontEndTest {
protected:
  void SetUp() override {
    SetUpAtFrontEndSize();
    if (sSource.empty()) return;
    TacticsMatch::Set(nullptr);
    combattest::LoadTestRules();
    InstallFighterHitHandler();
    SetCombatMatchLink(&link);
    InstallGridMovementScripts();
    CSarvokWorld* w = GetShellWorld();
    floorMesh = phystest::Build(phystest::Floor(20, 4.0f));
    floor = std::make_unique<CMeshInstance>();
    floor->InitFromMesh(floorMesh.get(), false, false, false, 0, 0, nullptr, false, nullptr);
    w->GetOctree()->CreateRoot(TAabb{{-100, -100, -100}, {100, 100, 100}});
    BuildTerrainPolygons(w->GetOctree(), floor.get(), terrain, 7, nullptr, false, false);
    auto grid = std::make_unique<CNavGrid>(w);
    ASSERT_TRUE(grid->SetLayout({-8, -8, 0}, 17, 17));
    ASSERT_TRUE(grid->AllocateNodes());
    grid->MarkAllWalkable();
    SetWorldNavGrid(std::move(grid));
  }
  void TearDown() override {
    // The fighters go with the world when the program closes.
    ClearWorldNavGrid();
    FrontEndTest::TearDown();
    SetCombatMatchLink(nullptr);
    SetFighterCombatHandler(nullptr);
    TacticsMatch::Set(nullptr);
    CGameRules::Get().ClearAll();
    floor.reset();
  }

  CSarvokAvatar* AddFighter(CTeam* team, const TVector3& at, float heading) {
    CSarvokWorld* w = GetShellWorld();
    auto* f = new CSarvokAvatar();
    FighterRecord r = FighterRecord::Make("Fighter", 10, 10, 10, 0);
    f->ApplyFighterRecord(&r, false);
    w->AddObject(f, -1);
    f->SetOwnerId(team->GetObjectId());
    team->AddMember(f->GetObjectId());
    auto* ai = new CZubControlAI();
    ai->SetFighterRecord(f);
    f->SetBehaviour(ai);
    TTransform start = TTransform::Identity();
    start.rot.Set(std::cos(heading), std::sin(heading), 0, -std::sin(heading), std::cos(heading), 0, 0, 0, 1);
    start.origin = at + TVector3(0, 0, combattest::CombatWorldTest::kStandHeight);
    f->SpawnWithBodyMesh(nullptr, start);
    f->SetCollisionSpheres(0.5f, nullptr);
    f->fTimeSinceSpawn = 10.0f;
    return f;
  }
  // The match as the match start leaves it: the fighters (a second one of
  // the player's two units to the left of the first when asked), the arena
  // camera looking down on the field, and the HUD on top of the match's own
  // layer.
  void StartMatch(const TVector3& enemyAt = {1.5f, 0, 0}, bool secondFighter = false) {
    CSarvokWorld* w = GetShellWorld();
    for (CGameActionLayer* l : w->GetLayers())
      if (l != w->GetMessageLayer()) l->MarkForDeletion();
    Step(1);
    CSessionManager* sm = GetSessionManager(w);
    ASSERT_NE(sm, nullptr);
    if (sm->GetTeamCount() < 3) {
      // The local session of a match: no team, the player's, the computer's.
      SessionSettings s;
      s.iTeamCount = 3;
      s.iMaxPlayers = 1;
      s.bAcceptingJoins = true;
      s.bAutoTeam = true;
      sm->StartSession(s);
    }
    CTeam* mine = TacticsMatch::Get().GetPlayerTeam();
    ASSERT_NE(mine, nullptr);
    CTeam* theirs = nullptr;
    for (size_t i = 1; i < sm->GetTeamCount() && !theirs; ++i)
      if (sm->GetTeam(static_cast<int>(i)) != mine) theirs = sm->GetTeam(static_cast<int>(i));
    ASSERT_NE(theirs, nullptr);
    fighter = AddFighter(mine, {0, 0, 0}, 0.0f);
    if (secondFighter) second = AddFighter(mine, {0, 2, 0}, 0.0f);
    enemy = AddFighter(theirs, enemyAt, 3.14159265f);
    enemy->fMaxDamage = 10000.0f;
    enemy->fInvMaxDamage = 1.0f / 10000.0f;
    CGenericCam* cam = w->GetCurrentCamera();
    ASSERT_NE(cam, nullptr);
    cam->view.view.rot.rows[0] = TVector3(0, 0, -1);
    cam->view.view.rot.rows[1] = TVector3(0, 1, 0);
    cam->view.view.rot.rows[2] = TVector3(1, 0, 0);
    cam->view.view.origin = TVector3(1.5f, 0, 12);
    TacticsMatch::Get().bMatchNotStarted = true;
    w->PushLayer(new CObjectStepLayer);
    hud = new CTacticsScreen;
    w->PushLayer(hud);
    Step(2);
  }
  void RightClick(int x, int y) {
    synth::MouseButtonAt(x, y, true, 2);
    Step(1);
    synth::MouseButtonAt(x, y, false, 2);
    Step(2);
  }
  // Where a fighter's middle shows in the picture: the HUD's pick ray, run
  // backwards through the current camera.
  void ScreenOf(const CSarvokAvatar& f, int& x, int& y) {
    const CameraView& v = GetShellWorld()->GetCurrentCamera()->view;
    const TVector3 d = f.transform.origin + TVector3(0, 0, 0.5f) - v.view.origin;
    const float a = d.Dot(v.view.rot.rows[0]) * std::tan(v.fov * 0.5f);
    const float nx = -d.Dot(v.view.rot.rows[1]) / a, ny = -d.Dot(v.view.rot.rows[2]) / a;
    const float l = static_cast<float>(std::max(hud->iDisplayWidth, hud->iDisplayHeight));
    x = static_cast<int>(std::lround((nx * l + static_cast<float>(hud->iDisplayWidth)) * 0.5f));
    y = static_cast<int>(std::lround((ny * l + static_cast<float>(hud->iDisplayHeight)) * 0.5f));
  }
  // A left click on a row of the open menu, where the menu shows its button.
  void ClickMenuRow(CContextMenu& menu, int row) {
    auto* b = dynamic_cast<CUIButton*>(menu.FindById(row));
    ASSERT_NE(b, nullptr) << row;
    if (!b->pPlayer->GetCurrentFrame()) b->pPlayer->SetFrame(0);
    const ImageRect& r = b->pPlayer->GetCurrentFrame()->rBounds;
    Click(menu.iDx + b->iX + (r.left + r.right) / 2, menu.iDy + b->iY + (r.top + r.bottom) / 2);
  }

  combattest::CRecordingMatchLink link;
  std::unique_ptr<ShadedMesh> floorMesh;
  std::unique_ptr<CMeshInstance> floor;
  CTerrainPolygonSet terrain;
  CSarvokAvatar* fighter = nullptr;
  CSarvokAvatar* second = nullptr;
  CSarvokAvatar* enemy = nullptr;
  CTacticsScreen* hud = nullptr;
};

TEST_F(TacticsFlowTest, RightClickTheEnemyPressF1AndTheFighterStrikes) {
  StartMatch();
  ASSERT_EQ(TopName(), "CTacticsScreen");
  EXPECT_EQ(TacticsMatch::Get().iDirectFighter, -1) << "the HUD hands the fighter to its control AI";
  const int cx = hud->iDisplayWidth / 2, cy = hud->iDisplayHeight / 2;
  RightClick(cx, cy);
  ASSERT_EQ(hud->OpenMenu(), hud->pEnemyMenu.get()) << "the enemy menu opens on the release";
  if (const char* keep = bReal ? std::getenv("SARVOK_SCREENSHOT_DIR") : nullptr) {
    GetD3DRasterizer()->SetScreenshotFileName((std::string(keep) + "/tactics-enemy-menu.bmp").c_str());
    Step(1);
  }
  EXPECT_EQ(hud->pEnemyMenu->iDx, cx - hud->pEnemyMenu->iHalfWidth);
  EXPECT_EQ(GetControlAI(*fighter)->GetAttackTarget(), enemy->GetObjectId());
  synth::Key(SDL_SCANCODE_F1, plat::VKey::F1);
  Step(2);
  EXPECT_EQ(hud->OpenMenu(), nullptr);
  ASSERT_FALSE(fighter->lCommandQueue.empty());
  EXPECT_EQ(fighter->lCommandQueue.front(), 0) << "the attack command";
  EXPECT_EQ(GetControlAI(*fighter)->iMode, CZubControlAI::kFighting);
  Step(150);
  EXPECT_GT(fighter->iAttacksMade, 0);
  EXPECT_GT(enemy->fDamage, 0.0f);
  EXPECT_FALSE(TacticsMatch::Get().bMatchNotStarted) << "the first order starts the match";
}

// The player selects the second fighter with a left click, right-clicks the
// enemy five steps away and chooses the menu's Attack row, once. The
// fighter walks up and strikes until the enemy falls, then stands: the
// plain attack repeats, and its area ends short of the weapon's reach.
TEST_F(TacticsFlowTest, OneAttackFromTheEnemyMenuLastsUntilTheEnemyFalls) {
  AttackInfo& plain = *CGameRules::Get().vAttackTypes[combattest::kPlain];
  plain.bRepeat = true;
  plain.fAttackAreaRadiusEnd = 1.5f;
  plain.fOuterRadiusSquared = 1.5f * 1.5f;
  StartMatch({5, 2, 0}, true);
  ASSERT_EQ(TopName(), "CTacticsScreen");
  enemy->fMaxDamage = 60.0f;
  enemy->fInvMaxDamage = 1.0f / 60.0f;
  int x = 0, y = 0;
  ScreenOf(*second, x, y);
  Click(x, y);
  ASSERT_EQ(hud->SelectedFighter(), second) << "a left click selects the fighter under the cursor";
  ScreenOf(*enemy, x, y);
  RightClick(x, y);
  ASSERT_EQ(hud->OpenMenu(), hud->pEnemyMenu.get());
  EXPECT_EQ(GetControlAI(*second)->GetAttackTarget(), enemy->GetObjectId());
  ClickMenuRow(*hud->pEnemyMenu, CEnemyContextMenu::kAttackRow);
  EXPECT_EQ(hud->OpenMenu(), nullptr) << "the order closes the menu";
  EXPECT_EQ(second->GetCurrentCommand(), 0);
  int steps = 0;
  for (; steps < 30 * 40 && enemy->IsAlive(); ++steps) Step(1);
  ASSERT_FALSE(enemy->IsAlive()) << "after " << second->iAttacksMade << " swings in " << steps << " steps";
  EXPECT_GE(second->iAttacksMade, 3) << "one order, many swings";
  EXPECT_EQ(fighter->iAttacksMade, 0) << "the other fighter had no order";
  Step(2);
  EXPECT_EQ(second->GetCurrentCommand(), -1) << "the order ends with its target";
  const int swings = second->iAttacksMade;
  Step(60);
  EXPECT_EQ(second->iAttacksMade, swings) << "no swings at the fallen";
}

TEST_F(TacticsFlowTest, SpacePausesAndTheEscapeMenusAbortEndsTheMatch) {
  StartMatch();
  synth::Key(SDL_SCANCODE_SPACE, plat::VKey::Space);
  Step(2);
  EXPECT_TRUE(GetShellWorld()->bPaused);
  synth::Key(SDL_SCANCODE_SPACE, plat::VKey::Space);
  Step(2);
  EXPECT_FALSE(GetShellWorld()->bPaused);
  // The match logic opens the menu on the escape action.
  auto* menu = new CEscapeMenuScreen;
  GetShellWorld()->PushLayer(menu);
  Step(2);
  ClickCentred("Escape/Escape.bin", "Background", "Abort");
  ASSERT_NE(dynamic_cast<CYesNoDialog*>(Top()), nullptr) << "Abort asks first";
  EXPECT_EQ(GetSessionManager(GetShellWorld())->iMatchResult, 0);
  ClickCentred("YesNoDialog/YesNoDialog.bin", "background", "yes_button");
  Step(2);
  EXPECT_EQ(GetSessionManager(GetShellWorld())->iMatchResult, TacticsMatch::kResultAborted);
  EXPECT_EQ(TacticsMatch::Get().iPlayerTeamResult, TacticsMatch::kTeamLost);
  EXPECT_FALSE(CEscapeMenuScreen::IsOpen());
}

}  // namespace
