/*
 * Runs the equipping screen and the drag layer it pushes on top of itself. Edits go to the record
 * inside pFigure, reached through Working(), and StoreWorkingCopy carries them into the team, so
 * they must be stored before iFighter changes. OnAdded builds the frame, labels and roster; Update
 * then watches roster, hover, mouse and buttons and calls the grid, text and popup methods. A slot
 * number n ties together inventory entry n, icon 1000 + n and button 2000 + n. While bDragging is
 * set, Update leaves input to CDragAndDropLayer, which calls MoveSlot or WearOrTakeOff on release.
 */
#include "screens/season/EquipTeamScreen.h"

#include <cstdio>
#include <string>

#include "game/match/SarvokWorld.h"
#include "game/rules/tables/ItemInfo.h"
#include "screens/common/ScreenKit.h"
#include "screens/season/ArmoryScreen.h"
#include "screens/season/HeadQuartersScreen.h"
#include "screens/season/ItemTexts.h"
#include "ui/toolkit/button/UIButton.h"
#include "ui/toolkit/button/UIButtonGroup.h"
#include "ui/toolkit/element/UIManager.h"
#include "ui/toolkit/element/UISprite.h"
#include "ui/toolkit/layer/WorldInput.h"
#include "ui/toolkit/list/UIListBox.h"
#include "ui/toolkit/sprite/UISpriteSet.h"
#include "ui/toolkit/text/SarvokFonts.h"
#include "ui/toolkit/text/TrueTypeFont.h"
#include "ui/toolkit/text/UITextField.h"

namespace {
constexpr const char* kTooltip = "Right-click for info";

// Button ids lie 1000 above those of their icons, so button 2005 leads to icon 1005. The result is
// null when the id finds no sprite.
CUISprite* IconOf(CUIManager* m, int buttonId) {
  return m ? dynamic_cast<CUISprite*>(m->FindById(buttonId - 1000)) : nullptr;
}

// Keeps the element's coordinates and its player's position in step: the drag layer reads iX and
// iY, while the screen's Update tests the cursor against the player's rectangle.
void MoveSprite(CUISprite* s, int x, int y) {
  if (!s) return;
  s->iX = x, s->iY = y;
  s->pPlayer->SetPosition(static_cast<float>(x), static_cast<float>(y));
}
}  // namespace

CEquipTeamScreen::CEquipTeamScreen(int fighterIndex) : iCreatedWith(fighterIndex) {
  for (int32_t& s : aLastSelected) s = -1;
}

CEquipTeamScreen::~CEquipTeamScreen() {
  // The grid's icons were made from pIcons' sprites, so the elements go before the set. Left to
  // the language, pIcons would be destroyed first, as the manager belongs to a base class.
  if (pManager) pManager->Clear();
  pIcons.reset();
}

int CEquipTeamScreen::SlotAt(int x, int y) {
  // Truncating toward zero, as the grid always has: the strip just left of
  // and above the first slot counts as column and row 0.
  const int column = (x - 352) / 66, row = (y - 89) / 62;
  // Point (500, 160) gives column 148 / 66 = 2 and row 71 / 62 = 1, so slot 2 + 4 * 1 = 6. From x
  // = 616 or y = 275 on the answer is -1, although kInventoryArea reaches slightly further.
  if (column < 0 || column > 3 || row < 0 || row > 2) return -1;
  return column + 4 * row;
}

// Inverse of SlotAt, giving a slot's top left corner: slot 6 is column 2, row 1, hence (484, 151).
void CEquipTeamScreen::SlotPosition(int slot, int& x, int& y) {
  x = 352 + 66 * (slot % 4);
  y = 89 + 62 * (slot / 4);
}

