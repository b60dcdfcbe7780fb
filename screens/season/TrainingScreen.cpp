/*
 * Runs the training screen around pRecord, the selected fighter. OnAdded creates the frame,
 * buttons, labels and roster, then SelectFighter writes the values and stores the next prices in
 * aPrice. Update refreshes the texts and popup, follows the roster's selection and hands an
 * activated train button to Train, which charges aPrice and calls SelectFighter again for the next
 * price. Tables, labels, prices and element ids all count by the same row number, 0 to 9.
 */
#include "screens/season/TrainingScreen.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "core/debug/DebugFlags.h"
#include "core/input/ControlInterface.h"
#include "game/match/SarvokWorld.h"
#include "game/rules/GameRules.h"
#include "platform/input/KeyState.h"
#include "platform/input/VirtualKeys.h"
#include "screens/common/ScreenKit.h"
#include "screens/season/HeadQuartersScreen.h"
#include "ui/toolkit/button/UIButton.h"
#include "ui/toolkit/element/UIManager.h"
#include "ui/toolkit/element/UISprite.h"
#include "ui/toolkit/layer/WorldInput.h"
#include "ui/toolkit/list/UIListBox.h"
#include "ui/toolkit/sprite/UISpriteSet.h"
#include "ui/toolkit/text/SarvokFonts.h"
#include "ui/toolkit/text/TrueTypeFont.h"
#include "ui/toolkit/text/UITextField.h"

namespace {

// This table and the two below are indexed by row, so their order has to match CurrentValue and
// BaseValue. A swapped entry would put a button or text beside the wrong value.
const char* const kTrainButtons[CDistributeSkillPoints::kRows] = {
    "TrainBigA",   "TrainBigB",   "TrainBigC",   "TrainBigD",   "TrainSmallA",
    "TrainSmallB", "TrainSmallC", "TrainSmallD", "TrainSmallE", "TrainSmallF"};
const char* const kHoverAreas[CDistributeSkillPoints::kRows] = {
    "NillButtonSpeed",  "NillButtonAgility", "NillButtonStrength", "NillButtonLife",  "NillButtonBlades",
    "NillButtonRange",  "NillButtonMaces",   "NillButtonHammers",  "NillButtonAxes",  "NillButtonSpears"};
const char* const kHoverTexts[CDistributeSkillPoints::kRows] = {
    "Increases movement speed and sprint regeneration rate",
    "Increases chance to parry or dodge attacks",
    "Increases damage output of the sarvok",
    "Increases the sarvok's hit points",
    "Increases the chance to hit with a blade weapon",
    "Increases the chance to hit with a ranged weapon",
    "Increases the chance to hit with a mace weapon",
    "Increases the chance to hit with a hammer weapon",
    "Increases the chance to hit with an axe weapon",
    "Increases the chance to hit with a spear weapon"};

// The table's rows: the stats tall on the left, the skills on the right.
void RowBox(int row, int column, int& left, int& top, int& right, int& bottom) {
  // Four edges bound three columns, for base, current and price, so column + 1 is a valid index
  // for columns 0 to 2. Row 5, column 1 is the second skill: left 467, right 507, top 312 + 15 =
  // 327, bottom 342.
  static const int kStatX[4] = {122, 163, 203, 237};
  static const int kSkillX[4] = {426, 467, 507, 541};
  const bool stat = row < 4;
  const int* xs = stat ? kStatX : kSkillX;
  top = stat ? 312 + 23 * row : 312 + 15 * (row - 4);
  bottom = top + (stat ? 23 : 15);
  left = xs[column];
  right = xs[column + 1];
}

}  // namespace

uint8_t& CDistributeSkillPoints::CurrentValue(FighterRecord& f, int row) {
  return row < kStatCount ? f.uStats[row] : f.uWeaponSkills[row - kStatCount];
}

uint8_t CDistributeSkillPoints::BaseValue(const FighterRecord& f, int row) {
  return row < kStatCount ? f.uBaseStats[row] : f.uBaseWeaponSkills[row - kStatCount];
}

const char* CDistributeSkillPoints::HoverText(int id) {
  // Ids 18 to 27 give rows 0 to 9; any other id gives null, which UpdatePopup takes as the mouse
  // being over no hover area.
  const int k = id - kFirstHover;
  return k >= 0 && k < kRows ? kHoverTexts[k] : nullptr;
}

