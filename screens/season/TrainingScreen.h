#pragma once
// Training: one fighter of the player's team at a time, his base and
// current values of the four stats and six weapon skills with the price of
// the next step of each; a step costs one skill point and its price in
// gold, up to a fixed distance above the base value.
#include <cstdint>

#include "screens/season/FigureScreen.h"

class CUIListBox;
class CUISprite;
class CUITextField;
class CSarvokTeamSettings;

class CDistributeSkillPoints : public CFigureScreen {
public:
  static constexpr const char* kLayoutFile = "data/ui/distskillpts/distskillpts.bin";
  static constexpr int kRows = 10;
  enum : int { kDone = 2, kFirstTrain = 6, kFirstHover = 18, kPopupText = 16 };

  void OnAdded(bool created) override;
  void Update(float seconds) override;
  const char* GetName() const override { return "CDistributeSkillPoints"; }

  // Row 0-3 the stats, 4-9 weapon skills 0-5.
  static uint8_t& CurrentValue(FighterRecord& f, int row);
  static uint8_t BaseValue(const FighterRecord& f, int row);
  static const char* HoverText(int id);
  // Where the popup of size (w, h) opens for the mouse at (mx, my) in a
  // client of (width, height).
  static void PlacePopup(int mx, int my, int w, int h, int width, int height, int& x, int& y);

  void SelectFighter(int row);
  void ShowTrainButtons();
  void FillInfo();
  void Train(int row);
  void UpdatePopup();

  CSarvokTeamSettings* pTeam = nullptr;
  int32_t iSelectedRow = 0;
  FighterRecord* pRecord = nullptr;
  int32_t aPrice[kRows] = {};
  CUITextField* aBaseField[kRows] = {};
  CUITextField* aCurrentField[kRows] = {};
  CUITextField* aPriceField[kRows] = {};
  CUITextField* pCash = nullptr;
  CUIListBox* pRoster = nullptr;
  CUIListBox* pInfo = nullptr;
  CUITextField* pName = nullptr;
  CUISprite* pPopup = nullptr;
  CUITextField* pPopupText = nullptr;
  int32_t iPopupFor = -1;
  float fCheatCooldown = 0.0f;
};