void CEquipTeamScreen::OnAdded(bool) {
  using namespace ScreenKit;
  bDragging = 0;
  if (CGameWorld* w = GetGameWorld()) w->ClearMouseWheel();
  pTeam = PlayerTeam();
  const int live = pTeam ? pTeam->record.uLiveFighters : 0;
  // An index out of range falls back to fighter 0; -1 stands for a team without live fighters,
  // which ShowFighter and BuildGrid test for.
  iFighter = live > 0 ? (iCreatedWith >= 0 && iCreatedWith < live ? iCreatedWith : 0) : -1;
  FighterRecord none;
  // Must precede the rest: it loads the sprite set used below and creates pFigure, which holds the
  // working copy. Without a fighter a default record is passed, so there is a figure even then.
  BuildFrame(kLayoutFile, iFighter >= 0 ? *pTeam->GetNthFighter(iFighter) : none);
  pIcons = std::make_unique<CUISpriteSet>();
  pIcons->Load(kIconsFile);
  CUIManager* m = pManager.get();
  CUISpriteSet* s = pSpriteSet.get();
  AddSprite(m, s, "background", 0);
  AddButton(m, s, "Button_Done", kDone, -1, Downclick(), AltRollover());
  AddButton(m, s, "Button_Equip", kEquip, -1, SpecialDownclick(), AltRollover());
  AddButton(m, s, "Button_GoToArmory", kArmory, -1, SpecialDownclick(), AltRollover());
  CSarvokFonts* fonts = Fonts();
  CFont* bold12 = fonts ? fonts->pBold12 : nullptr;
  CFont* bold10 = fonts ? fonts->pBold10 : nullptr;
  pRoster = new CUIListBox(-1, bold12, FindLayoutSprite(s, "hilight"), 187, 114, 347, 296, 1, 26, 0);
  m->AddElement(pRoster);
  SeasonKit::FillRoster(pRoster, pTeam);
  pRoster->Select(iFighter, true);
  pName = AddLabel(m, bold12, 24, 41, 160, 65, 1, 1);
  pName->bNoWrap = 1;
  CFont* white = GetFont("arial", 12, 0xFFFFFF, true);
  pItemName = AddLabel(m, white, 211, 294, 431, 314, 1, 0);
  pHeading = AddLabel(m, white, 317, 333, 590, 353, 1, 0);
  pFigures = AddLabel(m, bold10, 218, 323, 305, 417, 14, 0);
  AddLabel(m, bold10, 218, 320, 305, 414, 14, 0, nullptr, kInfoText);
  pPopup = AddSprite(m, s, "StatsPopup", kPopup);
  if (pPopup) pPopup->pPlayer->bVisible = 0;
  pFigure->PlayPreviewAnimation(true, false);
  pFigure->AddPreviewLights();
  ShowFighter();
  // Under their heading, clear of the item figures' box.
  FighterPreview::CreateStatsBoxesRow(*pFigure, m, 317, 350);
  BuildGrid(-1);
}

// Loads the team's record into the figure and so overwrites the working copy; edits that are to
// survive must be stored before this call.
void CEquipTeamScreen::ShowFighter() {
  const FighterRecord* f = iFighter >= 0 && pTeam ? pTeam->GetNthFighter(iFighter) : nullptr;
  if (!f) return;
  FighterPreview::ApplyRecord(*pFigure, *f);
  pFigure->AddPreviewLights();
  pFigure->PlayPreviewAnimation(true, true);
  ScreenKit::SetLabel(pName, f->szName);
  char text[96];
  std::snprintf(text, sizeof text, "%s's Stats:", f->szName);
  ScreenKit::SetLabel(pHeading, text);
}

void CEquipTeamScreen::StoreWorkingCopy() {
  FighterRecord* f = iFighter >= 0 && pTeam ? pTeam->GetNthFighter(iFighter) : nullptr;
  if (f) *f = Working();
}

// Both steps depend on the SaveTeam flag; without it the working copy is not written back here
// either. Storing comes first so that the team holds the latest edits when it is saved.
void CEquipTeamScreen::StoreAndSave() {
  CSarvokWorld* w = ScreenKit::World();
  if (!w || !(w->matchSettings.uFlags & MatchFlags::SaveTeam)) return;
  StoreWorkingCopy();
  ScreenKit::SaveTeam(w);
}

// Rebuilds icons, buttons and group from the working copy. Empty slots get neither icon nor
// button, so a button's place in the group can differ from its slot number. The requested button
// id is selected, or the first filled slot for -1.
void CEquipTeamScreen::BuildGrid(int requested) {
  CUIManager* m = pManager.get();
  for (int k = 0; k < FighterRecord::kInventorySlots; ++k) {
    m->RemoveById(kIcon + k);
    m->RemoveById(kButton + k);
  }
  m->RemoveById(kGroup);
  pGroup = CUIButtonGroup::CUIButtonGroupWithId(kGroup);
  int first = -1;
  if (iFighter >= 0) {
    const FighterRecord& f = Working();
    for (int i = 0; i < FighterRecord::kInventorySlots; ++i) {
      const CSarvokEquipmentInfo* item = f.GetInventoryItem(i);
      if (!item) continue;
      int x, y;
      SlotPosition(i, x, y);
      // Frame 2 marks a worn item and frame 0 one that is only carried; WearOrTakeOff uses the
      // same two frames.
      SeasonKit::AddItemIcon(m, pIcons.get(), item, f.uBodyModel, f.IsSlotWorn(i) ? 2 : 0, x, y, kIcon + i);
      if (CSpriteAnimPlayer* nill = ScreenKit::FindLayoutSprite(pIcons.get(), "NillButton")) {
        auto* b = new CUIButton(kButton + i, nill, x, y, -1, 0, 0, 0, false, false);
        b->SetText(kTooltip);
        pGroup->AddElement(b);
        if (first == -1) first = kButton + i;
      }
    }
  }
  pGroup->MakeRadio();
  m->AddElement(pGroup);
  SeasonKit::SelectInGroup(pGroup, requested != -1 ? requested : first);
  iLastHovered = -1;
}