void CDistributeSkillPoints::PlacePopup(int mx, int my, int w, int h, int width, int height, int& x, int& y) {
  // Right of x 319 the popup opens to the left of the mouse, otherwise above it. With a 100 by 80
  // popup in a 640 by 480 client, the mouse at (400, 450) gives x = 400 - 100 - 4 = 296; only 30
  // pixels remain below, so y becomes 480 - 80 - 4 = 396.
  if (mx > 319) {
    x = mx - w - 4;
    y = my;
  } else {
    x = mx;
    y = my - h;
  }
  if (width - x < w) x = width - w - 4;
  if (x < 0) x = 4;
  if (height - y < h) y = height - h - 4;
}

void CDistributeSkillPoints::OnAdded(bool) {
  using namespace ScreenKit;
  if (CGameWorld* w = GetGameWorld()) w->ClearMouseWheel();
  pTeam = PlayerTeam();
  FighterRecord none;
  // A blank record is used when there is no team or first fighter, so the frame is built either
  // way.
  BuildFrame(kLayoutFile, pTeam && pTeam->GetNthFighter(0) ? *pTeam->GetNthFighter(0) : none);
  CUIManager* m = pManager.get();
  CUISpriteSet* s = pSpriteSet.get();
  AddSprite(m, s, "Background", 0);
  AddButton(m, s, "Button_Done", kDone, -1, Downclick(), AltRollover());
  const int stone = Sound("data/sounds/ui/stone.wav");
  for (int k = 0; k < kRows; ++k) {
    AddButton(m, s, kTrainButtons[k], kFirstTrain + k, -1, SpecialDownclick(), stone);
    AddButton(m, s, kHoverAreas[k], kFirstHover + k, -1, 0, 0);
  }
  CFont* baseFont = GetFont("Arial", 12, 0x008F00, false);
  CFont* currentFont = GetFont("Arial", 12, 0x00FF3F, false);
  CFont* priceFont = GetFont("Arial", 12, 0xFFFFFF, false);
  for (int k = 0; k < kRows; ++k) {
    int l, t, r, b;
    RowBox(k, 0, l, t, r, b);
    aBaseField[k] = AddLabel(m, baseFont, l, t, r, b, 1, 1);
    RowBox(k, 1, l, t, r, b);
    aCurrentField[k] = AddLabel(m, currentFont, l, t, r, b, 1, 1);
    RowBox(k, 2, l, t, r, b);
    aPriceField[k] = AddLabel(m, priceFont, l, t, r, b, 1, 2);
  }
  CSarvokFonts* fonts = Fonts();
  CFont* bold10 = fonts ? fonts->pBold10 : nullptr;
  CFont* bold12 = fonts ? fonts->pBold12 : nullptr;
  pCash = AddLabel(m, GetFont("Arial", 12, 0xFFFFFF, true, true), 541, 118, 625, 141, 1, 1);
  pRoster = new CUIListBox(-1, bold10, FindLayoutSprite(s, "hilight"), 185, 112, 347, 271, 4, 28, 4);
  m->AddElement(pRoster);
  pInfo = new CUIListBox(-1, fonts ? fonts->pRegular10 : nullptr, nullptr, 352, 92, 502, 134, 1, 0, 0);
  pInfo->iAlignment = 2;
  m->AddElement(pInfo);
  pName = AddLabel(m, bold12, 24, 41, 160, 65, 1, 1);
  pName->bNoWrap = 1;
  pPopup = AddSprite(m, s, "DescPopup", -1);
  if (pPopup) pPopup->pPlayer->bVisible = 0;
  pPopupText = AddLabel(m, bold10, 218, 320, 305, 414, 14, 0, nullptr, kPopupText);
  pFigure->PlayPreviewAnimation(true, false);
  pFigure->AddPreviewLights();
  // Needs the labels and pFigure from above, because it writes to them, and sets the pRecord that
  // decides below whether the roster starts with row 0 or nothing selected.
  SelectFighter(0);
  SeasonKit::FillRoster(pRoster, pTeam);
  pRoster->Select(pRecord ? 0 : -1, true);
  pRoster->iFirstRow = 0;
  ShowTrainButtons();
  FighterPreview::CreateStatsBoxesColumn(*pFigure, m, 392, 118);
  FillInfo();
}

