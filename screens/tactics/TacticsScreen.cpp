/*
 * Builds the tactics HUD, keeps it in step with the fighters, and turns clicks, keys, buttons and
 * menu rows into orders. Build picks a layout, loads three sprite sets and creates the elements.
 * After that Update refreshes the portraits and command bar, reads the mouse, and carries out the
 * activated button. The shared selection is iSelected, an index into viFighters, while viReady
 * lists the fighters free for an order. A move travels through iPendingMode, iGroundNode and
 * bGroundClick: a button or menu chooses the mode, a right click finds the node, and CarryOutMove
 * uses them at the end of Update.
 */
#include "screens/tactics/TacticsScreen.h"

#include <cstdio>
#include <cstring>
#include <string>

#include <cmath>

#include "core/DebugLog.h"
#include "core/FileLoad.h"
#include "scene/texture/Texture.h"
#include "platform/input/KeyState.h"
#include "scene/render/RenderManager.h"
#include "spatial/octree/Intersection.h"
#include "spatial/octree/Octree.h"
#include "scene/render/Draw2DTarget.h"
#include "scene/render/RasterizerInterface.h"
#include "world/camera/GenericCam.h"
#include "game/fighters/ai/ZubControlAI.h"
#include "game/fighters/avatar/SarvokAvatar.h"
#include "game/fighters/combat/FighterLookup.h"
#include "game/fighters/nav/NavGrid.h"
#include "game/fighters/scripts/ZubSearchAI.h"
#include "game/rules/GameRules.h"
#include "game/rules/tables/ItemInfo.h"
#include "screens/common/ScreenKit.h"
#include "screens/tactics/ContextMenu.h"
#include "screens/tactics/CursorFlags.h"
#include "screens/tactics/EscapeMenuScreen.h"
#include "screens/tactics/FighterOrders.h"
#include "screens/tactics/TacticsMatchLink.h"
#include "session/Team.h"
#include "ui/toolkit/button/UIButton.h"
#include "ui/toolkit/button/UIButtonGroup.h"
#include "ui/toolkit/element/UIManager.h"
#include "ui/toolkit/element/UISprite.h"
#include "ui/toolkit/layer/WorldInput.h"
#include "ui/toolkit/sprite/SpriteAnimPlayer.h"
#include "ui/toolkit/sprite/UISpriteSet.h"
#include "world/GameWorld.h"

using namespace UIElementState;

namespace {
// Counted by the constructor and destructor, so Exists can answer without a pointer to the screen.
int gLiveScreens = 0;
constexpr float kDefendTime = 4.0f;
constexpr int kLeftKey = 0x25, kRightKey = 0x27, kControlKey = 0x11;
constexpr int kNextReadyAction = 7;

// Showing always writes Off, which wipes an On or hovered state. Code that must keep such a state
// has to test for Hidden first, as ShowRechargedCommands does.
void Show(CUIElement* e, bool shown) {
  if (e) e->iState = shown ? Off : Hidden;
}
CSpriteAnimPlayer* Player(CUISprite* s) { return s ? s->GetPlayer() : nullptr; }
// The zero speed holds the chosen frame; otherwise the player's own animation could move on from
// it.
void SetFrame(CUISprite* s, int frame) {
  if (CSpriteAnimPlayer* p = Player(s)) {
    p->SetFrame(frame);
    p->fSpeed = 0.0f;
  }
}
// The player's clip rectangle over its part: the left share of its width
// (horizontal) or the lower share of its height.
void ClipLeft(CUISprite* s, float share) {
  CSpriteAnimPlayer* p = Player(s);
  if (!p) return;
  const ImageRect r = p->GetScreenRect();
  // A negative share counts as 0, but a share above 1 is not cut. A part 200 wide with share 0.25
  // keeps its left 50 pixels.
  const int w = static_cast<int>(static_cast<float>(r.right - r.left) * (share < 0 ? 0 : share));
  p->rClip = ImageRect{r.left, r.top, r.left + w, r.bottom};
}
void ClipLower(CUISprite* s, float share) {
  CSpriteAnimPlayer* p = Player(s);
  if (!p) return;
  const ImageRect r = p->GetScreenRect();
  const int h = static_cast<int>(static_cast<float>(r.bottom - r.top) * (share < 0 ? 0 : share));
  // The bottom edge stays put and the top moves, so the gauge empties downwards: 40 high at share
  // 0.5 leaves the lower 20 pixels.
  p->rClip = ImageRect{r.left, r.bottom - h, r.right, r.bottom};
}
void Unclip(CUISprite* s) {
  if (CSpriteAnimPlayer* p = Player(s)) p->rClip = ImageRect{0, 0, 1000000, 1000000};
}
// Without a damage limit the fighter counts as fully damaged, which avoids a division by zero and
// also passes the kill blow's 0.9 test.
float DamageFraction(const CSarvokAvatar& f) { return f.fMaxDamage > 0.0f ? f.fDamage / f.fMaxDamage : 1.0f; }
}  // namespace

bool FighterAlive(const CSarvokAvatar& f) { return f.IsAlive(); }

// Readiness runs from 0 at the start of a swing to 1 when the timer has reached 0: a duration of 2
// with 0.5 left gives 0.75. A fighter without a control AI or without a duration counts as ready.
float SwingReadiness(const CSarvokAvatar& fighter) {
  CZubControlAI* ai = GetControlAI(const_cast<CSarvokAvatar&>(fighter));
  if (!ai) return 1.0f;
  const CZubAggressiveAI& c = ai->GetCombat();
  if (c.fAttackDuration <= 0.0f) return 1.0f;
  return (c.fAttackDuration - c.fAttackTimer) / c.fAttackDuration;
}

CTacticsScreen::CTacticsScreen() { ++gLiveScreens; }

CTacticsScreen::~CTacticsScreen() {
  // The manager's elements point into the sprite sets: they go first.
  pOpenMenu = nullptr;
  // The menus hold raw pointers to the pop-up and special sets, so they are destroyed before those
  // sets are.
  pFriendMenu.reset();
  pEnemyMenu.reset();
  pMoveMenu.reset();
  if (pManager) pManager->DeleteAll();
  pSpecialSet.reset();
  pPopUpSet.reset();
  if (pMarkerTexture) {
    CGameWorld* w = GetGameWorld();
    CRenderManager* rm = w ? w->GetRenderManager() : nullptr;
    // The rasterizer is told to release the texture while the object still exists. Without a world
    // or renderer only the object itself is freed.
    if (CRasterizerInterface* r = rm ? rm->GetRasterizer() : nullptr) r->ReleaseTexture(pMarkerTexture.get(), false);
    pMarkerTexture.reset();
  }
  --gLiveScreens;
}

bool CTacticsScreen::Exists() { return gLiveScreens > 0; }

CZubControlAI* CTacticsScreen::GetFighterControlAI(int32_t id) {
  CSarvokAvatar* f = FindFighter(id);
  return f ? GetControlAI(*f) : nullptr;
}

