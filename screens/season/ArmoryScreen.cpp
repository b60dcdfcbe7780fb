/*
 * Runs the shop for one fighter: a grid of items to buy, his inventory to sell from, and a turning
 * figure that wears the result. The frame of the background sprite is the current page, and
 * together with the selected list row it decides what BuildGrid puts into vList. BuildGrid throws
 * away and remakes icons and buttons after each purchase, sale, page, row or fighter change, and
 * leaves the first shop button selected, so callers that want another selection make it
 * afterwards. Button ids carry the position, and ItemOfButton turns an id back into an item.
 */
#include "screens/season/ArmoryScreen.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "core/DebugLog.h"
#include "game/match/SarvokWorld.h"
#include "game/rules/GameRules.h"
#include "screens/common/ScreenKit.h"
#include "screens/season/EquipTeamScreen.h"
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
// Shared by BuildGrid, which gives it to each new button, and HidePopup, which puts it back on the
// button OpenPopup blanked.
constexpr const char* kTooltip = "Right-click for info";
}  // namespace

CArmoryScreen::CArmoryScreen(int fighterIndex, bool fromEquip) : iFighter(fighterIndex), bFromEquip(fromEquip) {}

CArmoryScreen::~CArmoryScreen() {
  // The manager's icons play sprites of the icons set: they go first.
  if (pManager) pManager->Clear();
  pIcons.reset();
}

// The league caps the weapons, taken in table order: league 0 gives up to 3 of the class, league 2
// up to 9. The order of vWeapons therefore decides which ones a low league sees.
std::vector<CSarvokEquipmentInfo*> CArmoryScreen::BuildList(int page, int row, int league) {
  const CGameRules& r = CGameRules::Get();
  std::vector<CSarvokEquipmentInfo*> list;
  if (page == 1) {
    const int type = row + 1;
    for (int i = 0; i < r.GetItemCount(type); ++i) list.push_back(r.GetItem(type, i));
    return list;
  }
  if (r.vWeapons.empty()) return list;
  list.push_back(r.vWeapons[0].get());
  const size_t most = 3 * static_cast<size_t>(league + 1);
  // The size is reduced by one because entry 0 does not count towards the limit. Starting at 1
  // keeps the first weapon from being listed twice.
  for (size_t i = 1; i < r.vWeapons.size() && list.size() - 1 < most; ++i)
    if (r.vWeapons[i]->iWeaponClass == row) list.push_back(r.vWeapons[i].get());
  return list;
}

// Shop buttons start at 2001, so subtracting 2000 gives an index from 1: button 2001 is vList[1]
// and 2012 is vList[12]. This matches entry 0 being left out of the grid.
int CArmoryScreen::ShopIndexOfButton(int id) {
  return id >= kShopButton && id < kShopButton + kShopSlots ? id - 2000 : -1;
}

int CArmoryScreen::SlotOfButton(int id) {
  return id >= kInventoryButton && id < kInventoryButton + FighterRecord::kInventorySlots ? id - kInventoryButton : -1;
}

// Takes any id, including the -1 of an empty selection, and gives null if neither a listed item
// nor a filled slot belongs to it. The size check matters because a category can hold fewer items
// than there are shop ids.
const CSarvokEquipmentInfo* CArmoryScreen::ItemOfButton(int id) const {
  const int index = ShopIndexOfButton(id);
  if (index > 0 && index < static_cast<int>(vList.size())) return vList[static_cast<size_t>(index)];
  const int slot = SlotOfButton(id);
  return slot >= 0 && pRecord ? pRecord->GetInventoryItem(slot) : nullptr;
}

