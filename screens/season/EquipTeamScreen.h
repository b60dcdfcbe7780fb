#pragma once
// Equipping: the player's fighters by name; for the selected one his
// twelve inventory slots in a 4 by 3 grid, his figure dressed as his record
// says, his combat figures and those of the selected item. An item is worn
// or taken off with Equip or by dragging its icon onto the figure, and
// moved between slots by dragging it onto another slot. Every change is
// made to the figure's own copy of the record, which goes back into the
// team when another fighter is picked, on a right click and on leaving.
#include <cstdint>

#include "screens/season/FigureScreen.h"

class CUIButtonGroup;
class CUIListBox;
class CUISprite;
class CUISpriteSet;
class CUITextField;
class CSarvokTeamSettings;

struct ScreenRect {
  int iLeft, iTop, iRight, iBottom;
  // Strictly inside.
  bool Contains(int x, int y) const { return x > iLeft && x < iRight && y > iTop && y < iBottom; }
};

class CEquipTeamScreen : public CFigureScreen {
public:
  static constexpr const char* kLayoutFile = "data/ui/EquipTeam/EquipTeam.bin";
  static constexpr int kRosterRows = 10;
  static constexpr ScreenRect kFigureArea{22, 80, 162, 275};
  static constexpr ScreenRect kInventoryArea{349, 88, 618, 277};
  enum : int { kDone = 3, kEquip = 4, kArmory = 5, kGroup = 6, kPopup = 7, kInfoText = 8, kIcon = 1000, kButton = 2000 };

  explicit CEquipTeamScreen(int fighterIndex);
  ~CEquipTeamScreen() override;
  void OnAdded(bool created) override;
  void Update(float seconds) override;
  const char* GetName() const override { return "CEquipTeamScreen"; }

  // The slot under a point of the inventory area, or -1 when the point
  // falls outside the twelve slots.
  static int SlotAt(int x, int y);
  static void SlotPosition(int slot, int& x, int& y);

  void ShowFighter();
  void StoreWorkingCopy();
  void BuildGrid(int requested);
  void WearOrTakeOff(int buttonId);
  void MoveSlot(int from, int to);
  void ShowSelectedTexts();
  void OpenPopup(int buttonId);
  void HidePopup();
  // Stored and, with the save-team flag, saved.
  void StoreAndSave();
  FighterRecord& Working() { return pFigure->record; }

  CSarvokTeamSettings* pTeam = nullptr;
  int32_t iFighter = -1;
  int32_t iCreatedWith = 0;
  std::unique_ptr<CUISpriteSet> pIcons;
  CUIButtonGroup* pGroup = nullptr;
  int32_t iLastHovered = -1;
  int32_t iTooltipCleared = -1;
  int32_t iSelected = -2;
  int32_t aLastSelected[kRosterRows];
  int32_t iShownSelected = -2;
  int32_t iShownFighter = -2;
  uint8_t bDragging = 0;
  CUIListBox* pRoster = nullptr;
  CUITextField* pName = nullptr;
  CUITextField* pItemName = nullptr;
  CUITextField* pHeading = nullptr;
  CUITextField* pFigures = nullptr;
  CUISprite* pPopup = nullptr;
};

// The icon of an equipping screen's slot under the mouse while the left
// button is held; on release it is dropped on another slot, on the figure
// or anywhere else (which puts it back).
class CDragAndDropLayer : public CUIActionLayer {
public:
  CDragAndDropLayer(CEquipTeamScreen* owner, int buttonId);
  void OnAdded(bool created) override;
  void Update(float seconds) override;
  const char* GetName() const override { return "CDragAndDropLayer"; }

  CEquipTeamScreen* pOwner = nullptr;
  int32_t iButton = -1;
  int32_t iGrabX = 0, iGrabY = 0;
  int32_t iStartX = 0, iStartY = 0;
  int32_t iSourceSlot = -1;
};
