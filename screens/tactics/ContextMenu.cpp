/*
 * Builds the rows of the context menus and keeps their gauges and buttons up to date. AddRow gives
 * a row's button the row id and its sprites that id plus a fixed offset, which is how SetRowCharge
 * finds them again. Update runs the button group, lets UpdateRows set the charges or close the
 * menu when a fighter is gone, then lets HandleOrders pass an activated row to the owner.
 * BuildRows needs the sprite sets assigned beforehand and ends with FinishRows, which measures the
 * rows.
 */
#include "screens/tactics/ContextMenu.h"

#include <cstdio>

#include "core/debug/DebugFlags.h"
#include "game/fighters/ai/ZubControlAI.h"
#include "game/fighters/avatar/SarvokAvatar.h"
#include "game/fighters/combat/FighterLookup.h"
#include "game/rules/tables/ItemInfo.h"
#include "game/rules/GameRules.h"
#include "platform/input/KeyState.h"
#include "screens/common/ScreenKit.h"
#include "screens/tactics/TacticsScreen.h"
#include "ui/toolkit/button/UIButton.h"
#include "ui/toolkit/element/UISprite.h"
#include "ui/toolkit/sprite/SpriteAnimPlayer.h"
#include "ui/toolkit/sprite/UISpriteSet.h"

using namespace UIElementState;

namespace {
constexpr float kDefendDuration = 4.0f;
}

CContextMenu::CContextMenu() { bOffsetOn = 1; }

CSarvokAvatar* CContextMenu::Fighter() const { return FindFighter(iFighterId); }

void CContextMenu::Close() {
  // Acts only if this menu is the open one, so a call from a menu that isn't showing leaves
  // another open menu alone.
  if (pOwner && pOwner->OpenMenu() == this) pOwner->CloseMenu();
}

bool CContextMenu::Contains(int x, int y) const {
  return x >= iDx && y >= iDy && x < iDx + iWidth && y < iDy + iHeight;
}

void CContextMenu::OpenAt(int x, int y, int displayWidth, int displayHeight) {
  // The menu is centred on the mouse, with the pointer inside the first row. Half width 50 and
  // cursor offset 8 turn (300, 200) into (250, 192); on a display 320 wide a menu of width 100
  // would reach 350, so iDx becomes 220.
  iDx = x - iHalfWidth;
  iDy = y - iCursorOffset;
  // Only the right and bottom edges are kept on screen.
  if (iDx + iWidth > displayWidth) iDx = displayWidth - iWidth;
  if (iDy + iHeight > displayHeight) iDy = displayHeight - iHeight;
}

int CContextMenu::RowHeight(const char* baseName, CUISpriteSet* source) const {
  CSpriteAnimPlayer* p = source ? ScreenKit::FindLayoutSprite(source, baseName) : nullptr;
  return p ? p->GetHeight() : 0;
}

void CContextMenu::AddRow(int rowId, const char* base, const char* bar, const char* icon, int x, int y, int hotKey,
                          CUISpriteSet* source) {
  // A sprite that isn't found is skipped, and the row then lacks that part. Row 301 gets the
  // sprites 1301, 2301 and 3301, and the button 301 below.
  auto sprite = [&](const char* name, int id) {
    CSpriteAnimPlayer* p = source ? ScreenKit::FindLayoutSprite(source, name) : nullptr;
    if (!p) return;
    auto* s = new CUISprite(id, p, x, y);
    AddElement(s);
    if (id == rowId + kIconOffset) {
      p->SetFrame(0);
      p->bPlaying = 0;
    }
  };
  sprite(base, rowId + kBaseOffset);
  sprite(bar, rowId + kBarOffset);
  sprite(icon, rowId + kIconOffset);
  if (CSpriteAnimPlayer* blank = pSprites ? ScreenKit::FindLayoutSprite(pSprites, "BlankButton") : nullptr)
    AddElement(new CUIButton(rowId, blank, x, y, hotKey, 0, 0, 0, false, false));
}

