#pragma once
// The hub of the season: buy, train, arm, equip and sell fighters, go back
// to the map, or continue to the team selection for the next challenge.
#include "ui/toolkit/layer/UIActionLayer.h"

class CUISprite;

class CHeadQuartersScreen : public CUIActionLayer {
public:
  static constexpr const char* kLayoutFile = "data/ui/headquarters/hq.bin";
  enum : int { kContinue = 1, kBack = 2, kBuy = 4, kTrain = 6, kArmory = 7, kEquip = 8, kSell = 9, kError = 10 };

  void OnAdded(bool created) override;
  void Update(float seconds) override;
  const char* GetName() const override { return "CHeadQuartersScreen"; }

  // The error sprite plays once from its first frame.
  void ShowError();
  // Ctrl held after Q and W were both pressed, with the game debug flag:
  // the season-won screen takes this one's place. True when taken.
  bool TakeDebugChord();

  CUISprite* pError = nullptr;
};
