#pragma once
// The program's first screens: the publisher's opening (skipped by a click)
// and then the maker's logo (skipped by a click or any key), which opens
// the main menu.
#include <cstdint>
#include <memory>

#include "ui/toolkit/layer/UIActionLayer.h"

class CSpriteAnimPlayer;
class CUISprite;

class CSplashScreen : public CUIActionLayer {
public:
  static constexpr const char* kLayoutFile = "data/ui/splash/open.bin";
  static constexpr const char* kSkipFile = "data/ui/splash/nilbutton.bin";
  static constexpr int kSkipId = 1;

  CSplashScreen();
  ~CSplashScreen() override;
  void OnAdded(bool created) override;
  void Update(float seconds) override;
  const char* GetName() const override { return "CSplashScreen"; }

  CSpriteAnimPlayer* pOpening = nullptr;
  // Holds the invisible full-screen skip button.
  std::unique_ptr<CUISpriteSet> pSkipSet;
};

class CSplashScreenLogic : public CUIActionLayer {
public:
  static constexpr const char* kLayoutFile = "data/ui/global/splash.bin";
  static constexpr int kSkipId = 100;
  static constexpr float kSoundDelay = 2.3f;

  void OnAdded(bool created) override;
  void Update(float seconds) override;
  void HandleInput(const InputEvent& event) override;
  const char* GetName() const override { return "CSplashScreenLogic"; }

  CUISprite* aLogos[1] = {};
  int32_t iLogo = 0;
  float fTimer = 0.0f;
  uint32_t uStartTime = 0;
  uint8_t bSoundPlayed = 0;
  // Input reaches the logo only from its second step on: the click or key
  // that ended the opening must not end the logo as well.
  uint8_t bListening = 0;
  uint8_t bKeyPressed = 0;
};