// Gives -1 when the index lies outside the list, as with an empty team, so callers need no range
// check of their own but must test the fighter for null.
int32_t CTacticsScreen::SelectedId() const {
  return iSelected >= 0 && iSelected < static_cast<int>(viFighters.size()) ? viFighters[iSelected] : -1;
}

CSarvokAvatar* CTacticsScreen::SelectedFighter() const { return FindFighter(SelectedId()); }

int CTacticsScreen::FighterIndex(int32_t id) const {
  for (size_t i = 0; i < viFighters.size(); ++i)
    if (viFighters[i] == id) return static_cast<int>(i);
  return -1;
}

// Only the portrait group changes here. iSelected follows when UpdatePortraits next reads the
// group, so code running straight after this call still sees the old fighter.
void CTacticsScreen::SelectPortrait(int index) {
  if (pPortraits) pPortraits->SelectOnly(HudIds::kFirstPortrait + index);
}

// ---- building

void CTacticsScreen::BuildFighterList() {
  viFighters.clear();
  CGameWorld* w = GetGameWorld();
  CTeam* team = TacticsMatch::Get().GetPlayerTeam();
  if (!w || !team) return;
  int n = 0;
  for (int32_t id : team->viMembers) {
    // Build uses positions in this list to index aStatus, so the list must not grow past
    // kMaxFighters.
    if (static_cast<int>(viFighters.size()) >= kMaxFighters) break;
    CGameObject* o = w->FindObject(id);
    // A member missing from the world uses up no number. If the second of three is missing, the
    // third gets number 1, which is also its place in viFighters.
    if (!o) continue;
    viFighters.push_back(id);
    if (auto* a = dynamic_cast<CSarvokAvatar*>(o)) a->SetSelectionNumber(n);
    ++n;
  }
}

void CTacticsScreen::OnAdded(bool) { Build(); }

