#pragma once
// The front end's hub: Instant Action (the saved seasons), Options,
// Credits, Rules, and Exit, which ends the program.
#include "ui/toolkit/layer/UIActionLayer.h"

class CMainScreen : public CUIActionLayer {
public:
  static constexpr const char* kLayoutFile = "data/ui/main/main.bin";
  enum : int { kExit = 2, kInstantAction = 4, kOptions = 7, kCredits = 9, kRules = 20 };

  void OnAdded(bool created) override;
  void Update(float seconds) override;
  const char* GetName() const override { return "CMainScreen"; }
};
