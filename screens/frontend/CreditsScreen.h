#pragma once
// One tall credits picture scrolling up through the window of the
// background, for ever, faster while the left button is held.
#include <cstdint>

#include "ui/toolkit/layer/UIActionLayer.h"

class CSpriteAnimPlayer;

class CCreditsScreen : public CUIActionLayer {
public:
  static constexpr const char* kLayoutFile = "data/ui/credits/credits.bin";
  static constexpr int kDone = 1;
  static constexpr uint32_t kScrollDelayMs = 1500;
  static constexpr float kSlowSpeed = -0.0333f;  // pixels per millisecond
  static constexpr float kFastSpeed = -0.1665f;
  static constexpr float kStartY = 100.0f;
  static constexpr float kRestartY = 411.0f;

  void OnAdded(bool created) override;
  void Update(float seconds) override;
  const char* GetName() const override { return "CCreditsScreen"; }

  CSpriteAnimPlayer* pText = nullptr;
  uint32_t uStartTime = 0;

private:
  float TextX() const;
};
