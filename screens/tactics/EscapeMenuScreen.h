#pragma once
// The small menu over a running match: Exit (leave the match and quit),
// Abort (give up the match) and Resume. Exit and Abort ask first in a
// yes/no dialog. While one exists the HUD ignores all input.
#include <cstdint>

#include "ui/toolkit/layer/UIActionLayer.h"

class CUISprite;

class CEscapeMenuScreen : public CUIActionLayer {
public:
  static constexpr const char* kLayoutFile = "data/ui/Escape/Escape.bin";
  enum : int32_t { kExit = 2, kAbort = 4, kResume = 5 };
  static constexpr int kEscapeAction = 1;

  CEscapeMenuScreen();
  ~CEscapeMenuScreen() override;
  static bool IsOpen();

  void OnAdded(bool created) override;
  void Update(float seconds) override;
  void HandleInput(const InputEvent& event) override;
  const char* GetName() const override { return "CEscapeMenuScreen"; }

  void LeaveMatch();
  void Resume();

  CUISprite* pBackground = nullptr;
  int32_t aCursorFlags[3] = {1, 1, 1};
  uint8_t bUpdatedOnce = 0;
  uint8_t bExitConfirmed = 0;
  uint8_t bAbortConfirmed = 0;

private:
  void SetBackground(bool visible);
  // Whether a question of this menu's is open over it.
  bool IsAsking() const;
};