void CContextMenu::FinishRows(int rowHeight) {
  iWidth = 0;
  iHeight = 0;
  int lastY = -1;
  for (CUIElement* c : vChildren) {
    auto* s = dynamic_cast<CUISprite*>(c);
    // Ids 1000 to 1999 are the base sprites, which leaves out buttons, bars, icons and markers.
    // Two rows 20 high at y 0 and 20 give iHeight 40 and a cursor offset of 0.4 * 20 = 8.
    if (!s || c->iId < kBaseOffset || c->iId >= kBarOffset || !s->GetPlayer()) continue;
    CSpriteAnimPlayer* p = s->GetPlayer();
    if (p->GetWidth() > iWidth) iWidth = p->GetWidth();
    const int y = static_cast<int>(p->fY);
    if (y != lastY) {
      if (y + p->GetHeight() > iHeight) iHeight = y + p->GetHeight();
      lastY = y;
    }
  }
  iHalfWidth = iWidth / 2;
  iCursorOffset = static_cast<int>(0.4f * static_cast<float>(rowHeight));
}

void CContextMenu::SetRowCharge(int rowId, float charge, bool enabled) {
  // -1 stands for a special the weapon doesn't offer. Without this return the offsets would turn
  // it into the ids 999, 1999 and 2999.
  if (rowId == -1) return;
  if (CUIElement* b = FindById(rowId)) {
    // When enabled, only a hidden button is set to Off; one that is hovered or pressed keeps its
    // state through the per-frame calls.
    if (!enabled)
      b->iState = Hidden;
    else if (b->iState == Hidden)
      b->iState = Off;
  }
  CUIElement* base = FindById(rowId + kBaseOffset);
  CUIElement* bar = FindById(rowId + kBarOffset);
  CUIElement* icon = FindById(rowId + kIconOffset);
  if (charge < 0.0f) {
    for (CUIElement* e : {base, bar, icon})
      if (e) e->iState = Hidden;
    return;
  }
  if (icon) icon->iState = charge >= 1.0f ? Off : Hidden;
  if (base) base->iState = Off;
  if (auto* s = dynamic_cast<CUISprite*>(bar)) {
    s->iState = Off;
    CSpriteAnimPlayer* p = s->GetPlayer();
    if (p && charge < 1.0f) {
      // The clip is in screen coordinates, hence iDx and iDy are added. Its width follows the
      // charge: a bar 80 wide at 0.5 ends at left + 40 - 1.
      const int left = iDx + static_cast<int>(p->fX) + p->GetImageX();
      const int top = iDy + static_cast<int>(p->fY) + p->GetImageY();
      p->rClip = ImageRect{left, top, left + static_cast<int>(static_cast<float>(p->GetWidth()) * charge) - 1,
                           top + p->GetHeight() - 1};
    }
  }
}

float CContextMenu::BaseCharge() const {
  CSarvokAvatar* f = Fighter();
  if (!f) return 1.0f;
  // The lower of two readings decides. With fDefenceWindowTime at 1 the defend part is 1 - 1 / 4 =
  // 0.75, so a swing readiness of 0.9 still yields 0.75.
  const float readiness = SwingReadiness(*f);
  float d = 1.0f;
  if (f->fDefenceWindowTime > 0.0f) d = 1.0f - f->fDefenceWindowTime / kDefendDuration;
  return readiness < d ? readiness : d;
}

void CContextMenu::ResetActivated(int id) {
  if (CUIElement* b = FindById(id)) b->iState = Off;
}

void CContextMenu::Update(float elapsedMs) {
  CUIButtonGroup::Update(elapsedMs);
  UpdateRows();
  // Asked after UpdateRows because that can close the menu. The test also lets HandleOrders use
  // pOwner without checking it.
  if (pOwner && pOwner->OpenMenu() == this) HandleOrders();
}

// ---- friend

void CFriendContextMenu::BuildRows() {
  const int h = RowHeight("DefendBase", pSprites);
  AddRow(kDefendRow, "DefendBase", "DefendBar", "DefendButton", 0, 0, 113, pSprites);
  AddRow(kStokeRow, "PumpCrowdBase", "PumpCrowdBar", "PumpCrowdButton", 0, h, 117, pSprites);
  FinishRows(h);
}