void CTacticsScreen::Build() {
  using namespace ScreenKit;
  CGameWorld* w = GetGameWorld();
  CTacticsMatchLink& match = TacticsMatch::Get();
  CursorFlags::Animate();
  pMarkerTexture = std::make_unique<CTexture>();
  // On success bits 16 to 19 of the flags are replaced by the value 3 and the other bits are kept.
  if (pMarkerTexture->LoadTarga(FileSource(kMarkerTexture, -1), 275))
    pMarkerTexture->uFlags = (pMarkerTexture->uFlags & ~0xF0000u) | (3u << 16);
  else
    pMarkerTexture.reset();  // the markers are then drawn untextured
  BuildFighterList();
  if (CSarvokAvatar* first = viFighters.empty() ? nullptr : FindFighter(viFighters[0]))
    match.FocusArenaCamera(first->transform);
  // Releases made before the HUD stood would otherwise be taken as clicks by the first
  // HandleClicks.
  if (w) w->ClearMouseReleases();
  // A negative node means no destination, and Update starts no move while it lasts.
  iGroundNode = -1;
  // Every fighter, the player's own included, runs under its control AI.
  match.SelectFighter(-1);

  // The display mode is the back buffer's size, which the window shows
  // letterboxed; the client size stands in before a device exists.
  iDisplayWidth = UIWorldInput::ClientWidth();
  iDisplayHeight = UIWorldInput::ClientHeight();
  CRenderManager* rm = w ? w->GetRenderManager() : nullptr;
  CRasterizerInterface* raster = rm ? rm->GetRasterizer() : nullptr;
  if (const SurfaceDesc* back = raster ? raster->GetSurfaceDesc() : nullptr) {
    if (back->uWidth > 0 && back->uHeight > 0) {
      iDisplayWidth = static_cast<int>(back->uWidth);
      iDisplayHeight = static_cast<int>(back->uHeight);
    }
  }
  pLayout = FindHudLayout(iDisplayWidth);
  if (!pLayout) {
    // Only the three widths are offered; anything else is drawn with the
    // smallest table rather than left without a HUD.
    DebugPrintf("Tactics HUD: no layout for a display %d wide, using 640\n", iDisplayWidth);
    // The 640 table exists, so pLayout is not null from here on and can be dereferenced.
    pLayout = FindHudLayout(640);
  }
  const HudLayout& L = *pLayout;
  const int H = iDisplayHeight, W = iDisplayWidth;
  pSpriteSet->Load(L.szMainLayout);
  pSpecialSet = std::make_unique<CUISpriteSet>();
  pSpecialSet->Load(L.szSpecialLayout);
  pPopUpSet = std::make_unique<CUISpriteSet>();
  pPopUpSet->Load(L.szPopUpLayout);
  CUIManager* m = pManager.get();
  CUISpriteSet* s = pSpriteSet.get();

  auto placed = [&](const char* name, int x, int y) -> CUISprite* { return AddSprite(m, s, name, -1, x, y); };
  // A part missing from the layout counts as 0 high, which puts a bottom-aligned sprite at the
  // display's lower edge instead of failing.
  auto height = [&](const char* name) {
    CSpriteAnimPlayer* p = FindLayoutSprite(s, name);
    return p ? p->GetHeight() : 0;
  };
  auto width = [&](const char* name) {
    CSpriteAnimPlayer* p = FindLayoutSprite(s, name);
    return p ? p->GetWidth() : 0;
  };
  pBackgroundPlayer = placed("BackgroundPlayer", 0, H - height("BackgroundPlayer"));
  pBackgroundZoom = placed("BackgroundZoom", W - width("BackgroundZoom"), H - height("BackgroundZoom"));
  pBackgroundOpponent = placed("BackgroundOpponent", 0, 0);

  // These rows have a base plate under the button. Its name comes from the button's by replacing
  // the six letters of Button, so AttackButton gives AttackBase.
  for (int r = 5; r <= 10; ++r) {
    std::string base = L.aRows[r].szSprite;
    if (const char* at = FindTextNoCase(base.c_str(), "Button")) base.replace(at - base.c_str(), 6, "Base");
    placed(base.c_str(), L.aRows[r].iX, L.aRows[r].iY);
  }
  auto button = [&](int r) {
    const HudButtonRow& row = L.aRows[r];
    CUIButton* b = AddButton(m, s, row.szSprite, row.iId, row.iHotKey, 0, 0, row.iX, row.iY);
    if (b) b->SetText(row.szTooltip);
    return b;
  };
  // Rows 8 to 10 are left out here because each of them is created after its gauge bar below.
  for (int r = 0; r <= 7; ++r) {
    CUIButton* b = button(r);
    // Update copies this button's state into the match, so a match that is already paused must
    // start with the button On or the first update would resume it.
    if (b && r == 4 && match.IsPaused()) b->iState = On;
  }
  pSprintBar = placed("SprintBar", L.aRows[8].iX, L.aRows[8].iY);
  pSprintButton = button(8);
  pKillBlowBar = placed("KillBlowBar", L.aRows[9].iX, L.aRows[9].iY);
  pKillBlowButton = button(9);
  pPumpCrowdBar = placed("PumpCrowdBar", L.aRows[10].iX, L.aRows[10].iY);
  pPumpCrowdButton = button(10);

  pPortraits = new CUIButtonGroup();
  pPortraits->MakeRadio();
  for (int i = 0; i < static_cast<int>(viFighters.size()); ++i) {
    // Columns stand at a fixed spacing: on the 1024 layout the third one starts at 291 + 2 * 68 =
    // 427.
    const int x = L.iStatusX + i * L.iStatusSpacing;
    const int top = H - L.iStatusTop;
    StatusColumn& c = aStatus[i];
    c.pFrame = placed("StatusBar", x, top);
    c.pHealth = placed("StatusHealthBar", x + L.iStatusBarOffset, top + L.iStatusHealthY);
    c.pSwing = placed("StatusSwingBar", x + L.iStatusBarOffset, top + L.iStatusSwingY);
    char name[24];
    std::snprintf(name, sizeof(name), "Button%i", i + 1);
    if (CSpriteAnimPlayer* p = FindLayoutSprite(s, name)) {
      // The first nine portraits take the keys 1 to 9 and the tenth takes 0.
      const int key = i < 9 ? '1' + i : '0';
      // The id is 300 plus the list index, and UpdatePortraits subtracts 300 again to find the
      // fighter.
      pPortraits->AddElement(new CUIButton(HudIds::kFirstPortrait + i, p, x, H - p->GetHeight(), key, 0, 0, 0,
                                           false, false));
    }
    c.pSkull = placed("SmallSkull", x + L.iStatusBarOffset - 1, top + L.iStatusSkullY);
    Show(c.pSkull, false);
  }
  m->AddElement(pPortraits);
  m->SelectOnly(HudIds::kFirstPortrait);
  pPortraits->iSelectedIndex = viFighters.empty() ? -1 : 0;

  char name[64];
  // Sprites for all the specials are created once and hidden. Changing fighter or weapon then only
  // needs showing and hiding, with the index k tying base, bar and button together.
  for (int k = 0; k < kSpecialAttackCount; ++k) {
    const int y = k < kSpecialSlotSize ? L.iFirstSpecialY : L.iSecondSpecialY;
    CUISpriteSet* sp = pSpecialSet.get();
    std::snprintf(name, sizeof(name), "%sBase", SpecialAttackNames[k]);
    if ((apSpecialBases[k] = AddSprite(m, sp, name, -1, 0, y))) Show(apSpecialBases[k], false);
    std::snprintf(name, sizeof(name), "%sBar", SpecialAttackNames[k]);
    if ((apSpecialBars[k] = AddSprite(m, sp, name, -1, 0, y))) Show(apSpecialBars[k], false);
    std::snprintf(name, sizeof(name), "%sButton", SpecialAttackNames[k]);
    // The buttons share two ids, one for each half of the table, so an activated id tells the slot
    // and not which special it is. CarryOutCommand needs no more than that, since the slot gives
    // the attack kind.
    const bool first = k < kSpecialSlotSize;
    apSpecialButtons[k] = AddButton(m, sp, name, first ? HudIds::kFirstSpecial : HudIds::kSecondSpecial,
                                    first ? 118 : 119, 0, 0, 0, y);
    Show(apSpecialButtons[k], false);
  }

  pBigSwing = placed("BigSwingBar", L.bigSwing.iX, L.bigSwing.iY);
  pBigHealth = placed("BigHealthBar", L.bigHealth.iX, L.bigHealth.iY);
  pBigNumbers = placed("BigNumbers", L.bigNumbers.iX, L.bigNumbers.iY);
  SetFrame(pBigNumbers, iSelected);
  pOpponentHealth = placed("OpponentHealth", L.opponentHealth.iX, L.opponentHealth.iY);
  pOpponentSwing = placed("OpponentSwing", L.opponentSwing.iX, L.opponentSwing.iY);
  pTopPicture = placed("TopPicture", L.topPicture.iX, L.topPicture.iY);
  pBottomPicture = placed("BottomPicture", L.bottomPicture.iX, L.bottomPicture.iY);
  pOpponentSkull = placed("SmallSkull", L.opponentSkull.iX, L.opponentSkull.iY);
  Show(pOpponentSkull, false);
  pBigSkull = placed("BigSkull", L.bigSkull.iX, L.bigSkull.iY);
  Show(pBigSkull, false);

  pFriendMenu = std::make_unique<CFriendContextMenu>();
  pEnemyMenu = std::make_unique<CEnemyContextMenu>();
  pMoveMenu = std::make_unique<CMoveContextMenu>();
  pEnemyMenu->pSpecialSprites = pSpecialSet.get();
  for (CContextMenu* menu : {static_cast<CContextMenu*>(pFriendMenu.get()), static_cast<CContextMenu*>(pEnemyMenu.get()),
                             static_cast<CContextMenu*>(pMoveMenu.get())}) {
    menu->pOwner = this;
    menu->pSprites = pPopUpSet.get();
    menu->BuildRows();
  }
  // UpdatePortraits must come first, because it fills viReady and the command bar decides from
  // that list what to show.
  UpdatePortraits();
  UpdateCommandBar();
}

// ---- displays

int CTacticsScreen::GetPortraitFrame(const CSarvokAvatar& f) {
  // Models 0 to 3 have two pictures, and an odd name length picks the second: model 2 gives frame
  // 2, or 6 with a five-letter name. Higher models have one picture, starting at frame 8, so model
  // 5 gives 9.
  const int model = f.record.uBodyModel;
  if (model > 3) return model + 4;
  return model + ((std::strlen(f.record.szName) % 2) ? 4 : 0);
}

GaugeRects CTacticsScreen::SplitGaugeRect(const CSpriteAnimPlayer& sprite, int length, float fill) const {
  const int scaled = length * iDisplayWidth / 1024;
  const int margin = pLayout ? pLayout->iGaugeMargin : 0;
  const int x = margin + static_cast<int>(static_cast<float>(scaled) * fill);
  const ImageRect r = sprite.GetScreenRect();
  const int w = r.right - r.left, h = r.bottom - r.top;
  GaugeRects g{{r.left, r.top, r.left + x, r.top + h - 1}, {r.left + x, r.top, r.left + w - 1, r.top + h - 1}};
  return g;
}

