#pragma once
// The end of a season, won or lost, with the lifetime statistics of the
// player's team; a click returns to the saved seasons.
#include <cstdint>
#include <memory>

#include "ui/toolkit/layer/UIActionLayer.h"

class CWinScreen : public CUIActionLayer {
public:
  static constexpr const char* kLayoutFile = "data/ui/winscreen/winscreen.bin";
  static constexpr const char* kFlagFile = "data/ui/createnewteam/createteam.bin";

  explicit CWinScreen(bool won);
  ~CWinScreen() override;
  void OnAdded(bool created) override;
  void Update(float seconds) override;
  bool BlocksInputBelow() override { return true; }
  const char* GetName() const override { return "CWinScreen"; }

  std::unique_ptr<CUISpriteSet> pFlagSet;
  uint8_t bWon = 0;
};
