/*
 * Lists the team's live fighters, shows the selected one with its price and inventory, and sells
 * it after a yes/no dialog. iSelected is the row and also the fighter's place among the live ones;
 * RefreshTexts derives pSelected and the display from it. The dialog reports through bAnswer,
 * which Update reads at its start: it sells, saves, then refreshes. Render clears bAnswer, so an
 * answer has to reach Update before the next draw.
 */
#include "screens/season/SellSarvoksScreen.h"

#include <cstdio>

#include "game/match/SarvokWorld.h"
#include "screens/common/ScreenKit.h"
#include "screens/season/HeadQuartersScreen.h"
#include "ui/toolkit/dialog/YesNoDialog.h"
#include "ui/toolkit/element/UIManager.h"
#include "ui/toolkit/element/UISprite.h"
#include "ui/toolkit/list/UIListBox.h"
#include "ui/toolkit/sprite/UISpriteSet.h"
#include "ui/toolkit/text/SarvokFonts.h"
#include "ui/toolkit/text/TrueTypeFont.h"
#include "ui/toolkit/text/UITextField.h"

CSellSarvoksScreen::~CSellSarvoksScreen() {
  // The item icons use sprites from pIcons, so the elements must go before the set. The base
  // destructor would drop them too late.
  if (pManager) pManager->Clear();
  pIcons.reset();
}

void CSellSarvoksScreen::OnAdded(bool) {
  using namespace ScreenKit;
  pTeam = PlayerTeam();
  const bool any = pTeam && pTeam->record.uLiveFighters > 0;
  iSelected = any ? 0 : -1;
  pSelected = any ? pTeam->GetNthFighter(0) : nullptr;
  // With no fighter to show, the figure is still built, on a default record, because the code
  // below uses pFigure unchecked.
  FighterRecord none;
  BuildFrame(kLayoutFile, pSelected ? *pSelected : none);
  pIcons = std::make_unique<CUISpriteSet>();
  pIcons->Load(kIconsFile);
  CUIManager* m = pManager.get();
  CUISpriteSet* s = pSpriteSet.get();
  if (CUISprite* bg = AddSprite(m, s, "background", 0)) {
    bg->pPlayer->bPlaying = 0;
    bg->pPlayer->SetFrame(0);
  }
  AddButton(m, s, "Button_Sell", kSell, -1, 0, AltRollover());
  AddButton(m, s, "Button_Done", kDone, -1, Downclick(), AltRollover());
  CSarvokFonts* fonts = Fonts();
  CFont* bold12 = fonts ? fonts->pBold12 : nullptr;
  CFont* white = GetFont("Arial", 12, 0xFFFFFF, true, true);
  pRoster = new CUIListBox(kRoster, bold12, FindLayoutSprite(s, "highlight"), 185, 99, 345, 296, 1, 28, 0);
  m->AddElement(pRoster);
  SeasonKit::FillRoster(pRoster, pTeam);
  pRoster->Select(iSelected, true);
  pCash = AddLabel(m, white, 23, 374, 160, 398, 1, 1);
  pPrice = AddLabel(m, white, 24, 317, 158, 342, 1, 1);
  // Under the inventory: the stats row fills the band below it.
  AddLabel(m, bold12, 352, 274, 588, 312, 8, 0, kDescription);
  pName = AddLabel(m, bold12, 24, 41, 160, 65, 1, 1);
  pName->bNoWrap = 1;
  if (CGameWorld* w = GetGameWorld()) w->ClearMouseWheel();
  pFigure->PlayPreviewAnimation(true, true);
  pFigure->AddPreviewLights();
  FighterPreview::CreateStatsBoxesRow(*pFigure, m, 230, 320);
  RefreshTexts();
}