// Toggles the item behind a button. With nothing selected the id is -1, which gives slot -2001 and
// ends at the range check.
void CEquipTeamScreen::WearOrTakeOff(int buttonId) {
  ScreenKit::PlayOnce("data/sounds/ui/equip.wav");
  const int slot = buttonId - kButton;
  if (slot < 0 || slot >= FighterRecord::kInventorySlots || iFighter < 0) return;
  FighterRecord& f = Working();
  const CSarvokEquipmentInfo* item = f.GetInventoryItem(slot);
  if (!item) return;
  CUIManager* m = pManager.get();
  bool weaponOn = false;
  if (f.IsSlotWorn(slot)) {
    f.TakeOffItem(slot);
    SeasonKit::SetIconFrame(m, kIcon + slot, 0);
  } else {
    SeasonKit::SetIconFrame(m, kIcon + slot, 2);
    // One item of a type is worn at a time, so putting on a second sword, say, resets the first
    // one's icon.
    for (int i = 0; i < FighterRecord::kInventorySlots; ++i)
      if (i != slot && f.GetItemType(i) == item->iEquipmentType) SeasonKit::SetIconFrame(m, kIcon + i, 0);
    const int other = item->iEquipmentType == kEquipWeapon ? kEquipShield
                      : item->iEquipmentType == kEquipShield ? kEquipWeapon
                                                             : -1;
    // A weapon is checked against the worn shield and a shield against the worn weapon. If the
    // weapon does not allow that shield type, the piece already worn comes off before the new one
    // goes on.
    if (other >= 0 && f.HasWornItem(other)) {
      const int worn = f.GetWornSlot(other);
      if (!SeasonKit::FitsTogether(item, f.GetInventoryItem(worn))) {
        f.TakeOffItem(worn);
        SeasonKit::SetIconFrame(m, kIcon + worn, 0);
      }
    }
    f.WearItem(slot);
    weaponOn = item->iEquipmentType == kEquipWeapon;
  }
  // f is the figure's own record, so a separate copy is passed to keep the source apart from the
  // object it is applied to.
  const FighterRecord copy = f;
  FighterPreview::ApplyRecord(*pFigure, copy);
  pFigure->PlayPreviewAnimation(true, weaponOn);
  pFigure->AddPreviewLights();
}

void CEquipTeamScreen::MoveSlot(int from, int to) {
  FighterRecord& f = Working();
  const bool valid = from >= 0 && from < FighterRecord::kInventorySlots && to >= 0 && to < FighterRecord::kInventorySlots;
  if (valid && from != to) {
    // Worn states are asked by slot number, so they are read before the items change places. A
    // worn item moved from slot 2 to slot 6 is then worn again from slot 6.
    const bool fromWorn = f.IsSlotWorn(from), toWorn = f.IsSlotWorn(to);
    std::swap(f.iInventory[from], f.iInventory[to]);
    if (fromWorn) f.WearItem(to);
    if (toWorn) f.WearItem(from);
  }
  // Runs for a drop on the same slot too, as the rebuild is what puts the dragged icon back in its
  // cell.
  BuildGrid(valid ? kButton + to : kButton + from);
}

void CEquipTeamScreen::ShowSelectedTexts() {
  const int selected = pGroup ? pGroup->GetSelectedId() : -1;
  // The fighter is compared as well because button 2000 can be selected for two fighters in turn.
  // Both shown values start at -2, which differs from the -1 of no selection, so the first call
  // gets through.
  if (selected == iShownSelected && iFighter == iShownFighter) return;
  iShownSelected = selected;
  iShownFighter = iFighter;
  if (iFighter >= 0 && iFighter < kRosterRows) aLastSelected[iFighter] = selected;
  ScreenKit::SetLabel(pItemName, nullptr);
  const int slot = selected - kButton;
  if (slot < 0 || slot >= FighterRecord::kInventorySlots) return;
  const CSarvokEquipmentInfo* item = Working().GetInventoryItem(slot);
  if (!item) return;
  ScreenKit::SetLabel(pItemName, item->sName.c_str());
  ScreenKit::SetLabel(pFigures, ItemTexts::FiguresText(item).c_str());
}

