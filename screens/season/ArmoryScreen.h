#pragma once
// The equipment shop, for one fighter of the player's team at a time: the
// shop side lists one category's items as icons, the fighter's side his
// twelve inventory slots. Buying puts the item straight into the inventory
// (worn when that is allowed); selling gives its full cost back.
#include <cstdint>
#include <vector>

#include "screens/season/FigureScreen.h"

class CUIButtonGroup;
class CUIListBox;
class CUISprite;
class CUISpriteSet;
class CUITextField;
class CSarvokEquipmentInfo;
class CSarvokTeamSettings;

class CArmoryScreen : public CFigureScreen {
public:
  static constexpr const char* kLayoutFile = "data/ui/ArmoryScreen/ArmoryScreen.bin";
  static constexpr int kShopSlots = 12;  // what the grid's ids address
  enum : int {
    kDone = 2, kBuy = 3, kSell = 4, kWeaponsPage = 5, kArmorPage = 6, kLeft = 7, kRight = 8, kGroup = 9,
    kPopup = 10, kInfoText = 11, kShopIcon = 1001, kShopButton = 2001, kInventoryIcon = 10000,
    kInventoryButton = 12000,
  };

  CArmoryScreen(int fighterIndex, bool fromEquip);
  ~CArmoryScreen() override;
  void OnAdded(bool created) override;
  void Update(float seconds) override;
  const char* GetName() const override { return "CArmoryScreen"; }

  // The items of a page row for a league: on the weapons page the first
  // weapon, then at most 3 x (league + 1) of the row's class; on the armour
  // page the list of that row's equipment type. Entry 0 is never shown.
  static std::vector<CSarvokEquipmentInfo*> BuildList(int page, int row, int league);
  // The shop list index (1 and up) or inventory slot (0-11) of a button; -1
  // for neither.
  static int ShopIndexOfButton(int id);
  static int SlotOfButton(int id);

  void BuildGrid();
  void ShowSelectedTexts();
  void Buy();
  void Sell();
  void ChangePage(int page);
  void ChangeFighter(int step);
  void ShowFigure(bool attack);
  void OpenPopup(int buttonId);
  void HidePopup();
  const CSarvokEquipmentInfo* ItemOfButton(int id) const;

  int32_t iFighter = 0;
  FighterRecord* pRecord = nullptr;
  uint8_t bFromEquip = 0;
  CSarvokTeamSettings* pTeam = nullptr;
  int32_t iCategory = -1;
  std::vector<CSarvokEquipmentInfo*> vList;
  int32_t aPageRow[2] = {0, 0};
  int32_t iListRow = 0;
  std::unique_ptr<CUISpriteSet> pIcons;
  CUIButtonGroup* pGroup = nullptr;
  int32_t iLastHovered = -1;
  int32_t iTooltipCleared = -1;
  CUISprite* pBackground = nullptr;
  CUIListBox* pCategories = nullptr;
  CUITextField* pCash = nullptr;
  CUITextField* pPrice = nullptr;
  CUITextField* pItemName = nullptr;
  CUITextField* pItemDescription = nullptr;
  CUITextField* pFighterName = nullptr;
  CUISprite* pPopup = nullptr;
};