void CDistributeSkillPoints::SelectFighter(int row) {
  iSelectedRow = row;
  pRecord = pTeam ? pTeam->GetNthFighter(row) : nullptr;
  for (int k = 0; k < kRows; ++k) {
    // -1 marks a row with no step for sale, which Train refuses. It stays on all rows without a
    // fighter and on rows at their limit.
    aPrice[k] = -1;
    for (CUITextField* f : {aBaseField[k], aCurrentField[k], aPriceField[k]}) ScreenKit::SetLabel(f, nullptr);
  }
  SeasonKit::ShowCash(pCash, pTeam);
  if (!pRecord) return;
  FighterPreview::ApplyRecord(*pFigure, *pRecord);
  pFigure->PlayPreviewAnimation(true, true);
  pFigure->AddPreviewLights();
  const int limit = CGameRules::Get().iMaxTrainingAboveBase;
  char text[32];
  for (int k = 0; k < kRows; ++k) {
    const int b = BaseValue(*pRecord, k), c = CurrentValue(*pRecord, k);
    std::snprintf(text, sizeof text, "%i", b);
    ScreenKit::SetLabel(aBaseField[k], text);
    std::snprintf(text, sizeof text, "%i", c);
    ScreenKit::SetLabel(aCurrentField[k], text);
    // Training stops at base + limit: with base 10 and a limit of 5, a current value of 14 still
    // gets a price, while 15 shows MAX and keeps -1.
    if (c < b + limit) {
      aPrice[k] = static_cast<int32_t>(ComputeTrainingCost(static_cast<int8_t>(b), static_cast<int8_t>(c)));
      std::snprintf(text, sizeof text, "%dg", static_cast<int>(aPrice[k]));
    } else {
      std::snprintf(text, sizeof text, "MAX");
    }
    ScreenKit::SetLabel(aPriceField[k], text);
  }
}

void CDistributeSkillPoints::ShowTrainButtons() {
  const bool show = pRecord && pRecord->uSkillPoints >= 1;
  CUIElement* first = pManager->FindById(kFirstTrain);
  // The first button stands for all ten, since they are switched together. Returning when it
  // already matches keeps the per-frame call from resetting buttons that are hovered or pressed.
  if (!first || (first->iState != UIElementState::Hidden) == show) return;
  for (int k = 0; k < kRows; ++k)
    pManager->SetStateById(kFirstTrain + k, show ? UIElementState::Off : UIElementState::Hidden);
}

void CDistributeSkillPoints::FillInfo() {
  if (!pInfo) return;
  pInfo->Clear();
  if (!pRecord) return;
  char text[64];
  std::snprintf(text, sizeof text, "Skill Points Remaining: %d", static_cast<int>(pRecord->uSkillPoints));
  pInfo->AddRow(text);
  std::snprintf(text, sizeof text, "HPs: %.0f", static_cast<double>(pFigure->record.GetMaxHealth()));
  pInfo->AddRow(text);
}

void CDistributeSkillPoints::Train(int row) {
  pManager->SetStateById(kFirstTrain + row, UIElementState::OffHovered);
  const int limit = CGameRules::Get().iMaxTrainingAboveBase;
  // The test for a negative price is needed beside the cash test, since even 0 gold would cover a
  // price of -1.
  if (!pRecord || !pTeam || aPrice[row] < 0 || pTeam->record.iCash < aPrice[row] ||
      CurrentValue(*pRecord, row) - BaseValue(*pRecord, row) >= limit) {
    ScreenKit::PlayRefusal();
    return;
  }
  CurrentValue(*pRecord, row) += 1;
  // Paid before SelectFighter runs, because that call overwrites aPrice[row] with the price of the
  // following step.
  pTeam->record.iCash -= aPrice[row];
  if (pRecord->uSkillPoints > 0) pRecord->uSkillPoints -= 1;
  // The selected row is remembered across the refill of the roster, so that training doesn't move
  // the selection.
  const int keep = pRoster ? pRoster->GetSelectedIndex() : 0;
  SelectFighter(iSelectedRow);
  SeasonKit::FillRoster(pRoster, pTeam);
  if (pRoster) pRoster->Select(keep, true);
  SeasonKit::ShowCash(pCash, pTeam);
}

