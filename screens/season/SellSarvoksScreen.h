#pragma once
// Selling fighters back for their resale value: the fighters by name, the
// selected one as a figure with his price and inventory; Sell asks in a
// yes/no dialog, and a confirmed sale removes him, pays and saves at once.
#include <cstdint>

#include "screens/season/FigureScreen.h"

class CUIListBox;
class CUISpriteSet;
class CUITextField;
class CSarvokTeamSettings;

class CSellSarvoksScreen : public CFigureScreen {
public:
  static constexpr const char* kLayoutFile = "data/ui/Sell_Sarvoks/SellSarvoks.bin";
  static constexpr const char* kDescription = "This is the description of the sarvok.";
  enum : int { kDone = 1, kSell = 2, kRoster = 3, kIcon = 1000 };

  ~CSellSarvoksScreen() override;
  void OnAdded(bool created) override;
  void Update(float seconds) override;
  void Render(CRenderManager* renderManager, void** frameLockSlot) override;
  const char* GetName() const override { return "CSellSarvoksScreen"; }

  void RefreshTexts();
  void SellSelected();

  CSarvokTeamSettings* pTeam = nullptr;
  int32_t iSelected = -1;
  FighterRecord* pSelected = nullptr;
  uint8_t bAnswer = 0;
  std::unique_ptr<CUISpriteSet> pIcons;
  CUIListBox* pRoster = nullptr;
  CUITextField* pCash = nullptr;
  CUITextField* pPrice = nullptr;
  CUITextField* pName = nullptr;

protected:
  bool ShowsFigure() const override { return iSelected >= 0; }
};