void CFriendContextMenu::UpdateRows() {
  CSarvokAvatar* f = Fighter();
  if (!f || !FighterAlive(*f)) return Close();
  const float c0 = BaseCharge();
  SetRowCharge(kDefendRow, c0, c0 >= 1.0f);
  // The button follows this meter alone, while the bar also takes in c0: with c0 at 0.5 and the
  // meter at 0, the bar is half full and the button usable.
  const float stoke = 1.0f - f->fStokeMeter;
  SetRowCharge(kStokeRow, c0 * stoke, stoke >= 1.0f);
}

void CFriendContextMenu::HandleOrders() {
  const int id = GetActivatedId();
  if (id == kDefendRow) pOwner->OrderDefend(Fighter());
  else if (id == kStokeRow) pOwner->OrderStokeCrowd(Fighter());
  else return;
  ResetActivated(id);
}

// ---- move

void CMoveContextMenu::BuildRows() {
  const int h = RowHeight("MoveBase", pSprites);
  AddRow(kMoveRow, "MoveBase", "MoveBar", "MoveButton", 0, 0, 114, pSprites);
  AddRow(kSprintRow, "SprintBase", "SprintBar", "SprintButton", 0, h, 115, pSprites);
  FinishRows(h);
}

void CMoveContextMenu::UpdateRows() {
  CSarvokAvatar* f = Fighter();
  if (!f || !FighterAlive(*f)) return Close();
  const float c0 = BaseCharge();
  SetRowCharge(kMoveRow, c0, true);
  const float sprint = 1.0f - f->fSprintMeter;
  SetRowCharge(kSprintRow, c0 * sprint, sprint >= 1.0f);
}

void CMoveContextMenu::HandleOrders() {
  const int id = GetActivatedId();
  if (id == kMoveRow) {
    pOwner->SetGroundClick();
    // Only the move row closes the menu here; the reset below still works because closing doesn't
    // destroy the menu.
    Close();
  } else if (id == kSprintRow) {
    pOwner->OrderSprint(Fighter());
  } else {
    return;
  }
  ResetActivated(id);
}

// ---- enemy

int CEnemyContextMenu::FindSpecialRowId(const char* spriteName) {
  const int k = FindSpecialAttackIndex(spriteName);
  return k < 0 ? -1 : kFirstSpecialRow + k;
}

void CEnemyContextMenu::BuildRows() {
  const int h = RowHeight("AttackBase", pSprites);
  AddRow(kAttackRow, "AttackBase", "AttackBar", "AttackButton", 0, 0, 112, pSprites);
  AddRow(kKillBlowRow, "KillBlowBase", "KillBlowBar", "KillBlowButton", 0, h, 116, pSprites);
  char base[64], bar[64], button[64];
  for (int k = 0; k < kSpecialAttackCount; ++k) {
    std::snprintf(base, sizeof(base), "%sBase", SpecialAttackNames[k]);
    std::snprintf(bar, sizeof(bar), "%sBar", SpecialAttackNames[k]);
    std::snprintf(button, sizeof(button), "%sButton", SpecialAttackNames[k]);
    const int line = k < kSpecialSlotSize ? 2 : 3;
    AddRow(kFirstSpecialRow + k, base, bar, button, 0, h * line, k < kSpecialSlotSize ? 118 : 119, pSpecialSprites);
  }
  for (int i = 0; i < 4; ++i) {
    CSpriteAnimPlayer* p = pSprites ? ScreenKit::FindLayoutSprite(pSprites, "BlankButton") : nullptr;
    if (!p) continue;
    p->SetFrame(2);
    p->bPlaying = 0;
    aMarkers[i] = new CUISprite(kMarkerId + i, p, 0, h * i);
    aMarkers[i]->iState = Hidden;
    AddElement(aMarkers[i]);
  }
  FinishRows(h);
  // Both special lines count towards the menu's size.
  if (iHeight < h * 4) iHeight = h * 4;
}