void CDistributeSkillPoints::UpdatePopup() {
  const int hovered = pManager->GetHoveredId();
  const char* text = HoverText(hovered);
  if (!text || !pPopup) {
    if (pPopup) pPopup->pPlayer->bVisible = 0;
    ScreenKit::SetLabel(pPopupText, nullptr);
    iPopupFor = -1;
    return;
  }
  UIWorldInput::CursorState cursor;
  UIWorldInput::ReadCursor(cursor);
  CSpriteAnimPlayer* p = pPopup->pPlayer;
  p->SetFrame(0);
  const int w = p->GetWidth(), h = p->GetHeight();
  int x = 0, y = 0;
  PlacePopup(cursor.iX, cursor.iY, w, h, UIWorldInput::ClientWidth(), UIWorldInput::ClientHeight(), x, y);
  p->SetPosition(static_cast<float>(x), static_cast<float>(y));
  pPopup->iX = x, pPopup->iY = y;
  p->bVisible = 1;
  p->bLoop = 0;
  p->bPlaying = 0;
  // The text label is made anew at the popup's new position; the old one goes first, so that both
  // never share the id kPopupText.
  pManager->RemoveById(kPopupText);
  pPopupText = ScreenKit::AddLabel(pManager.get(), ScreenKit::GetFont("arial", 10, 0xFFFFFF, true), x + 6, y + 6,
                                   x + w - 6, y + h - 6, 10, 0, text, kPopupText);
  iPopupFor = hovered;
}

void CDistributeSkillPoints::Update(float seconds) {
  pFigure->UpdatePreview(seconds);
  FillInfo();
  pFigure->FillStatsText(pManager.get());
  CUIActionLayer::Update(seconds);
  // The base update can leave the layer dead, and then nothing below may act on it.
  if (IsDead()) return;
  UpdatePopup();
  if (fCheatCooldown > 0.0f) fCheatCooldown -= seconds;
  if (g_bCheats && plat::IsKeyDownNoQuery(plat::VKey::Control)) {
    SeasonKit::CheatCash(pTeam);
    // While F is held, the cooldown spaces the points at least 0.2 seconds apart instead of adding
    // one each frame.
    if (plat::IsKeyDownNoQuery('F') && !(fCheatCooldown > 0.0f) && pRecord) {
      pRecord->uSkillPoints += 1;
      fCheatCooldown = 0.2f;
    }
    SeasonKit::ShowCash(pCash, pTeam);
  }
  const int row = pRoster->GetSelectedIndex();
  // Selecting only on a change avoids setting up the figure again every frame; -1, no selection,
  // keeps the last fighter.
  if (row >= 0 && row != iSelectedRow) SelectFighter(row);
  ShowTrainButtons();
  if (CGameWorld* w = GetGameWorld()) {
    const WorldMouse& mouse = w->GetMouse();
    const int live = pTeam ? pTeam->record.uLiveFighters : 0;
    // The first row stops at live - 1, the last fighter. With no fighters min gives -1 and max
    // brings it back to 0.
    if (mouse.bWheelDown) pRoster->iFirstRow = std::max(0, std::min(pRoster->iFirstRow + 1, live - 1));
    if (mouse.bWheelUp) pRoster->iFirstRow = std::max(0, pRoster->iFirstRow - 1);
    w->ClearMouseWheel();
  }
  if (const char* t = pRoster->GetSelectedText()) {
    std::string name = t;
    if (!name.empty() && name.back() == '\n') name.pop_back();
    ScreenKit::SetLabel(pName, name.c_str());
  }
  const int id = pManager->GetActivatedId();
  if (id == kDone) {
    ScreenKit::Replace(this, new CHeadQuartersScreen, false);
    CSarvokWorld* w = ScreenKit::World();
    // Training changes the team in memory; this screen saves it only here, on leaving, and only if
    // the match settings carry SaveTeam.
    if (w && (w->matchSettings.uFlags & MatchFlags::SaveTeam)) ScreenKit::SaveTeam(w);
  } else if (id >= kFirstTrain && id < kFirstTrain + kRows) {
    Train(id - kFirstTrain);
  }
}