void CEquipTeamScreen::HidePopup() {
  if (pPopup) pPopup->pPlayer->bVisible = 0;
  ScreenKit::SetLabel(dynamic_cast<CUITextField*>(pManager->FindById(kInfoText)), nullptr);
  // OpenPopup emptied this button's tooltip; it is restored unless the button has gone from the
  // group in the meantime.
  if (iTooltipCleared != -1 && pGroup)
    if (CUIElement* b = pGroup->FindById(iTooltipCleared)) b->SetText(kTooltip);
  iTooltipCleared = -1;
}

void CEquipTeamScreen::OpenPopup(int buttonId) {
  const int slot = buttonId - kButton;
  const CSarvokEquipmentInfo* item =
      slot >= 0 && slot < FighterRecord::kInventorySlots ? Working().GetInventoryItem(slot) : nullptr;
  if (!item || !pPopup) return;
  if (CUIElement* b = pGroup ? pGroup->FindById(buttonId) : nullptr) b->SetText("");
  iTooltipCleared = buttonId;
  CSpriteAnimPlayer* p = pPopup->pPlayer;
  p->SetFrame(item->iEquipmentType == kEquipWeapon ? 0 : 1);
  const int w = p->GetWidth(), h = p->GetHeight();
  UIWorldInput::CursorState cursor;
  UIWorldInput::ReadCursor(cursor);
  const int x = cursor.iX - w - 4;
  int y = cursor.iY;
  const int height = UIWorldInput::ClientHeight();
  // Too little room below the cursor moves the panel up: with a client height of 600, a panel
  // height of 150 and the cursor at 500, y becomes 600 - 150 - 4 = 446.
  if (height - y < h) y = height - h - 4;
  MoveSprite(pPopup, x, y);
  p->bVisible = 1;
  pManager->BringToFront(kPopup);
  pManager->RemoveById(kInfoText);
  ScreenKit::AddLabel(pManager.get(), ScreenKit::GetFont("arial", 10, 0xFFFFFF, true), x + 6, y + 6, x + w - 6,
                      y + h - 6, 20, 0, ItemTexts::PopupText(item).c_str(), kInfoText);
}

void CEquipTeamScreen::Update(float seconds) {
  pFigure->UpdatePreview(seconds);
  pFigure->FillStatsText(pManager.get());
  // The figure keeps turning during a drag, but the rest waits until the drag layer clears
  // bDragging.
  if (bDragging) return;
  CUIActionLayer::Update(seconds);
  if (IsDead()) return;
  const int row = pRoster ? pRoster->GetSelectedIndex() : -1;
  if (row >= 0 && row != iFighter) {
    // The order matters: store under the old index, switch, load the new fighter into the figure,
    // then build the grid from it.
    if (iFighter >= 0) StoreWorkingCopy();
    iFighter = row;
    ShowFighter();
    BuildGrid(-1);
    if (row < kRosterRows && aLastSelected[row] != -1) SeasonKit::SelectInGroup(pGroup, aLastSelected[row]);
  }
  const int hovered = pGroup ? pGroup->GetHoveredId() : -1;
  // Hiding comes before the right click is handled, so a popup opened in this same update stays
  // up.
  if (hovered != iLastHovered) {
    HidePopup();
    iLastHovered = hovered;
  }
  if (SeasonKit::TakeRightRelease() && iFighter >= 0) {
    StoreWorkingCopy();
    if (hovered != -1) OpenPopup(hovered);
  }
  int drag = -1;
  for (int i = 0; pGroup && i < pGroup->GetCount(); ++i)
    if (pGroup->GetChild(i)->iState == UIElementState::OffPressed) drag = pGroup->GetChild(i)->iId;
  UIWorldInput::CursorState cursor;
  UIWorldInput::ReadCursor(cursor);
  // Second way to start a drag, for a button that does not report OffPressed: the left button is
  // down strictly inside the icon's rectangle.
  if (drag == -1 && cursor.bLeftDown && kInventoryArea.Contains(cursor.iX, cursor.iY))
    for (int i = 0; i < FighterRecord::kInventorySlots && drag == -1; ++i) {
      CUISprite* icon = dynamic_cast<CUISprite*>(pManager->FindById(kIcon + i));
      if (!icon || !pGroup->FindById(kButton + i)) continue;
      const ImageRect r = icon->pPlayer->GetScreenRect();
      if (cursor.iX > r.left && cursor.iX < r.right && cursor.iY > r.top && cursor.iY < r.bottom) drag = kButton + i;
    }
  if (drag != -1) {
    // The group is raised first and the icon after it, so the dragged icon ends up in front of the
    // buttons.
    pManager->BringToFront(kGroup);
    pManager->BringToFront(drag - 1000);
    SeasonKit::SelectInGroup(pGroup, drag);
    bDragging = 1;
    if (CGameWorld* w = GetGameWorld()) w->PushLayer(new CDragAndDropLayer(this, drag));
    return;
  }
  ShowSelectedTexts();
  const int id = pManager->GetActivatedId();
  switch (id) {
    case kDone:
      pManager->SetStateById(kDone, UIElementState::Off);
      StoreAndSave();
      ScreenKit::Replace(this, new CHeadQuartersScreen, true);
      break;
    case kEquip:
      pManager->SetStateById(kEquip, UIElementState::Off);
      if (pGroup) WearOrTakeOff(pGroup->GetSelectedId());
      break;
    case kArmory:
      pManager->SetStateById(kArmory, UIElementState::Off);
      StoreAndSave();
      ScreenKit::Replace(this, new CArmoryScreen(iFighter < 0 ? 0 : iFighter, true), true);
      break;
    default:
      break;
  }
}