void CArmoryScreen::OnAdded(bool) {
  using namespace ScreenKit;
  pTeam = PlayerTeam();
  pRecord = pTeam ? pTeam->GetNthFighter(iFighter) : nullptr;
  // An index that finds nobody falls back to the first fighter, and iFighter is changed along with
  // it so that the arrows and Done go on from there.
  if (!pRecord && pTeam) pRecord = pTeam->GetNthFighter(iFighter = 0);
  // A blank record lets the frame and its figure be built even without a fighter; pRecord stays
  // null and the methods that change the inventory check it.
  FighterRecord none;
  BuildFrame(kLayoutFile, pRecord ? *pRecord : none);
  pIcons = std::make_unique<CUISpriteSet>();
  pIcons->Load(kIconsFile);
  CUIManager* m = pManager.get();
  CUISpriteSet* s = pSpriteSet.get();
  pBackground = AddSprite(m, s, "background", 0);
  if (pBackground) {
    // Playback is stopped because the frame number doubles as the page, 0 for weapons and 1 for
    // armour. A running animation would change pages by itself.
    pBackground->pPlayer->bPlaying = 0;
    pBackground->pPlayer->SetFrame(0);
  }
  AddButton(m, s, "Button_Buy", kBuy, -1, SpecialDownclick(), AltRollover());
  AddButton(m, s, "Button_Sell", kSell, -1, SpecialDownclick(), AltRollover());
  AddButton(m, s, "Button_Done", kDone, -1, Downclick(), AltRollover());
  AddButton(m, s, "NillButtonArmor", kArmorPage, -1, AltDownclick(), 0);
  AddButton(m, s, "NillButtonWeapons", kWeaponsPage, -1, AltDownclick(), 0);
  AddButton(m, s, "Button_LeftArrow", kLeft, -1, SpecialDownclick(), 0);
  AddButton(m, s, "Button_RightArrow", kRight, -1, SpecialDownclick(), 0);
  pPopup = AddSprite(m, s, "StatsPopup", kPopup);
  if (pPopup) pPopup->pPlayer->bVisible = 0;
  pCategories = new CUIListBox(-1, GetFont("Arial", 12, 0xBEA679, false), FindLayoutSprite(s, "highlight"), 187, 73,
                               284, 168, 1, 24, 0);
  m->AddElement(pCategories);
  for (int k = 0; k < 6; ++k) pCategories->AddRow(" ");
  pCategories->Select(0, true);
  CFont* white = GetFont("Arial", 12, 0xFFFFFF, true, true);
  pCash = AddLabel(m, white, 23, 374, 160, 398, 1, 1);
  pPrice = AddLabel(m, white, 24, 317, 158, 342, 1, 1);
  pItemName = AddLabel(m, GetFont("arial", 12, 0xFFFFFF, true), 214, 202, 482, 220, 1, 0);
  CSarvokFonts* fonts = Fonts();
  pItemDescription = AddLabel(m, fonts ? fonts->pBold12 : nullptr, 214, 218, 428, 276, 6, 0);
  AddLabel(m, fonts ? fonts->pBold10 : nullptr, 218, 320, 305, 414, 14, 0, nullptr, kInfoText);
  pFighterName = AddLabel(m, fonts ? fonts->pBold12 : nullptr, 24, 41, 160, 65, 1, 1, pRecord ? pRecord->szName : "");
  pFighterName->bNoWrap = 1;
  pFigure->PlayPreviewAnimation(true, false);
  pFigure->AddPreviewLights();
  if (CGameWorld* w = GetGameWorld()) w->ClearMouseWheel();
  // Comes last because it reads the background frame, the selected row, the icon set and the
  // fighter set up above.
  BuildGrid();
}

