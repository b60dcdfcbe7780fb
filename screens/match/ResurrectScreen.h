#pragma once
// After a match in which fighters of the player fell to killing blows:
// lists them and buys them back for half their resale value. Done removes
// the rest for good, leaves the match world and leads to the map or the
// final screen.
#include <cstdint>
#include <vector>

#include "screens/match/MatchOutcome.h"
#include "ui/toolkit/layer/UIActionLayer.h"

class CUIListBox;
class CUITextField;
struct FighterRecord;

class CResurrectScreen : public CUIActionLayer {
public:
  static constexpr const char* kLayoutFile = "data/ui/RESURRECTION_SCREEN/ResurrectScreen.bin";
  enum : int { kResurrect = 1, kDone = 2 };

  explicit CResurrectScreen(const MatchOutcome& outcome);
  ~CResurrectScreen() override;
  void OnAdded(bool created) override;
  void Update(float seconds) override;
  bool BlocksInputBelow() override { return true; }
  const char* GetName() const override { return "CResurrectScreen"; }

  // Half the resale value: what a victim costs, before truncation.
  static float Cost(const FighterRecord& fighter);
  void ShowCash();
  void ShowCost();
  void RefillList();
  void Resurrect();

  MatchOutcome outcome;
  // Members of the player's team, in list-box row order.
  std::vector<int> vVictims;
  CUIListBox* pList = nullptr;
  CUITextField* pCost = nullptr;
  CUITextField* pCash = nullptr;

private:
  FighterRecord* VictimFighter(int row) const;
};