void CTacticsScreen::UpdatePortraits() {
  CollectReadyFighters();
  if (!pPortraits) return;
  // When the group reports no selected id, the portrait standing in the On state is used instead;
  // a result below 300 means no portrait at all.
  const int id = pPortraits->GetSelectedId() >= 0 ? pPortraits->GetSelectedId() : pPortraits->FindIdInState(On);
  if (id < HudIds::kFirstPortrait) return;
  const int index = id - HudIds::kFirstPortrait;
  if (index != iSelected) {
    // A new selection closes the open menu, except the friend menu of that same fighter.
    // HandleClicks selects the portrait and opens that menu in one go, but the changed index is
    // only noticed here one update later, and the menu must survive that.
    const bool keep = pOpenMenu == pFriendMenu.get() && index < static_cast<int>(viFighters.size()) &&
                      pFriendMenu->iFighterId == viFighters[index];
    if (!keep) pOpenMenu = nullptr;
    iSelected = index;
  }
  SetFrame(pBigNumbers, iSelected);
  CSarvokAvatar* f = SelectedFighter();
  if (!f) return;
  // Hidden first and shown again further down only if there is a target, so a lost target leaves
  // no gauge behind.
  Show(pOpponentHealth, false);
  Show(pOpponentSwing, false);
  Show(pBottomPicture, true);
  SetFrame(pBottomPicture, GetPortraitFrame(*f));
  const float ready = SwingReadiness(*f);
  if (!FighterAlive(*f)) {
    Show(pBigSkull, true);
    SetFrame(pBigSkull, f->bSlainByKillingBlow ? 1 : 0);
    Show(pBigHealth, false);
    Show(pBigSwing, false);
  } else {
    Show(pBigSkull, false);
    Show(pBigHealth, true);
    Show(pBigSwing, true);
    ClipLower(pBigHealth, f->GetHealthFraction());
    if (ready >= 1.0f) Unclip(pBigSwing);
    else ClipLower(pBigSwing, ready);
  }
  CZubControlAI* ai = GetControlAI(*f);
  CSarvokAvatar* target = ai ? FindFighter(ai->GetAttackTarget()) : nullptr;
  if (target) {
    Show(pTopPicture, true);
    SetFrame(pTopPicture, GetPortraitFrame(*target));
    Show(pOpponentSkull, !FighterAlive(*target));
    SetFrame(pOpponentSkull, target->bSlainByKillingBlow ? 1 : 0);
    Show(pOpponentHealth, true);
    ClipLeft(pOpponentHealth, target->GetHealthFraction());
    Show(pOpponentSwing, true);
    if (ready >= 1.0f) Unclip(pOpponentSwing);
    else ClipLeft(pOpponentSwing, ready);
  } else {
    Show(pTopPicture, false);
    Show(pOpponentSkull, false);
  }
  for (size_t i = 0; i < viFighters.size(); ++i) {
    CSarvokAvatar* m = FindFighter(viFighters[i]);
    // A fighter no longer found in the world leaves its column as it was last drawn.
    if (!m) continue;
    StatusColumn& c = aStatus[i];
    if (!FighterAlive(*m)) {
      Show(c.pHealth, false);
      Show(c.pSwing, false);
      Show(c.pSkull, true);
      SetFrame(c.pSkull, m->bSlainByKillingBlow ? 1 : 0);
      continue;
    }
    Show(c.pSkull, false);
    Show(c.pHealth, true);
    ClipLeft(c.pHealth, m->GetHealthFraction());
    Show(c.pSwing, true);
    CSpriteAnimPlayer* p = Player(c.pSwing);
    if (p && GetControlAI(*m)) {
      const float r = SwingReadiness(*m);
      // A ready bar plays its animation unclipped. While the swing recovers, the bar is held on
      // frame 1 and cut to the share recovered so far.
      if (r >= 1.0f) {
        p->fSpeed = 1.0f;
        Unclip(c.pSwing);
      } else {
        p->fSpeed = 0.0f;
        p->SetFrame(1);
        ClipLeft(c.pSwing, r);
      }
    }
  }
}

// The shown and charging pointers are cleared along with the sprites, so they do not keep naming
// elements that are now hidden.
void CTacticsScreen::HideSpecials() {
  for (int k = 0; k < kSpecialAttackCount; ++k) {
    Show(apSpecialBases[k], false);
    Show(apSpecialBars[k], false);
    Show(apSpecialButtons[k], false);
  }
  apShownSpecial[0] = apShownSpecial[1] = nullptr;
  apChargingBase[0] = apChargingBase[1] = nullptr;
  apChargingBar[0] = apChargingBar[1] = nullptr;
}

// Null covers a missing weapon, a weapon with too few attacks and an unknown attack type.
// FindSpecialAttackIndex accepts that null and answers -1, so UpdateGauges can pass the result
// straight on.
const char* CTacticsScreen::SpecialName(const CSarvokAvatar& fighter, size_t entry) {
  const CSarvokWeaponInfo* w = fighter.GetWeaponInfo();
  if (!w || w->vAttacks.size() <= entry) return nullptr;
  const AttackInfo* a = CGameRules::Get().GetAttackType(w->vAttacks[entry].iAttackType);
  return a ? a->sSpriteName.c_str() : nullptr;
}

void CTacticsScreen::UpdateCommandBar() {
  CSarvokAvatar* f = SelectedFighter();
  if (!f) {
    // Forgetting the last fighter makes the next selection count as new, even if it is the same
    // one.
    iLastShownFighter = -1;
    HideSpecials();
    return;
  }
  const int ready = IsFighterReady(f->GetObjectId()) ? 1 : 0;
  if (f->GetObjectId() != iLastShownFighter) {
    for (CUIButton*& b : apShownSpecial) {
      Show(b, false);
      b = nullptr;
    }
    // The six command ids run without a gap from 200 to 205, which this loop relies on. The two
    // specials share ids among many buttons and are therefore hidden through their pointers.
    for (int id = HudIds::kAttack; id <= HudIds::kPumpCrowd; ++id) pManager->SetStateById(id, Hidden);
  }
  // Gauges come before the buttons are revealed: a running meter hides its button here, and
  // ShowRechargedCommands brings back those whose meter has run out.
  UpdateGauges(*f);
  if (ready) {
    // Attack, Defend and Move are set to Off only when the fighter or its readiness changes. Doing
    // so on each update would wipe the hovered and pressed states.
    if (ready != iLastReady || f->GetObjectId() != iLastShownFighter)
      for (int id = HudIds::kAttack; id <= HudIds::kMove; ++id) pManager->SetStateById(id, Off);
    ShowRechargedCommands(*f);
  } else {
    for (int id = HudIds::kAttack; id <= HudIds::kPumpCrowd; ++id) pManager->SetStateById(id, Hidden);
    for (CUIButton*& b : apShownSpecial) {
      Show(b, false);
      b = nullptr;
    }
  }
  iLastShownFighter = f->GetObjectId();
  iLastReady = ready;
}

