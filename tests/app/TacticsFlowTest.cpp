// A match's HUD as the player meets it, on the real window: the fighters
// stand in a small arena, the HUD is up, and the test clicks and types.
// A right click on the enemy opens the enemy menu at the cursor, F1 gives
// the attack and the fighter strikes; one Attack from the menu lasts until
// the enemy falls; Space pauses; the escape menu's Abort ends the match
// with the result code of an aborted match. With the content's own weapons
// every special has its button and its menu row, and ordering one makes
// the fighter's next swing that special.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <set>
#include <utility>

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
#include "screens/tactics/HudLayout.h"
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
#include "ui/toolkit/element/UISprite.h"
#include "ui/toolkit/layer/WorldInput.h"
#include "ui/toolkit/sprite/SpriteAnimPlayer.h"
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
    LookDownAt(enemy);
    TacticsMatch::Get().bMatchNotStarted = true;
    w->PushLayer(new CObjectStepLayer);
    hud = new CTacticsScreen;
    w->PushLayer(hud);
    Step(2);
  }
  // The camera straight above a fighter, so that the middle of the display
  // sees it.
  static void LookDownAt(CSarvokAvatar* f) {
    CGenericCam* cam = GetShellWorld()->GetCurrentCamera();
    ASSERT_NE(cam, nullptr);
    TVector3 p{0, 0, 0};
    f->GetPosition(&p);
    cam->view.view.rot.rows[0] = TVector3(0, 0, -1);
    cam->view.view.rot.rows[1] = TVector3(0, 1, 0);
    cam->view.view.rot.rows[2] = TVector3(1, 0, 0);
    cam->view.view.origin = TVector3(p.x, p.y, 12);
  }
  void RightClick(int x, int y) {
    synth::MouseButtonAt(x, y, true, 2);
    Step(1);
    synth::MouseButtonAt(x, y, false, 2);
    Step(2);
  }
  // The content's rule tables in place of the test sword.
  static void LoadContentRules() {
    CGameRules::Get().ClearAll();
    CGameRules::Load();
  }
  // The fighter as the roster hands it over with the weapon in its hand.
  static void Arm(CSarvokAvatar* f, const CSarvokWeaponInfo* weapon) {
    FighterRecord r = FighterRecord::Make("Fighter", 10, 10, 10, 0);
    r.AddItem(weapon, true);
    f->ApplyFighterRecord(&r, false);
  }
  // The index in the specials' names of the attack type of a weapon entry.
  static int SpecialIndex(const CSarvokWeaponInfo& w, size_t entry) {
    const AttackInfo* a = w.vAttacks.size() > entry ? CGameRules::Get().GetAttackType(w.vAttacks[entry].iAttackType)
                                                    : nullptr;
    return a ? FindSpecialAttackIndex(a->sSpriteName.c_str()) : -1;
  }
  // Steps until the fighter starts its next special strike, at most n: the
  // command and the attack type it strikes with, -1 and -1 when none came.
  std::pair<int, int> StepToNextSpecialSwing(int n) {
    const int before = fighter->iSpecialsUsed;
    for (int i = 0; i < n; ++i) {
      Step(1);
      if (fighter->iSpecialsUsed == before) continue;
      for (const PendingHit& h : GetControlAI(*fighter)->GetCombat().GetPendingHits())
        if (h.bStarted && (h.iCommand == kAttackSpecial1 || h.iCommand == kAttackSpecial2))
          return {h.iCommand, h.iAttackType};
    }
    return {-1, -1};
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
    SCOPED_TRACE(row);
    ClickButton(dynamic_cast<CUIButton*>(menu.FindById(row)), menu.iDx, menu.iDy);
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
  combattest::RepeatPlainAttackShortOfTheReach();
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

// A bowman with the content's bow and a foe one step in front, closer than
// any shot reaches: right click, F1, and the bowman keeps striking it with
// the bow in hand where it stands; F7 orders the first special, which
// meets the foe the same way.
TEST_F(TacticsFlowTest, ABowmanOrderedAtAFoeOneStepAwayStrikesItWithTheBow) {
  LoadContentRules();
  const CGameRules& rules = CGameRules::Get();
  const CSarvokWeaponInfo* bow = nullptr;
  for (const auto& w : rules.vWeapons)
    if (!bow && w->bRanged) bow = w.get();
  ASSERT_NE(bow, nullptr);
  const AttackInfo* shot = rules.GetAttackType(bow->vAttacks[0].iAttackType);
  ASSERT_NE(shot, nullptr);
  ASSERT_GT(shot->fAttackAreaRadiusStart, 1.0f) << "the foe stands inside the shot's inner radius";
  const int blow = shot->iAlternateAttack;
  ASSERT_GE(blow, 0) << shot->sName << " has no alternate";
  EXPECT_EQ(FindSpecialAttackIndex(rules.GetAttackType(blow)->sSpriteName.c_str()), -1) << "no special of the HUD";
  StartMatch({1.0f, 0, 0});
  Arm(fighter, bow);
  Step(2);
  TVector3 start;
  fighter->GetPosition(&start);
  RightClick(hud->iDisplayWidth / 2, hud->iDisplayHeight / 2);
  ASSERT_EQ(hud->OpenMenu(), hud->pEnemyMenu.get());
  synth::Key(SDL_SCANCODE_F1, plat::VKey::F1);
  Step(2);
  ASSERT_EQ(fighter->GetCurrentCommand(), 0);
  std::set<int> types;
  bool ranged = false;
  for (int i = 0; i < 30 * 8; ++i) {
    Step(1);
    for (const PendingHit& h : GetControlAI(*fighter)->GetCombat().GetPendingHits()) {
      types.insert(h.iAttackType);
      ranged = ranged || h.bRanged;
    }
  }
  EXPECT_GT(enemy->fDamage, 0.0f) << fighter->iAttacksMade << " swings";
  EXPECT_GE(fighter->iAttacksMade, 3) << "one order, many blows";
  EXPECT_EQ(types, std::set<int>{blow});
  EXPECT_FALSE(ranged) << "no arrow at one step";
  EXPECT_EQ(fighter->GetCurrentCommand(), 0) << "the order stands";
  TVector3 now;
  fighter->GetPosition(&now);
  EXPECT_LT((now - start).Length(), 0.5f) << "the bowman holds its ground";

  fighter->fSpecialMeter1 = 0.0f;  // recharged
  LookDownAt(enemy);
  RightClick(hud->iDisplayWidth / 2, hud->iDisplayHeight / 2);
  ASSERT_EQ(hud->OpenMenu(), hud->pEnemyMenu.get());
  synth::Key(SDL_SCANCODE_F7, plat::VKey::F1 + 6);
  Step(2);
  EXPECT_EQ(StepToNextSpecialSwing(150), std::make_pair(int(kAttackSpecial1), blow));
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

// Every special a weapon of the content carries is named for its slot, has
// its gauge and button in the layouts of the three widths, shows its button
// on the HUD once recharged and its row in the enemy menu.
TEST_F(TacticsFlowTest, EveryContentWeaponsSpecialsHaveTheirHudButtonAndEnemyMenuRow) {
  LoadContentRules();
  const CGameRules& rules = CGameRules::Get();
  ASSERT_FALSE(rules.vWeapons.empty());
  for (int width : {640, 800, 1024}) {
    CUISpriteSet set;
    ASSERT_TRUE(set.Load(FindHudLayout(width)->szSpecialLayout)) << width;
    for (const auto& w : rules.vWeapons)
      for (size_t entry : {3u, 4u}) {
        const int k = SpecialIndex(*w, entry);
        ASSERT_GE(k, 0) << w->sName << " entry " << entry << " carries no special's name";
        EXPECT_EQ(k / kSpecialSlotSize, static_cast<int>(entry) - 3)
            << w->sName << ": " << SpecialAttackNames[k] << " is named for the other special's slot";
        for (const char* part : {"Base", "Bar", "Button"})
          EXPECT_NE(set.FindSprite((std::string(SpecialAttackNames[k]) + part).c_str()), nullptr)
              << width << " " << SpecialAttackNames[k] << part;
      }
  }
  // Beyond the longest reach while it walks up, so that the fighter stays
  // free for orders.
  StartMatch({35.0f, 0, 0});
  const HudLayout* L = FindHudLayout(hud->iDisplayWidth);
  ASSERT_NE(L, nullptr);
  // The weapons that share a pair of specials are one case.
  std::vector<const CSarvokWeaponInfo*> cases;
  std::set<std::pair<int, int>> pairs;
  for (const auto& w : rules.vWeapons)
    if (pairs.insert({w->vAttacks[3].iAttackType, w->vAttacks[4].iAttackType}).second) cases.push_back(w.get());
  for (const CSarvokWeaponInfo* w : cases) {
    Arm(fighter, w);
    fighter->fSpecialMeter1 = fighter->fSpecialMeter2 = 0.0f;  // both recharged
    Step(2);
    for (int slot = 0; slot < 2; ++slot) {
      const CUIButton* b = hud->apSpecialButtons[SpecialIndex(*w, 3 + slot)];
      ASSERT_NE(b, nullptr) << w->sName;
      EXPECT_EQ(hud->apShownSpecial[slot], b) << w->sName << " special " << slot + 1;
      EXPECT_NE(b->iState, UIElementState::Hidden) << w->sName << " special " << slot + 1;
      EXPECT_EQ(b->iY, slot == 0 ? L->iFirstSpecialY : L->iSecondSpecialY) << w->sName;
    }
  }
  if (const char* keep = bReal ? std::getenv("SARVOK_SCREENSHOT_DIR") : nullptr) {
    GetD3DRasterizer()->SetScreenshotFileName((std::string(keep) + "/tactics-specials.bmp").c_str());
    Step(1);
  }
  const int cx = hud->iDisplayWidth / 2, cy = hud->iDisplayHeight / 2;
  CEnemyContextMenu& menu = *hud->pEnemyMenu;
  for (const CSarvokWeaponInfo* w : cases) {
    Arm(fighter, w);
    fighter->fSpecialMeter1 = fighter->fSpecialMeter2 = 0.0f;
    LookDownAt(enemy);  // it walks towards the fighter
    RightClick(cx, cy);
    ASSERT_EQ(hud->OpenMenu(), &menu) << w->sName;
    for (int slot = 0; slot < 2; ++slot) {
      const int row = CEnemyContextMenu::kFirstSpecialRow + SpecialIndex(*w, 3 + slot);
      EXPECT_EQ(slot == 0 ? menu.iFirstSpecialRowId : menu.iSecondSpecialRowId, row) << w->sName;
      const CUIElement* button = menu.FindById(row);
      const CUIElement* icon = menu.FindById(row + CContextMenu::kIconOffset);
      ASSERT_NE(button, nullptr) << w->sName;
      ASSERT_NE(icon, nullptr) << w->sName;
      EXPECT_NE(button->iState, UIElementState::Hidden) << w->sName << " special " << slot + 1;
      EXPECT_NE(icon->iState, UIElementState::Hidden) << w->sName << " special " << slot + 1;
    }
    Click(cx, 40);  // the ground away from the menu closes it
    ASSERT_EQ(hud->OpenMenu(), nullptr) << w->sName;
  }
}

// The specials ordered as a player does: the HUD's button clicked, F8 in
// the enemy menu, a click on the menu's row. Each time the fighter's next
// swing is that special's attack, and its gauge fills again afterwards.
TEST_F(TacticsFlowTest, ClickF8AndTheMenuRowOrderTheSpecialsAndTheFighterSwingsThem) {
  LoadContentRules();
  // Out of reach: the HUD offers commands to a fighter not yet engaged.
  StartMatch({6.0f, 0, 0});
  const CSarvokWeaponInfo* mace = nullptr;  // both its specials strike whoever stands in front
  for (const auto& w : CGameRules::Get().vWeapons)
    if (!mace && w->iWeaponClass == 2) mace = w.get();
  ASSERT_NE(mace, nullptr);
  Arm(fighter, mace);
  fighter->fSpecialMeter2 = 0.0f;  // recharged, as after the match's first twenty seconds
  Step(2);
  const int first = SpecialIndex(*mace, 3), second = SpecialIndex(*mace, 4);
  ASSERT_GE(first, 0);
  ASSERT_GE(second, 0);
  const int cx = hud->iDisplayWidth / 2, cy = hud->iDisplayHeight / 2;
  CEnemyContextMenu& menu = *hud->pEnemyMenu;

  LookDownAt(enemy);
  RightClick(cx, cy);
  ASSERT_EQ(hud->OpenMenu(), &menu);
  ClickButton(hud->apSpecialButtons[first]);
  EXPECT_EQ(hud->OpenMenu(), nullptr);
  ASSERT_FALSE(fighter->lCommandQueue.empty());
  EXPECT_EQ(fighter->lCommandQueue.front(), kAttackSpecial1);
  EXPECT_EQ(StepToNextSpecialSwing(150), std::make_pair(int(kAttackSpecial1), mace->vAttacks[3].iAttackType));
  EXPECT_GT(fighter->fSpecialMeter1, 0.9f) << "the first special was used";
  EXPECT_EQ(fighter->fSpecialMeter2, 0.0f);
  // Its gauge replaces its button and fills as it recharges.
  Step(1);
  ASSERT_EQ(hud->apChargingBar[0], hud->apSpecialBars[first]);
  ASSERT_NE(hud->apChargingBar[0], nullptr);
  EXPECT_NE(hud->apChargingBar[0]->iState, UIElementState::Hidden);
  EXPECT_EQ(hud->apSpecialButtons[first]->iState, UIElementState::Hidden);
  const int filled = hud->apChargingBar[0]->GetPlayer()->rClip.right;
  Step(60);
  EXPECT_GT(hud->apChargingBar[0]->GetPlayer()->rClip.right, filled);

  LookDownAt(enemy);
  RightClick(cx, cy);
  ASSERT_EQ(hud->OpenMenu(), &menu);
  synth::Key(SDL_SCANCODE_F8, plat::VKey::F1 + 7);
  Step(2);
  EXPECT_EQ(hud->OpenMenu(), nullptr);
  EXPECT_EQ(StepToNextSpecialSwing(150), std::make_pair(int(kAttackSpecial2), mace->vAttacks[4].iAttackType));
  EXPECT_GT(fighter->fSpecialMeter2, 0.9f) << "the second special was used";

  fighter->fSpecialMeter1 = 0.0f;  // recharged again
  LookDownAt(enemy);
  RightClick(cx, cy);
  ASSERT_EQ(hud->OpenMenu(), &menu);
  const auto* row = dynamic_cast<const CUIButton*>(menu.FindById(CEnemyContextMenu::kFirstSpecialRow + first));
  ASSERT_NE(row, nullptr);
  ASSERT_NE(row->iState, UIElementState::Hidden);
  ClickMenuRow(menu, CEnemyContextMenu::kFirstSpecialRow + first);
  EXPECT_EQ(hud->OpenMenu(), nullptr);
  EXPECT_EQ(StepToNextSpecialSwing(150), std::make_pair(int(kAttackSpecial1), mace->vAttacks[3].iAttackType));
  EXPECT_EQ(fighter->iSpecialsUsed, 3);
}

}  // namespace