CDragAndDropLayer::CDragAndDropLayer(CEquipTeamScreen* owner, int buttonId) : pOwner(owner), iButton(buttonId) {}

void CDragAndDropLayer::OnAdded(bool) {
  CUIManager* m = pOwner ? pOwner->GetUIManager() : nullptr;
  if (CUIElement* b = pOwner && pOwner->pGroup ? pOwner->pGroup->FindById(iButton) : nullptr)
    b->iState = UIElementState::Hidden;
  UIWorldInput::CursorState cursor;
  UIWorldInput::ReadCursor(cursor);
  if (CUISprite* icon = IconOf(m, iButton)) {
    iStartX = icon->iX, iStartY = icon->iY;
    // The grab offset keeps the same point of the icon under the cursor: grabbed at (500, 160)
    // with the icon at (484, 151) it is (16, 9), so a cursor at (600, 200) puts the icon at (584,
    // 191).
    iGrabX = cursor.iX - iStartX, iGrabY = cursor.iY - iStartY;
  }
  iSourceSlot = CEquipTeamScreen::SlotAt(cursor.iX, cursor.iY);
  if (iSourceSlot < 0) iSourceSlot = iButton - CEquipTeamScreen::kButton;
}

void CDragAndDropLayer::Update(float) {
  if (IsDead() || !pOwner) return;
  CUIManager* m = pOwner->GetUIManager();
  CUISprite* icon = IconOf(m, iButton);
  UIWorldInput::CursorState cursor;
  UIWorldInput::ReadCursor(cursor);
  if (icon) {
    MoveSprite(icon, cursor.iX - iGrabX, cursor.iY - iGrabY);
    icon->pPlayer->SetFrame(0);
  }
  if (cursor.bLeftDown) return;
  // Cleared on release so that the screen's own Update resumes.
  pOwner->bDragging = 0;
  const int target = CEquipTeamScreen::SlotAt(cursor.iX, cursor.iY);
  if (CEquipTeamScreen::kInventoryArea.Contains(cursor.iX, cursor.iY) && target >= 0) {
    // The hidden button needs no restoring here, since MoveSlot rebuilds the grid with new
    // buttons.
    pOwner->MoveSlot(iSourceSlot, target);
  } else {
    // Anywhere else, and on the strips of the inventory area that belong
    // to no slot, the icon goes back where it came from.
    if (CEquipTeamScreen::kFigureArea.Contains(cursor.iX, cursor.iY)) pOwner->WearOrTakeOff(iButton);
    if (CUIElement* b = pOwner->pGroup ? pOwner->pGroup->FindById(iButton) : nullptr) b->iState = UIElementState::Off;
    // The icon pointer is used for the last time here, because BuildGrid removes that icon. The
    // rebuild also restores the worn frame, which dragging had set to 0.
    MoveSprite(icon, iStartX, iStartY);
    pOwner->BuildGrid(iButton);
  }
  MarkForDeletion();
}