void CTacticsScreen::UpdateGauges(CSarvokAvatar& f) {
  // Last update's charging sprites are hidden first, since the fighter or its weapon may have
  // changed and the loop below only touches the current specials.
  for (int i = 0; i < 2; ++i) {
    Show(apChargingBase[i], false);
    Show(apChargingBar[i], false);
    apChargingBase[i] = apChargingBar[i] = nullptr;
  }
  const float levels[2] = {f.fSpecialMeter1, f.fSpecialMeter2};
  for (int slot = 0; slot < 2; ++slot) {
    // Entries 3 and 4 of the weapon's attack list are the two specials.
    const int k = FindSpecialAttackIndex(SpecialName(f, 3 + slot));
    if (k < 0 || levels[slot] <= 0.0f) continue;
    Show(apShownSpecial[slot], false);
    apShownSpecial[slot] = nullptr;
    CUISprite* base = apSpecialBases[k];
    CUISprite* bar = apSpecialBars[k];
    Show(base, true);
    Show(bar, true);
    if (Player(bar)) {
      // The meter counts down from 1 to 0, so the fill is its complement: a level of 0.25 gives a
      // bar three quarters full. The bar is cut to the left part and the base to the right, so
      // together they look like one gauge.
      const GaugeRects g = SplitGaugeRect(*Player(bar), 182, 1.0f - levels[slot]);
      Player(bar)->rClip = ImageRect{g.left[0], g.left[1], g.left[2], g.left[3]};
      if (Player(base)) Player(base)->rClip = ImageRect{g.right[0], g.right[1], g.right[2], g.right[3]};
    }
    apChargingBase[slot] = base;
    apChargingBar[slot] = bar;
  }
  auto gauge = [&](CUISprite* bar, CUIButton* button, float level, int length) {
    // The bar is always shown, but the button is only ever hidden here; revealing it is left to
    // ShowRechargedCommands, which also requires a ready fighter.
    if (level > 0.0f) Show(button, false);
    Show(bar, true);
    if (Player(bar)) {
      const GaugeRects g = SplitGaugeRect(*Player(bar), length, 1.0f - level);
      Player(bar)->rClip = ImageRect{g.left[0], g.left[1], g.left[2], g.left[3]};
    }
  };
  gauge(pSprintBar, pSprintButton, f.fSprintMeter, 105);
  gauge(pPumpCrowdBar, pPumpCrowdButton, f.fStokeMeter, 149);
  const CSarvokWeaponInfo* w = f.GetWeaponInfo();
  // A ranged weapon has no kill blow, so both its bar and its button stay hidden.
  if (w && w->bRanged) {
    Show(pKillBlowBar, false);
    Show(pKillBlowButton, false);
    return;
  }
  Show(pKillBlowBar, false);
  CZubControlAI* ai = GetControlAI(f);
  CSarvokAvatar* t = ai ? FindFighter(ai->GetAttackTarget()) : nullptr;
  if (!t) return;
  // The bar is full when the target has taken 90 percent of its damage limit, so 45 percent shows
  // as half. The button below follows the same limit.
  float fill = DamageFraction(*t) / 0.9f;
  if (fill > 1.0f) fill = 1.0f;
  if (fill < 1.0f) Show(pKillBlowButton, false);
  Show(pKillBlowBar, true);
  if (Player(pKillBlowBar)) {
    const GaugeRects g = SplitGaugeRect(*Player(pKillBlowBar), 117, fill);
    Player(pKillBlowBar)->rClip = ImageRect{g.left[0], g.left[1], g.left[2], g.left[3]};
  }
}

void CTacticsScreen::ShowRechargedCommands(CSarvokAvatar& f) {
  // Only a hidden button is changed, so one that is hovered or pressed keeps its state from update
  // to update.
  auto reveal = [](CUIButton* b) {
    if (b && b->iState == Hidden) b->iState = Off;
  };
  if (f.fSprintMeter <= 0.0f) reveal(pSprintButton);
  const CSarvokWeaponInfo* w = f.GetWeaponInfo();
  CZubControlAI* ai = GetControlAI(f);
  CSarvokAvatar* t = ai ? FindFighter(ai->GetAttackTarget()) : nullptr;
  if (!(w && w->bRanged) && t && DamageFraction(*t) >= 0.9f) reveal(pKillBlowButton);
  if (f.fStokeMeter <= 0.0f) reveal(pPumpCrowdButton);
  const float levels[2] = {f.fSpecialMeter1, f.fSpecialMeter2};
  for (int slot = 0; slot < 2; ++slot) {
    if (!w || w->vAttacks.size() <= static_cast<size_t>(3 + slot)) continue;
    const char* name = SpecialName(f, 3 + slot);
    if (!name) {
      Show(apShownSpecial[slot], false);
      apShownSpecial[slot] = nullptr;
      continue;
    }
    const int k = FindSpecialAttackIndex(name);
    if (k < 0 || levels[slot] > 0.0f) continue;
    CUIButton* b = apSpecialButtons[k];
    // A button of another special still standing in this slot, left from a previous weapon, must
    // go before the new one appears.
    if (apShownSpecial[slot] && apShownSpecial[slot] != b) Show(apShownSpecial[slot], false);
    reveal(b);
    apShownSpecial[slot] = b;
  }
}

void CTacticsScreen::AgeGroundMarkers(float dt) {
  // The index moves on only when nothing was erased, because erasing shifts the next marker into
  // the current place.
  for (size_t i = 0; i < vMarkers.size();) {
    vMarkers[i].fAge += dt;
    if (vMarkers[i].fAge > vMarkers[i].fLife)
      vMarkers.erase(vMarkers.begin() + static_cast<std::ptrdiff_t>(i));
    else
      ++i;
  }
}

void CTacticsScreen::UpdateHighlights() {
  std::vector<int32_t> all;
  TacticsMatch::Get().GetMatchFighters(all);
  CSarvokAvatar* sel = SelectedFighter();
  // Without a single ready fighter in the team, or with a dead selection, the marks are cleared
  // for everyone.
  const bool give = !viReady.empty() && sel && FighterAlive(*sel);
  CZubControlAI* ai = sel ? GetControlAI(*sel) : nullptr;
  const int32_t target = ai ? ai->GetAttackTarget() : -1;
  for (int32_t id : all) {
    CSarvokAvatar* f = FindFighter(id);
    if (!f) continue;
    int h = 0;
    // The selected fighter gets kind 1, its target kind 2 and the rest 0. Writing the 0 matters
    // too, as it removes the mark of an earlier target.
    if (give && FighterAlive(*f)) h = f == sel ? 1 : (id == target ? 2 : 0);
    f->iMarkerKind = h;
  }
}

void CTacticsScreen::UpdateSelectedFlags() {
  for (size_t i = 0; i < viFighters.size(); ++i)
    if (CSarvokAvatar* f = FindFighter(viFighters[i]))
      f->bSelected = FighterAlive(*f) && static_cast<int>(i) == iSelected;
}

float CTacticsScreen::MarkerSize(const GroundMarker& m) {
  // The size grows to the end size at half the life and shrinks back after it. With life 2, start
  // 1 and end 3, age 0.5 gives 2, age 1 gives 3 and age 1.5 gives 2 again.
  float t = m.fAge / (m.fLife * 0.5f);
  if (m.fAge >= m.fLife * 0.5f) t = 2.0f - t;
  if (t <= 0.0f) t = 0.00001f;
  return m.fStartSize + (m.fEndSize - m.fStartSize) * t;
}

