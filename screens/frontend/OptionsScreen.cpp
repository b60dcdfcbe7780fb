/*
 * Edits the current settings through aIndex, which holds for each setting the position of its
 * shown word. OnAdded fills the indexes from the settings with ReadSetting, the arrows step them,
 * and ApplySettings turns them back into widths, levels, bits and volumes. Update applies all
 * indexes on each pass while the screen lives, so a value changed elsewhere must be read into its
 * index first or it is overwritten. Accept applies, saves and goes back to the main menu.
 */
#include "screens/frontend/OptionsScreen.h"

#include <cstdio>

#include "audio/SoundMan.h"
#include "core/settings/Settings.h"
#include "screens/common/ScreenKit.h"
#include "screens/frontend/MainScreen.h"
#include "ui/toolkit/element/UIManager.h"
#include "ui/toolkit/sprite/UISpriteSet.h"
#include "ui/toolkit/text/SarvokFonts.h"
#include "ui/toolkit/text/TrueTypeFont.h"
#include "ui/toolkit/text/UITextField.h"
#include "world/GameWorld.h"

namespace {

struct SettingLayout {
  const char* szArrowName;  // "Button_<name>_Left" and "_Right"
  int iLeft, iTop, iRight, iBottom;
};

// The rows must keep the order of the Setting enum, because OnAdded uses the same number for the
// row, the field id and the entry in aFields.
const SettingLayout kLayout[COptionsScreen::kCount] = {
    {"Shadow", 42, 103, 196, 123},   {"Resolution", 42, 211, 196, 231}, {"Scenery", 42, 320, 196, 340},
    {"Texture", 243, 103, 397, 123}, {"Color", 243, 211, 397, 231},     {"Lighting", 243, 320, 397, 340},
    {"Sound", 445, 103, 599, 123},   {"Music", 445, 211, 599, 231},     {"Mouse", 445, 320, 599, 340},
};

const char* const kDetail[3] = {"Low / Fast", "Medium", "High / Slow"};
const char* const kResolutions[3] = {"640x480", "800x600", "1024x768"};
const char* const kMemory[3] = {"Low Memory", "Medium Memory", "High Memory"};
const char* const kDepth[2] = {"16bpp", "32bpp"};
const char* const kLightingWords[2] = {"Light Maps", "Vertex Lighting"};
const char* const kPercent[6] = {"Off", "20%", "40%", "60%", "80%", "100%"};
// A set bit means index 0, "Light Maps"; a clear bit means index 1, "Vertex Lighting".
constexpr uint32_t kLightMapBit = 0x1;

int Clamp(int v, int lo, int hi) { return v < lo ? lo : v > hi ? hi : v; }
// ApplySettings stores index * 0.2, and the factor 6 puts that back clear of whole numbers, so
// rounding cannot lose a step: 0.6 gives 3.6 and index 3. Full volume gives 6, which the clamp
// brings to 5.
int Percent(float v) { return Clamp(static_cast<int>(v * 6.0f), 0, 5); }
int Detail(float v) { return Clamp(static_cast<int>(v * 2.0f), 0, 2); }

}  // namespace

// A NaN fails both comparisons and comes out as hi.
float ClampFloat(float value, float lo, float hi) { return value < lo ? lo : (value < hi ? value : hi); }

int COptionsScreen::WordCount(int setting) {
  switch (setting) {
    case kColour:
    case kLighting: return 2;
    case kSound:
    case kMusic:
    case kMouse: return 6;
    default: return 3;
  }
}

const char* COptionsScreen::Word(int setting, int index) {
  if (index < 0 || index >= WordCount(setting)) return "";
  switch (setting) {
    case kShadow:
    case kScenery: return kDetail[index];
    case kResolution: return kResolutions[index];
    case kTexture: return kMemory[index];
    case kColour: return kDepth[index];
    case kLighting: return kLightingWords[index];
    default: return kPercent[index];
  }
}

// Values between the steps fall to a nearby index. A shadow level of 0.4 is Medium by the
// thresholds here, while the same scenery level gives 0.8 in Detail and so Low. A width other than
// 800 or 1024 reads as index 0, and a depth other than 16 as 32bpp.
int COptionsScreen::ReadIndex(const CSettings& s, int setting) {
  const DisplaySettings& d = s.display;
  switch (setting) {
    case kShadow: {
      const float v = d.fDetail[kShadowLevel];
      return v < 0.33f ? 0 : v < 0.66f ? 1 : 2;
    }
    case kResolution: return d.uWidth == 800 ? 1 : d.uWidth == 1024 ? 2 : 0;
    case kScenery: return Detail(d.fDetail[kSceneryLevel]);
    case kTexture: return Detail(d.fDetail[kTextureLevel]);
    case kColour: return d.uBitsPerPixel != 16 ? 1 : 0;
    case kLighting: return (d.uFeatureBits & kLightMapBit) ? 0 : 1;
    case kSound: return Percent(s.control.fVolume[0]);
    case kMusic: return Percent(s.control.fVolume[1]);
    case kMouse: return Percent(s.control.fMouseSensitivity);
    default: return 0;
  }
}

void COptionsScreen::ReadSetting(int setting) {
  CSettings* s = GetCurrentSettings();
  aIndex[setting] = s ? ReadIndex(*s, setting) : 0;
  ScreenKit::SetLabel(aFields[setting], Word(setting, aIndex[setting]));
}