void CEnemyContextMenu::HideSpecialRows() {
  for (int k = 0; k < kSpecialAttackCount; ++k) {
    SetRowCharge(kFirstSpecialRow + k, -1.0f, true);
    // The call above hides the gauge but, with enabled true, switches a hidden button to Off, so
    // the button has to be hidden after it.
    if (CUIElement* b = FindById(kFirstSpecialRow + k)) b->iState = Hidden;
  }
}

void CEnemyContextMenu::SetFighter(int32_t fighterId) {
  CContextMenu::SetFighter(fighterId);
  HideSpecialRows();
  iFirstSpecialRowId = iSecondSpecialRowId = -1;
  CSarvokAvatar* f = Fighter();
  if (!f || !FighterAlive(*f)) return Close();
  const CSarvokWeaponInfo* w = f->GetWeaponInfo();
  // The specials sit at attack indices 3 and 4, so a weapon with fewer than five attacks shows
  // neither.
  if (!w || w->vAttacks.size() <= 4) return;
  const CGameRules& rules = CGameRules::Get();
  const AttackInfo* a3 = rules.GetAttackType(w->vAttacks[3].iAttackType);
  const AttackInfo* a4 = rules.GetAttackType(w->vAttacks[4].iAttackType);
  iFirstSpecialRowId = a3 ? FindSpecialRowId(a3->sSpriteName.c_str()) : -1;
  iSecondSpecialRowId = a4 ? FindSpecialRowId(a4->sSpriteName.c_str()) : -1;
}

void CEnemyContextMenu::SetTarget(int32_t enemyId) {
  CSarvokAvatar* e = FindFighter(enemyId);
  if (e && FighterAlive(*e))
    iTargetId = enemyId;
  else
    Close();
}

void CEnemyContextMenu::UpdateRows() {
  CSarvokAvatar* f = Fighter();
  CSarvokAvatar* t = FindFighter(iTargetId);
  if (!f || !FighterAlive(*f) || !t || !FighterAlive(*t)) return Close();
  const float c0 = BaseCharge();
  SetRowCharge(kAttackRow, c0, true);
  const float first = 1.0f - f->fSpecialMeter1, second = 1.0f - f->fSpecialMeter2;
  SetRowCharge(iFirstSpecialRowId, c0 * first, first >= 1.0f);
  SetRowCharge(iSecondSpecialRowId, c0 * second, second >= 1.0f);
  const CSarvokWeaponInfo* w = f->GetWeaponInfo();
  // The kill blow fills with the target's damage and is ready at 90 percent: 45 of 100 gives 0.45
  // / 0.9 = 0.5. A ranged weapon leaves it at 0.
  float m = (w && w->bRanged) ? 0.0f : (t->fDamage / t->fMaxDamage) / 0.9f;
  bool enabled = m >= 1.0f;
  if (g_bCheats && plat::IsKeyDownNoQuery('K')) {
    m = 1.0f;
    enabled = true;
  }
  SetRowCharge(kKillBlowRow, c0 * m, enabled);
}

void CEnemyContextMenu::ShowCommandMarker(int command) {
  // The orders below use the kinds 0, 1, 3 and 4, which land on markers 0, 1, 2 and 3. A negative
  // command hides them all.
  if (command > 1) --command;
  for (int i = 0; i < 4; ++i)
    if (aMarkers[i]) aMarkers[i]->iState = (command >= 0 && i == command) ? Off : Hidden;
}

void CEnemyContextMenu::HandleOrders() {
  if (CSarvokAvatar* f = Fighter()) ShowCommandMarker(f->GetCurrentCommand());
  const int id = GetActivatedId();
  int kind = -1;
  // Kinds 3 and 4 equal the indices of the weapon's attacks read in SetFighter. If kind stays -1,
  // no row was activated and nothing is ordered.
  if (id == kAttackRow) kind = 0;
  else if (id == kKillBlowRow) kind = 1;
  else if (id >= kFirstSpecialRow && id < kFirstSpecialRow + kSpecialSlotSize) kind = 3;
  else if (id >= kFirstSpecialRow + kSpecialSlotSize && id < kFirstSpecialRow + kSpecialAttackCount) kind = 4;
  if (kind < 0) return;
  pOwner->OrderAttack(Fighter(), kind);
  ResetActivated(id);
}