void CTacticsScreen::DrawGroundMarkers(CRenderManager& rm) {
  for (const GroundMarker& m : vMarkers) {
    const float size = MarkerSize(m);
    TVector3 at = m.vPosition;
    // For a marker that follows a fighter, vPosition is an offset from that fighter; when no
    // fighter is found it is used as a world position.
    if (CSarvokAvatar* f = FindFighter(m.iFollowedId)) {
      TVector3 p;
      f->GetPosition(&p);
      at = at + p;
    }
    // The two side vectors lie along x and y, so the square is flat on the ground and does not
    // turn towards the camera.
    rm.DrawBillboard(at, TVector3(size, 0, 0), TVector3(0, size, 0), pMarkerTexture.get(), 0, 0, 1, 1,
                     TColor(m.uColour));
  }
}

void CTacticsScreen::AddMarker(const TVector3& at, uint32_t colour, int32_t follow) {
  GroundMarker m;
  m.vPosition = at;
  m.uColour = colour;
  m.iFollowedId = follow;
  vMarkers.push_back(m);
}

// ---- readiness and selection

void CTacticsScreen::CollectReadyFighters() {
  viReady.clear();
  for (int32_t id : viFighters) {
    CSarvokAvatar* f = FindFighter(id);
    if (!f || !FighterAlive(*f) || !f->bInPlay) continue;
    CZubControlAI* ai = GetControlAI(*f);
    if (!ai) continue;
    // OrderDefend opens this window, so a defending fighter takes no new order until it has run
    // out.
    if (f->fDefenceWindowTime > 0.0f) continue;
    if (ai->GetCombat().fAttackTimer > 0.0f) continue;
    if (ai->iMode == CZubControlAI::kMoving && ai->GetSearch().GetMode() == 1) continue;
    // FighterOrders::Attack leaves the state at 0, so a fresh attack passes this test. The next
    // one holds the fighter back once it has both a command and a target.
    if (ai->iMode == CZubControlAI::kFighting && ai->GetCombat().iEngagementState != 0) continue;
    if (f->GetCurrentCommand() != -1 && ai->GetAttackTarget() >= 0) continue;
    viReady.push_back(id);
  }
}

bool CTacticsScreen::IsFighterReady(int32_t id) const {
  for (int32_t r : viReady)
    if (r == id) return true;
  return false;
}

void CTacticsScreen::SelectNextReadyFighter() {
  CollectReadyFighters();
  const int n = static_cast<int>(viFighters.size());
  // An empty team has no portrait to move to.
  if (n == 0) return;
  // Starts after the current fighter and wraps round, trying the current one last: with four
  // fighters and index 2 the order is 3, 0, 1, 2. If none is ready, the selection still moves on
  // by one.
  for (int step = 1; step <= n; ++step) {
    const int i = (iSelected + step) % n;
    if (IsFighterReady(viFighters[i])) return SelectPortrait(i);
  }
  SelectPortrait((iSelected + 1) % n);
}

// ---- input

void CTacticsScreen::HandleInput(const InputEvent& event) {
  if (CEscapeMenuScreen::IsOpen()) return;
  CUIActionLayer::HandleInput(event);
  // Action 0 carries a key press, with the key code in fX and the character in fY.
  if (event.iAction == 0) {
    const int key = static_cast<int>(event.fX), character = static_cast<int>(event.fY);
    if (pOpenMenu) pOpenMenu->HandleKey(key, character);
    // Presses are only counted here and worked off in Update, so several between two updates each
    // turn the map.
    if (key == kLeftKey) ++iArrowLeft;
    if (key == kRightKey) ++iArrowRight;
  }
  if (event.iAction == kNextReadyAction) SelectNextReadyFighter();
}

void CTacticsScreen::HandleMouse(int x, int y, bool down) {
  CUIActionLayer::HandleMouse(x, y, down);
  // The base class has already had the mouse by now; pause, a modal element or skipped input holds
  // it back only from the open menu.
  if (IsPaused() || UIWorldInput::IsModal() || bInputSkipped) return;
  if (pOpenMenu) pOpenMenu->HandleMouse(x, y, down);
}

bool CTacticsScreen::PickAtCursor(bool groundOnly, int x, int y, TVector3& point, CSarvokAvatar** fighter) {
  if (fighter) *fighter = nullptr;
  CGameWorld* w = GetGameWorld();
  CGenericCam* cam = w ? w->GetCurrentCamera() : nullptr;
  if (!cam) return false;
  const CameraView& v = cam->view;
  // Both axes are divided by the longer side, so the field of view spans that side. On 800 by 600,
  // x = 600 gives nx = 400 / 800 = 0.5.
  const float l = static_cast<float>(iDisplayWidth > iDisplayHeight ? iDisplayWidth : iDisplayHeight);
  const float nx = static_cast<float>(2 * x - iDisplayWidth) / l;
  const float ny = static_cast<float>(2 * y - iDisplayHeight) / l;
  const float t = std::tan(v.fov * 0.5f);
  // Rows: forward, left, up; the cursor's right is minus left, its down
  // minus up.
  TVector3 dir = v.view.rot.rows[0] - v.view.rot.rows[1] * (nx * t) - v.view.rot.rows[2] * (ny * t);
  // With unit length, the dot product below is a true distance along the ray, and the closest
  // point can be found from it directly.
  dir = dir * (1.0f / std::sqrt(Dot(dir, dir)));
  const TVector3 eye = v.view.origin;
  const float length = v.far - v.near;
  if (!groundOnly) {
    std::vector<int32_t> all;
    TacticsMatch::Get().GetMatchFighters(all);
    // This is a squared distance, so a fighter is hit within 0.75 of the ray. Four heights from 0
    // to 1.5 are tested to cover a standing body, and the sample closest to the ray wins, not the
    // one nearest the camera.
    float best = 0.5625f;
    for (int32_t id : all) {
      CSarvokAvatar* f = FindFighter(id);
      if (!f || !FighterAlive(*f)) continue;
      for (float up : {0.0f, 0.5f, 1.0f, 1.5f}) {
        TVector3 base;
        f->GetPosition(&base);
        const TVector3 sample = base + TVector3(0, 0, up);
        const float along = Dot(sample - eye, dir);
        const TVector3 closest = eye + dir * along;
        const TVector3 d = sample - closest;
        const float d2 = Dot(d, d);
        if (d2 < best) {
          best = d2;
          point = closest;
          if (fighter) *fighter = f;
        }
      }
    }
    if (fighter && *fighter) return true;
  }
  RayInfo ray(eye, eye + dir * length);
  CBoundedObject* hit = nullptr;
  // When the ray hits nothing, the point is its far end. The result is still true, so a caller
  // must look at the fighter pointer to know whether one was picked.
  if (w->GetOctree() && w->GetOctree()->IntersectRay(ray, &hit, 4, false, 0.5f, 0))
    point = ray.hit.point;
  else
    point = ray.vEnd;
  return true;
}

