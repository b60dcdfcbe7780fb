#pragma once
// Nine settings, each a value between a left and a right arrow. Every
// change goes into the settings at once; Accept writes settings.dat and
// returns to the main menu. Display values take effect at the next display
// switch, volumes at once.
#include <cstdint>

#include "ui/toolkit/layer/UIActionLayer.h"

class CSettings;
class CUITextField;

class COptionsScreen : public CUIActionLayer {
public:
  static constexpr const char* kLayoutFile = "data/ui/options/options.bin";
  enum Setting : int { kShadow, kResolution, kScenery, kTexture, kColour, kLighting, kSound, kMusic, kMouse, kCount };
  enum : int { kAccept = 1, kAutoConfigure = 2 };
  // Which detail level of the display block each detail setting is.
  static constexpr int kSceneryLevel = 0;
  static constexpr int kShadowLevel = 2;
  static constexpr int kTextureLevel = 5;

  void OnAdded(bool created) override;
  void Update(float seconds) override;
  const char* GetName() const override { return "COptionsScreen"; }

  // Indexes into the settings.
  void ApplySettings();
  // Settings into one index and its shown word.
  void ReadSetting(int setting);
  static int ReadIndex(const CSettings& settings, int setting);
  static int WordCount(int setting);
  static const char* Word(int setting, int index);
  // The field id of a setting; its arrows are the next two ids.
  static int FieldId(int setting) { return 3 + 3 * setting; }

  CUITextField* aFields[kCount] = {};
  int32_t aIndex[kCount] = {};
};

float ClampFloat(float value, float lo, float hi);