// Writing back snaps a value to its step: a volume of 0.5 is read as index 3 and stored as 0.6.
void COptionsScreen::ApplySettings() {
  CSettings* s = GetCurrentSettings();
  if (!s) return;
  DisplaySettings& d = s->display;
  static const uint32_t kWidth[3] = {640, 800, 1024}, kHeight[3] = {480, 600, 768};
  static const float kLevel[3] = {0.0f, 0.5f, 1.0f};
  const int res = Clamp(aIndex[kResolution], 0, 2);
  d.uWidth = kWidth[res];
  d.uHeight = kHeight[res];
  const float scenery = ClampFloat(kLevel[Clamp(aIndex[kScenery], 0, 2)], 0.0f, 1.0f);
  d.fDetail[kShadowLevel] = scenery;
  d.fDetail[kSceneryLevel] = scenery;
  d.fDetail[kTextureLevel] = kLevel[Clamp(aIndex[kTexture], 0, 2)];
  d.uBitsPerPixel = aIndex[kColour] == 1 ? 32 : 16;
  if (aIndex[kLighting] == 1)
    d.uFeatureBits &= ~kLightMapBit;
  else
    d.uFeatureBits |= kLightMapBit;
  // Has to come after the scenery lines, which write this same level; placed before them, the
  // shadow choice would be lost.
  d.fDetail[kShadowLevel] = kLevel[Clamp(aIndex[kShadow], 0, 2)];
  s->control.fVolume[0] = static_cast<float>(aIndex[kSound]) * 0.2f;
  s->control.fVolume[1] = static_cast<float>(aIndex[kMusic]) * 0.2f;
  s->control.fMouseSensitivity = static_cast<float>(aIndex[kMouse]) * 0.2f;
  if (CSoundMan* sm = GetGameWorld() ? GetGameWorld()->GetSoundManager() : nullptr) sm->SetCategoryVolumes(*s);
}

void COptionsScreen::OnAdded(bool) {
  using namespace ScreenKit;
  pSpriteSet->Load(kLayoutFile);
  const int special = SpecialDownclick();
  CUIManager* m = pManager.get();
  CUISpriteSet* set = pSpriteSet.get();
  AddSprite(m, set, "Background", 0);
  AddButton(m, set, "Button_Accept", kAccept, 'A', Downclick(), AltRollover());
  AddButton(m, set, "Button_AutoConfigure", kAutoConfigure, -1, AltDownclick(), AltRollover());
  CSarvokFonts* fonts = Fonts();
  char name[64];
  // Each setting takes three ids in a row, field, left arrow and right arrow: Colour is setting 4,
  // so 15, 16 and 17. Labels must all exist before the second loop writes words into them.
  for (int i = 0; i < kCount; ++i) {
    const SettingLayout& l = kLayout[i];
    std::snprintf(name, sizeof(name), "Button_%s_Left", l.szArrowName);
    AddButton(m, set, name, FieldId(i) + 1, -1, special, 0);
    std::snprintf(name, sizeof(name), "Button_%s_Right", l.szArrowName);
    AddButton(m, set, name, FieldId(i) + 2, -1, special, 0);
    aFields[i] = AddLabel(m, fonts ? fonts->pBold14 : nullptr, l.iLeft, l.iTop, l.iRight, l.iBottom, 1, 1, nullptr,
                          FieldId(i));
  }
  for (int i = 0; i < kCount; ++i) ReadSetting(i);
}

void COptionsScreen::Update(float seconds) {
  CUIActionLayer::Update(seconds);
  if (IsDead()) return;
  const int id = pManager->GetActivatedId();
  if (id == kAccept) {
    pManager->SetStateById(kAccept, UIElementState::Off);
    ApplySettings();
    // A save that fails is told over the main menu; the settings still
    // hold for this run.
    ScreenKit::SaveSettings();
    ScreenKit::Replace(this, new CMainScreen, false);
    return;
  }
  if (id == kAutoConfigure) {
    pManager->SetStateById(kAutoConfigure, UIElementState::Off);
    if (CSettings* s = GetCurrentSettings()) s->PerformanceTest();
    // Takes the display values back into the indexes after the test; otherwise the ApplySettings
    // below would put the old choices over them. Sound, music and mouse keep their indexes.
    for (int i = kShadow; i <= kLighting; ++i) ReadSetting(i);
  } else if (id >= FieldId(0) && id < FieldId(kCount)) {
    // Undoes FieldId: id 17 gives 14, so setting 4 (Colour) and remainder 2, the right arrow.
    const int setting = (id - FieldId(0)) / 3;
    const int arrow = (id - FieldId(0)) % 3;  // 1 left, 2 right; 0 is the field itself
    if (arrow != 0) {
      const int n = WordCount(setting);
      // Stepping left adds n - 1 so the index wraps without going negative: with three words, 0
      // goes to 2.
      aIndex[setting] = (aIndex[setting] + (arrow == 1 ? n - 1 : 1)) % n;
      ScreenKit::SetLabel(aFields[setting], Word(setting, aIndex[setting]));
      pManager->SetStateById(id, setting == kMouse ? UIElementState::OffHovered : UIElementState::Off);
    }
  }
  ApplySettings();
}