void CSellSarvoksScreen::RefreshTexts() {
  SeasonKit::ShowCash(pCash, pTeam);
  ScreenKit::SetLabel(pName, nullptr);
  ScreenKit::SetLabel(pPrice, nullptr);
  // Looked up again each time, since a sale moves the fighters' places. Callers set iSelected
  // first.
  pSelected = iSelected >= 0 && pTeam ? pTeam->GetNthFighter(iSelected) : nullptr;
  if (pSelected) {
    FighterPreview::ApplyRecord(*pFigure, *pSelected);
    pFigure->PlayPreviewAnimation(true, true);
    pFigure->AddPreviewLights();
    ScreenKit::SetLabel(pName, pSelected->szName);
    char text[32];
    // The fraction is dropped: 37.6 shows as 37.
    std::snprintf(text, sizeof text, "%d", static_cast<int>(pSelected->GetResaleValue()));
    ScreenKit::SetLabel(pPrice, text);
  }
  CUIManager* m = pManager.get();
  // The old icons go first; otherwise the new ones would pile up under the same ids.
  for (int i = 0; i < FighterRecord::kInventorySlots; ++i) m->RemoveById(kIcon + i);
  // Four icons to a row, 60 pixels apart: slot 5 lands at x 410, y 149. Worn items use frame 2,
  // others frame 0.
  for (int i = 0; pSelected && i < FighterRecord::kInventorySlots; ++i)
    SeasonKit::AddItemIcon(m, pIcons.get(), pSelected->GetInventoryItem(i), pSelected->uBodyModel,
                           pSelected->IsSlotWorn(i) ? 2 : 0, 350 + 60 * (i % 4), 89 + 60 * (i / 4), kIcon + i);
}

void CSellSarvoksScreen::SellSelected() {
  if (!pSelected || !pTeam) return;
  // Read before the removal, while the record still holds this fighter.
  const float value = pSelected->GetResaleValue();
  // The record's slot, not its place among the live fighters: they differ
  // once a fighter has been removed from the middle.
  pTeam->RemoveFighter(static_cast<int>(pSelected - pTeam->record.fighters));
  // The record behind the pointer is gone; RefreshTexts sets it anew after the sale.
  pSelected = nullptr;
  pRoster->RemoveRow(iSelected);
  const int left = pTeam->record.uLiveFighters;
  // Selling row 2 selects row 1. Selling row 0 keeps 0, where the next fighter has moved up, and
  // selling the last one gives -1.
  if (iSelected > 0 || left == 0) iSelected -= 1;
  if (left == 0) iSelected = -1;
  pRoster->Select(iSelected, true);
  ScreenKit::PlayOnce("data/sounds/ui/special_downclick.wav");
  // The sum is cut toward zero: cash 100 plus 37.6 becomes 137.
  pTeam->record.iCash = static_cast<int32_t>(static_cast<float>(pTeam->record.iCash) + value);
}

void CSellSarvoksScreen::Update(float seconds) {
  // A sale runs before the base update and the row check, so both see the shortened list.
  if (bAnswer) {
    bAnswer = 0;
    SellSelected();
    if (CSarvokWorld* w = ScreenKit::World()) ScreenKit::SaveTeam(w);
    RefreshTexts();
  }
  pFigure->UpdatePreview(seconds);
  if (pTeam && pTeam->record.uLiveFighters > 0)
    pFigure->FillStatsText(pManager.get());
  else
    FighterPreview::ClearStatsBoxes(pManager.get());
  CUIActionLayer::Update(seconds);
  if (IsDead()) return;
  SeasonKit::CheatCash(pTeam);
  const int row = pRoster->GetSelectedIndex();
  // A change of row is noticed here by comparison; -1 means no selection, and lower values are
  // ignored.
  if (row != iSelected && row >= -1) {
    iSelected = row < 0 ? -1 : row;
    RefreshTexts();
  }
  const int id = pManager->GetActivatedId();
  if (id == kDone) {
    ScreenKit::Replace(this, new CHeadQuartersScreen, true);
  } else if (id == kSell) {
    pManager->SetStateById(kSell, UIElementState::OffHovered);
    if (!pSelected) {
      ScreenKit::PlayRefusal();
    } else if (CGameWorld* w = GetGameWorld()) {
      // Cleared before the dialog opens, so an old yes cannot sell the fighter unasked. The dialog
      // keeps no answer of its own for this screen: it gets the address of this field, which must
      // stay in place while it is open.
      bAnswer = 0;
      w->PushLayer(new CYesNoDialog(&bAnswer, false, false));
    }
  }
}

void CSellSarvoksScreen::Render(CRenderManager* renderManager, void** frameLockSlot) {
  bAnswer = 0;
  CFigureScreen::Render(renderManager, frameLockSlot);
}