void CTacticsScreen::HandleClicks() {
  CGameWorld* w = GetGameWorld();
  if (!w) return;
  CTacticsMatchLink& match = TacticsMatch::Get();
  // The mouse is copied before its releases are cleared, so each release is handled once, even if
  // the code below returns early.
  const WorldMouse mouse = w->GetMouse();
  w->ClearMouseReleases();
  const bool left = mouse.bLeftReleased != 0, right = mouse.bRightReleased != 0;
  if (!left && !right) return;
  const int x = mouse.iCursorX, y = mouse.iCursorY;
  // A release inside the open menu belongs to that menu, which gets it through HandleMouse, and
  // must not also select or order something behind it.
  if (pOpenMenu && pOpenMenu->Contains(x, y)) return;
  // A left release outside the menu cancels the menu and any pending move or sprint. This stands
  // before the panel test so that a click on the HUD cancels them as well.
  if (left) {
    pOpenMenu = nullptr;
    if (iPendingMode == kMoveMode) pManager->SetStateById(HudIds::kMove, Off);
    if (iPendingMode == kSprintMode) pManager->SetStateById(HudIds::kSprint, Off);
    iPendingMode = kNoMode;
  }
  // The background panels cover the arena, so a click on one must not reach the ground or a
  // fighter behind it.
  for (CUISprite* panel : {pBackgroundPlayer, pBackgroundZoom, pBackgroundOpponent})
    if (Player(panel) && Player(panel)->HitTest(static_cast<float>(x), static_cast<float>(y))) return;
  if (w->IsModal()) return;
  if (left) {
    CSarvokAvatar* picked = nullptr;
    TVector3 at;
    if (PickAtCursor(false, x, y, at, &picked) && picked) {
      const int i = FighterIndex(picked->GetObjectId());
      if (i >= 0) SelectPortrait(i);
    }
    return;
  }
  CSarvokAvatar* picked = nullptr;
  // With a move or sprint pending only the ground is picked, so a fighter under the cursor does
  // not turn the destination into a menu.
  if (!PickAtCursor(iPendingMode != kNoMode, x, y, vPickedPoint, &picked)) return;
  pOpenMenu = nullptr;
  CSarvokAvatar* sel = SelectedFighter();
  CTeam* team = match.GetPlayerTeam();
  const int32_t playerTeam = team ? team->GetObjectId() : -1;
  if (iPendingMode == kNoMode && picked && FighterAlive(*picked)) {
    const int32_t theirs = picked->GetOwnerTeamId();
    if (theirs != playerTeam && picked->bInPlay && sel && !match.IsAllied(theirs)) {
      // The right click makes the enemy the target at once, before an attack row is chosen; the
      // attack orders rely on that target.
      FighterOrders::TargetEnemy(*sel, picked->GetObjectId());
      pEnemyMenu->OpenAt(x, y, iDisplayWidth, iDisplayHeight);
      pOpenMenu = pEnemyMenu.get();
      pEnemyMenu->SetFighter(sel->GetObjectId());
      if (pOpenMenu) pEnemyMenu->SetTarget(picked->GetObjectId());
      return;
    }
    const int i = FighterIndex(picked->GetObjectId());
    if (theirs == playerTeam && i >= 0) {
      SelectPortrait(i);
      pFriendMenu->OpenAt(x, y, iDisplayWidth, iDisplayHeight);
      pOpenMenu = pFriendMenu.get();
      pFriendMenu->SetFighter(picked->GetObjectId());
      return;
    }
    if (theirs != playerTeam && !sel) return;
  }
  if (!sel) return;
  // Cleared before the checks, so a click on ground that cannot be walked on does not leave the
  // previous destination in force.
  iGroundNode = -1;
  CNavGrid* grid = match.GetNavGrid();
  if (grid) {
    const int node = grid->FindNearestNode(vPickedPoint);
    const CGridNode* n = grid->GetNode(node);
    if (!n || !n->IsWalkable()) return;
    iGroundNode = node;
  }
  // Without a pending mode the node waits while the move menu is open. With one, the flag makes
  // Update start the move in this same call.
  if (iPendingMode == kNoMode) {
    pMoveMenu->OpenAt(x, y, iDisplayWidth, iDisplayHeight);
    pOpenMenu = pMoveMenu.get();
    pMoveMenu->SetFighter(sel->GetObjectId());
  } else {
    bGroundClick = true;
  }
}

// ---- orders

void CTacticsScreen::OrderAttack(CSarvokAvatar* f, int kind) {
  pOpenMenu = nullptr;
  if (!f || !FighterOrders::Attack(*f, kind)) return;
  // Attack returned true, which it does only with a control AI, so the pointer needs no test.
  CZubControlAI* ai = GetControlAI(*f);
  if (ai->GetAttackTarget() >= 0) AddMarker(TVector3(0, 0, 0.005f), kAttackMarkerColour, ai->GetAttackTarget());
}

void CTacticsScreen::OrderDefend(CSarvokAvatar* f) {
  pOpenMenu = nullptr;
  if (!f) return;
  const CSarvokWeaponInfo* w = f->GetWeaponInfo();
  // Entry 2 of the attack list supplies the defence factor, so a weapon with fewer than three
  // attacks cannot defend.
  if (!w || w->vAttacks.size() < 3) return;
  f->fDefenceWindowTime = kDefendTime;
  const AttackInfo* a = CGameRules::Get().GetAttackType(w->vAttacks[2].iAttackType);
  if (a) f->fDefenceFactor = a->fDefenceFactor;
}

void CTacticsScreen::OrderStokeCrowd(CSarvokAvatar* f) {
  pOpenMenu = nullptr;
  if (!f) return;
  f->StokeCrowd();
}

namespace {
// The sprint's bonus is what the fighter's speed stat has above 7; it runs
// down as the sprint's time, and run mode ends when it passes 0, so a
// fighter with no bonus does not start running for ever.
void StartSprint(CSarvokAvatar& f) {
  // The meter starts even when there is no bonus, so the Sprint button gives way to its gauge
  // either way. A speed of 10 gives a sprint time of 3, while 7 or less leaves the movement mode
  // alone.
  f.fSprintMeter = 1.0f;
  const float bonus = static_cast<float>(f.record.uStats[kStatSpeed]) - 7.0f;
  if (!(bonus > 0.0f)) return;
  f.fSprintTimeLeft = bonus;
  f.SetMovementMode1();
}
}  // namespace

void CTacticsScreen::OrderSprint(CSarvokAvatar* f) {
  pOpenMenu = nullptr;
  if (!f) return;
  StartSprint(*f);
  // The destination is whatever iGroundNode already holds. No pending mode is set, so CarryOutMove
  // does not start the sprint a second time.
  bGroundClick = true;
}