// Rebuilds both halves of the grid from the current page, row and fighter. Icons go straight into
// the manager, while the clickable buttons over them share one radio group, so a shop item and an
// inventory slot cannot be selected together.
void CArmoryScreen::BuildGrid() {
  CUIManager* m = pManager.get();
  for (int k = 0; k < 12; ++k)
    for (int base : {1000, 2000, static_cast<int>(kInventoryIcon), static_cast<int>(kInventoryButton)}) m->RemoveById(base + k);
  m->RemoveById(kGroup);
  pGroup = nullptr;
  const int page = pBackground ? pBackground->pPlayer->GetFrameIndex() : 0;
  const int row = pCategories ? std::max(0, pCategories->GetSelectedIndex()) : 0;
  // Remembered so that Update can tell when the player picks another row and rebuilds once per
  // change.
  iListRow = row;
  iCategory = page == 1 ? row + 1 : 0;
  const int league = pTeam ? pTeam->record.uLeague : 0;
  vList = BuildList(page, row, league);
  const int shown = static_cast<int>(vList.size()) - 1;
  if (shown > kShopSlots) {
    // The grid addresses twelve shop items; more would run into the ids of
    // the inventory slots.
    static bool logged = false;
    if (!logged) DebugPrintf("CArmoryScreen: %d items in one category; the first %d are shown.\n", shown, kShopSlots);
    logged = true;
    vList.resize(kShopSlots + 1);
  }
  pGroup = CUIButtonGroup::CUIButtonGroupWithId(kGroup);
  const int model = pRecord ? pRecord->uBodyModel : 0;
  CSpriteAnimPlayer* nill = nullptr;
  // Written as j + 1 < size so that an empty list ends the loop at once; size() - 1 would wrap
  // round to a huge unsigned number.
  for (size_t j = 0; j + 1 < vList.size(); ++j) {
    const CSarvokEquipmentInfo* item = vList[j + 1];
    // Five items to a row: j = 7 is column 2 of row 1, so x = 288 + 132 = 420 and y = 72 + 62 =
    // 134.
    const int x = 288 + 66 * static_cast<int>(j % 5), y = 72 + 62 * static_cast<int>(j / 5);
    SeasonKit::AddItemIcon(m, pIcons.get(), item, model, pRecord && pRecord->HasItem(item) ? 1 : 0, x, y,
                           kShopIcon + static_cast<int>(j));
    if ((nill = ScreenKit::FindLayoutSprite(pIcons.get(), "NillButton"))) {
      auto* b = new CUIButton(kShopButton + static_cast<int>(j), nill, x, y, -1, ScreenKit::Downclick(), 0, 0, false,
                              false);
      b->SetText(kTooltip);
      pGroup->AddElement(b);
    }
  }
  for (int i = 0; pRecord && i < FighterRecord::kInventorySlots; ++i) {
    const CSarvokEquipmentInfo* item = pRecord->GetInventoryItem(i);
    if (!item) continue;
    // Six slots to a row: slot 8 lands at x = 212 + 120 = 332, y = 291 + 60 = 351. Empty slots
    // leave a gap, so the positions of the others do not move.
    const int x = 212 + 60 * (i % 6), y = 291 + 60 * (i / 6);
    SeasonKit::AddItemIcon(m, pIcons.get(), item, model, pRecord->IsSlotWorn(i) ? 2 : 0, x, y, kInventoryIcon + i);
    if ((nill = ScreenKit::FindLayoutSprite(pIcons.get(), "NillButton"))) {
      auto* b = new CUIButton(kInventoryButton + i, nill, x, y, -1, ScreenKit::Downclick(), 0, 0, false, false);
      b->SetText(kTooltip);
      pGroup->AddElement(b);
    }
  }
  pGroup->MakeRadio();
  SeasonKit::SelectInGroup(pGroup, -1);
  m->AddElement(pGroup);
  SeasonKit::SelectInGroup(pGroup, kShopButton);
  // With the hover forgotten, a pointer resting on a button counts as a change at the next update,
  // which closes a popup left from the old grid.
  iLastHovered = -1;
}

// Called on each update, so buying, selling and selecting need not refresh these labels. They are
// cleared first, which leaves them blank when nothing is selected.
void CArmoryScreen::ShowSelectedTexts() {
  for (CUITextField* f : {pPrice, pItemName, pItemDescription}) ScreenKit::SetLabel(f, nullptr);
  const int id = pGroup ? pGroup->GetSelectedId() : -1;
  const CSarvokEquipmentInfo* item = ItemOfButton(id);
  if (!item) return;
  char text[32];
  std::snprintf(text, sizeof text, "%dg", item->iCost);
  ScreenKit::SetLabel(pPrice, text);
  std::string name = item->sName;
  if (ShopIndexOfButton(id) > 0 && pRecord && pRecord->HasItem(item)) name += " (Already in Inventory)";
  ScreenKit::SetLabel(pItemName, name.c_str());
  ScreenKit::SetLabel(pItemDescription, item->sDescription.c_str());
}

// Applies the record to the figure again, so it must be called after the inventory or the fighter
// has changed.
void CArmoryScreen::ShowFigure(bool attack) {
  if (!pRecord) return;
  FighterPreview::ApplyRecord(*pFigure, *pRecord);
  pFigure->PlayPreviewAnimation(true, attack);
  pFigure->AddPreviewLights();
}

