#pragma once
// The tactics HUD's constant tables: the button rows and layout numbers of
// each of the three display widths the HUD is drawn for, the layout files,
// and the names of the weapon specials.
#include <cstdint>

struct HudButtonRow {
  const char* szSprite;
  int32_t iX;
  int32_t iY;
  int32_t iHotKey;  // virtual key, -1 none
  int32_t iId;
  const char* szTooltip;
};

struct HudPoint {
  int32_t iX, iY;
};

struct HudLayout {
  int32_t iWidth;
  HudButtonRow aRows[11];
  int32_t iStatusX, iStatusSpacing, iStatusBarOffset, iStatusTop, iStatusHealthY, iStatusSwingY, iStatusSkullY;
  int32_t iFirstSpecialY, iSecondSpecialY;
  HudPoint bigSwing, bigHealth, bigNumbers, bottomPicture, bigSkull, opponentHealth, opponentSwing, topPicture,
      opponentSkull;
  int32_t iGaugeMargin;
  const char* szMainLayout;
  const char* szSpecialLayout;
  const char* szPopUpLayout;
};

namespace HudIds {
enum : int32_t {
  kRotateLeft = 15, kRotateRight = 16, kZoomIn = 17, kZoomOut = 18, kPause = 20,
  kAttack = 200, kDefend = 201, kMove = 202, kSprint = 203, kKillBlow = 204, kPumpCrowd = 205,
  kFirstSpecial = 206, kSecondSpecial = 207, kFirstPortrait = 300,
};
}

constexpr int kSpecialAttackCount = 36;
constexpr int kSpecialSlotSize = 18;
extern const char* const SpecialAttackNames[kSpecialAttackCount];

// The table of a supported width (640, 800, 1024), null for any other.
const HudLayout* FindHudLayout(int width);
// The index of a special's name (case ignored), -1 when it is none of them.
int FindSpecialAttackIndex(const char* spriteName);
// The first case-insensitive occurrence of text in s, or null.
const char* FindTextNoCase(const char* s, const char* text);