void CTacticsScreen::BuildMoveRoute(int32_t fighterId, int node) {
  CNavGrid* grid = TacticsMatch::Get().GetNavGrid();
  CZubControlAI* ai = GetFighterControlAI(fighterId);
  const CGridNode* n = grid ? grid->GetNode(node) : nullptr;
  CZubSearchAI* search = ai ? ai->GetSearchScript() : nullptr;
  // Node and search script are both checked before the move order is given, so a failed lookup
  // leaves the fighter's present route untouched.
  if (!n || !search) return;
  // With Control held the node queues behind a route being walked.
  ai->GiveMoveOrder(plat::IsKeyDownNoQuery(kControlKey));
  search->AddRoutePoint(grid->FindNearestNode(n->position));
}

void CTacticsScreen::CarryOutMove(CSarvokAvatar* f) {
  if (iPendingMode == kMoveMode) pManager->SetStateById(HudIds::kMove, Off);
  if (iPendingMode == kSprintMode) {
    pManager->SetStateById(HudIds::kSprint, Off);
    if (f) StartSprint(*f);
  }
  // Cleared before the fighter is tested, so the mode does not linger when no one is selected.
  iPendingMode = kNoMode;
  if (!f) return;
  BuildMoveRoute(f->GetObjectId(), iGroundNode);
  CNavGrid* grid = TacticsMatch::Get().GetNavGrid();
  // The marker stands on the node the fighter walks to, which can lie a little beside the spot
  // that was clicked.
  if (const CGridNode* n = grid ? grid->GetNode(iGroundNode) : nullptr)
    AddMarker(n->position + TVector3(0, 0, 0.05f), kMoveMarkerColour, -1);
}

void CTacticsScreen::CarryOutCommand(int id, CSarvokAvatar* f) {
  CTacticsMatchLink& match = TacticsMatch::Get();
  // The turn has 16 steps. Going back adds 15 instead of subtracting 1, because 0 - 1 would leave
  // a negative remainder, while (0 + 15) % 16 gives 15.
  auto rotate = [&](int by) { match.SetRotationStep((match.GetRotationStep() + by) % 16); };
  switch (id) {
    case HudIds::kRotateLeft: rotate(1); break;
    case HudIds::kRotateRight: rotate(15); break;
    case HudIds::kZoomIn: match.Zoom(0.9f); break;
    // The factor is the inverse of 0.9, so zooming in once and out once returns to nearly the same
    // distance.
    case HudIds::kZoomOut: match.Zoom(1.1111112f); break;
    case HudIds::kAttack: OrderAttack(f, 0); break;
    case HudIds::kDefend: OrderDefend(f); break;
    // Returning here skips the reset below: the button keeps its state until the move is carried
    // out or a left click cancels it.
    case HudIds::kMove: pOpenMenu = nullptr; iPendingMode = kMoveMode; return;
    case HudIds::kSprint: pOpenMenu = nullptr; iPendingMode = kSprintMode; return;
    case HudIds::kKillBlow: OrderAttack(f, 1); return;
    case HudIds::kPumpCrowd: OrderStokeCrowd(f); return;
    // Kinds 3 and 4 match the weapon entries from which SpecialName takes the two specials.
    case HudIds::kFirstSpecial: OrderAttack(f, 3); return;
    case HudIds::kSecondSpecial: OrderAttack(f, 4); return;
    default: return;
  }
  pManager->SetStateById(id, Off);
}

void CTacticsScreen::Update(float seconds) {
  CTacticsMatchLink& match = TacticsMatch::Get();
  CSarvokAvatar* sel = SelectedFighter();
  if (sel && !sel->bInPlay) SelectNextReadyFighter();
  CUIActionLayer::Update(seconds);
  // Reset before the menu and the clicks are handled, so that a request made by either during this
  // call reaches the test near the end.
  bGroundClick = false;
  if (pOpenMenu && !IsPaused()) pOpenMenu->Update(seconds * 1000.0f);
  if (match.IsMatchNotStarted()) {
    // Fewer ready fighters than team members means that at least one is busy or out, and that
    // counts as the match having started.
    if (viReady.size() < viFighters.size()) match.ClearMatchNotStarted();
    // While the opening camera flies, the displays are not refreshed and no clicks or commands are
    // read.
    if (match.IsOpeningCameraFlying()) return;
  }
  // The order counts: portraits settle the selection and the ready list, the command bar uses
  // both, and clicks come after, so a portrait selected by a click shows its effect on the next
  // update.
  UpdatePortraits();
  UpdateCommandBar();
  HandleClicks();
  AgeGroundMarkers(seconds);
  for (; iArrowLeft > 0; --iArrowLeft) match.SetRotationStep((match.GetRotationStep() + 15) % 16);
  for (; iArrowRight > 0; --iArrowRight) match.SetRotationStep((match.GetRotationStep() + 1) % 16);
  const int activated = pManager->GetActivatedId();
  // The button is the master of the pause. Its state overwrites the match's on each update, so
  // pausing by other means lasts only if the button is changed too.
  if (CUIElement* pause = pManager->FindById(HudIds::kPause))
    match.SetPaused(pause->iState == On || pause->iState == OnHovered);
  // Read again because the portraits may have changed the selection since the start of this call.
  sel = SelectedFighter();
  if (activated >= 0 && activated != HudIds::kPause && activated < HudIds::kFirstPortrait)
    CarryOutCommand(activated, sel);
  UpdateHighlights();
  if (bGroundClick && iGroundNode >= 0) CarryOutMove(sel);
  UpdateSelectedFlags();
}

void CTacticsScreen::Render(CRenderManager* renderManager, void** frameLockSlot) {
  if (!TacticsMatch::Get().IsArenaDrawn()) return;
  CRasterizerInterface* r = renderManager ? renderManager->GetRasterizer() : nullptr;
  if (!vMarkers.empty() && r) {
    // The markers are drawn as a 3D scene, so a back buffer locked for 2D drawing is unlocked
    // first. The slot is emptied with it, or later drawing would write through a pointer that is
    // no longer valid.
    if (frameLockSlot && *frameLockSlot && static_cast<SurfaceDesc*>(*frameLockSlot)->pPixels) {
      *frameLockSlot = nullptr;
      r->UnlockBackBuffer();
    }
    if (renderManager->BeginScene(nullptr, r, true)) {
      DrawGroundMarkers(*renderManager);
      renderManager->EndScene();
    }
  }
  // The HUD comes after the markers and the open menu last, so each covers what was drawn before
  // it.
  CUIActionLayer::Render(renderManager, frameLockSlot);
  if (!pOpenMenu) return;
  SurfaceDesc* surface = LockFrame(renderManager ? renderManager->GetRasterizer() : nullptr, frameLockSlot);
  if (!surface) return;
  Draw2DTarget target;
  BuildTarget(*surface, target);
  // The sprites are matched to the surface format before the menu draws with them.
  pPopUpSet->ReloadIfFormatChanged();
  if (pSpecialSet) pSpecialSet->ReloadIfFormatChanged();
  pOpenMenu->Draw(target, 0, 0);
  target.hImage.Reset();
}