void CArmoryScreen::Buy() {
  pManager->SetStateById(kBuy, UIElementState::OffHovered);
  const int id = pGroup ? pGroup->GetSelectedId() : -1;
  if (id == -1 || !pRecord || !pTeam) return;
  const int index = ShopIndexOfButton(id);
  // A selected inventory button gives index -1 and thus no item, so pressing Buy on it ends in the
  // refusal below.
  CSarvokEquipmentInfo* item = index > 0 && index < static_cast<int>(vList.size()) ? vList[static_cast<size_t>(index)]
                                                                                    : nullptr;
  // An item costing exactly the cash in hand can be bought: the test is greater than, so 50g
  // passes with 50g left.
  if (!item || pRecord->HasItem(item) || item->iCost > pTeam->record.iCash) {
    ScreenKit::PlayRefusal();
    return;
  }
  // A bought item is put on only if nothing of its type is worn. For a weapon or a shield the
  // other of the two is looked at as well, and a pair that does not fit together sends the new
  // item to the inventory unworn.
  bool wear = !pRecord->HasWornItem(item->iEquipmentType);
  const int other = item->iEquipmentType == kEquipWeapon ? kEquipShield
                    : item->iEquipmentType == kEquipShield ? kEquipWeapon
                                                           : -1;
  if (wear && other >= 0 && pRecord->HasWornItem(other) &&
      !SeasonKit::FitsTogether(item, pRecord->GetInventoryItem(pRecord->GetWornSlot(other))))
    wear = false;
  // A negative result means the item was not taken. The cash is reduced after this point, so a
  // failed purchase costs nothing.
  if (pRecord->AddItem(item, wear) < 0) {
    ScreenKit::PlayRefusal();
    return;
  }
  pTeam->record.iCash -= item->iCost;
  ShowFigure(wear && item->iEquipmentType == kEquipWeapon);
  BuildGrid();
  // BuildGrid has moved the selection to the first shop button; this returns it to the item just
  // bought.
  SeasonKit::SelectInGroup(pGroup, id);
}

void CArmoryScreen::Sell() {
  pManager->SetStateById(kSell, UIElementState::OffHovered);
  const int slot = pGroup ? SlotOfButton(pGroup->GetSelectedId()) : -1;
  const CSarvokEquipmentInfo* item = slot >= 0 && pRecord ? pRecord->GetInventoryItem(slot) : nullptr;
  if (!item || !pTeam) {
    ScreenKit::PlayRefusal();
    return;
  }
  // The item is taken off while the slot still holds it; emptying the slot first would leave
  // nothing there to take off.
  if (pRecord->IsSlotWorn(slot)) pRecord->TakeOffItem(slot);
  pRecord->iInventory[slot] = FighterRecord::kEmptySlot;
  BuildGrid();
  ShowFigure(false);
  pTeam->record.iCash += item->iCost;
  SeasonKit::ShowCash(pCash, pTeam);
  // Selects the nearest item left, higher slot first at equal distance. After selling slot 4 the
  // order is 5, 3, 6, 2 and so on, so repeated sales need no new click.
  for (int d = 1; d < FighterRecord::kInventorySlots; ++d)
    for (int to : {slot + d, slot - d})
      if (to >= 0 && to < FighterRecord::kInventorySlots && pRecord->GetInventoryItem(to)) {
        SeasonKit::SelectInGroup(pGroup, kInventoryButton + to);
        return;
      }
  SeasonKit::SelectInGroup(pGroup, -1);
  BuildGrid();
  // The inventory is empty, and BuildGrid has just selected a shop button, so the selection is
  // cleared once more after it.
  SeasonKit::SelectInGroup(pGroup, -1);
}

void CArmoryScreen::ChangePage(int page) {
  if (!pBackground || pBackground->pPlayer->GetFrameIndex() == page) return;
  // With two pages, 1 - page is the one being left. Going from weapons in row 4 to armour stores 4
  // in aPageRow[0], and coming back selects row 4 again.
  aPageRow[1 - page] = iListRow;
  pBackground->pPlayer->SetFrame(page);
  pCategories->Clear();
  for (int k = 0; k < 6; ++k) pCategories->AddRow(" ");
  pCategories->Select(aPageRow[page], true);
  BuildGrid();
}

void CArmoryScreen::ChangeFighter(int step) {
  const int live = pTeam ? pTeam->record.uLiveFighters : 0;
  if (live <= 0) return;
  // Adding live keeps the remainder from going negative: with 5 fighters, a step of -1 from 0
  // gives (0 - 1 + 5) % 5 = 4, and +1 from 4 gives 0. The check above also prevents a division by
  // zero.
  iFighter = (iFighter + step + live) % live;
  pRecord = pTeam->GetNthFighter(iFighter);
  BuildGrid();
  ShowFigure(true);
  ScreenKit::SetLabel(pFighterName, pRecord ? pRecord->szName : "");
}

void CArmoryScreen::HidePopup() {
  if (pPopup) pPopup->pPlayer->bVisible = 0;
  ScreenKit::SetLabel(dynamic_cast<CUITextField*>(pManager->FindById(kInfoText)), nullptr);
  // The button is looked up by id, not kept as a pointer, since BuildGrid may have replaced or
  // dropped it in the meantime.
  if (iTooltipCleared != -1 && pGroup)
    if (CUIElement* b = pGroup->FindById(iTooltipCleared)) b->SetText(kTooltip);
  iTooltipCleared = -1;
}

void CArmoryScreen::OpenPopup(int buttonId) {
  const CSarvokEquipmentInfo* item = ItemOfButton(buttonId);
  if (!item || !pPopup) return;
  if (CUIElement* b = pGroup ? pGroup->FindById(buttonId) : nullptr) b->SetText("");
  iTooltipCleared = buttonId;
  CSpriteAnimPlayer* p = pPopup->pPlayer;
  // The frame is chosen before the size is read, so that the placement below uses the size of the
  // picture that will be shown.
  p->SetFrame(item->iEquipmentType == kEquipWeapon ? 0 : 1);
  const int w = p->GetWidth(), h = p->GetHeight();
  UIWorldInput::CursorState cursor;
  UIWorldInput::ReadCursor(cursor);
  const int x = cursor.iX - w - 4;
  int y = cursor.iY;
  const int height = UIWorldInput::ClientHeight();
  // Moves the popup up when it would pass the lower edge. With a client height of 600, a cursor at
  // 500 and a popup 200 high, 100 < 200 gives y = 396, which leaves 4 pixels below.
  if (height - y < h) y = height - h - 4;
  p->SetPosition(static_cast<float>(x), static_cast<float>(y));
  pPopup->iX = x, pPopup->iY = y;
  p->bVisible = 1;
  pManager->BringToFront(kPopup);
  // The text label is made anew for each popup, after the popup has come to the front. HidePopup
  // therefore finds it by id.
  pManager->RemoveById(kInfoText);
  ScreenKit::AddLabel(pManager.get(), ScreenKit::GetFont("arial", 10, 0xFFFFFF, true), x + 6, y + 6, x + w - 6,
                      y + h - 6, 20, 0, ItemTexts::PopupText(item).c_str(), kInfoText);
}

void CArmoryScreen::Update(float seconds) {
  CUIActionLayer::Update(seconds);
  if (IsDead()) return;
  pFigure->UpdatePreview(seconds);
  SeasonKit::CheatCash(pTeam);
  // Written on each update, so a purchase shows in the cash label without Buy touching it.
  SeasonKit::ShowCash(pCash, pTeam);
  const int hovered = pGroup ? pGroup->GetHoveredId() : -1;
  if (hovered != iLastHovered) {
    HidePopup();
    iLastHovered = hovered;
  }
  // Runs after the hover check, which would otherwise close the popup in the same update that
  // opened it.
  if (SeasonKit::TakeRightRelease() && hovered != -1) OpenPopup(hovered);
  ShowSelectedTexts();
  if (pCategories && pCategories->GetSelectedIndex() >= 0 && pCategories->GetSelectedIndex() != iListRow) BuildGrid();
  const int id = pManager->GetActivatedId();
  switch (id) {
    case kDone:
      if (bFromEquip)
        ScreenKit::Replace(this, new CEquipTeamScreen(iFighter), true);
      else
        ScreenKit::Replace(this, new CHeadQuartersScreen, true);
      break;
    case kBuy:
      Buy();
      break;
    case kSell:
      Sell();
      break;
    case kWeaponsPage:
    case kArmorPage:
      ChangePage(id == kWeaponsPage ? 0 : 1);
      pManager->SetStateById(id, UIElementState::Off);
      break;
    case kLeft:
    case kRight:
      ChangeFighter(id == kLeft ? -1 : 1);
      pManager->SetStateById(id, UIElementState::Off);
      break;
    default:
      break;
  }
}
