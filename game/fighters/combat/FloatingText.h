#pragma once
// A number or a label rising over a struck fighter and fading out: the
// damage of a strike, a miss, a dodge or a shield block, and the damage
// over time that combat effects did. Glyphs come from one texture grid.
#include <cstdint>

#include "core/math/Vector.h"

class CRenderManager;
class CTexture;

enum class FloatingTextKind { Number = 0, Miss = 1, Dodge = 2, ShieldBlock = 3, None = -1 };

inline constexpr uint32_t kFloatingTextRed = 0xFFD02424u;
inline constexpr uint32_t kFloatingTextGreen = 0xFF2CBC19u;
inline constexpr const char* kFloatingTextTexture = "data/textures/SelectionRect/hit_info_tex.tga";

struct FloatingGlyph {
  float fURight = 0.0f, fVBottom = 0.0f, fULeft = 0.0f, fVTop = 0.0f;
  float fHeight = 1.0f, fWidth = 1.0f;
  float fXOffset = 0.0f, fYOffset = 0.0f;
  uint32_t uColour = kFloatingTextRed;
};

// The number shown for an amount of damage: minus the amount rounded to
// the nearest whole, held inside the int range (a killing move's damage is
// the largest float).
int DamageDisplayValue(float damage);

class FloatingText {
public:
  static constexpr int kMaxGlyphs = 15;

  // colour 0 picks red for negative numbers and labels, green otherwise.
  void Set(FloatingTextKind kind, int value, uint32_t colour);
  // False once the lifetime has passed (the owner then deletes the text).
  bool Update(float dt);
  void Draw(CRenderManager* renderManager, CTexture* texture);

  TVector3 vPosition{0, 0, 0};
  TVector3 vVelocity{0, 0, 0};
  TVector3 vUp{0, 0, 0};
  TVector3 vRight{0, 0, 0};
  float fUpLength = 0.0f;
  float fRightLength = 0.0f;
  float fLifetime = 2.0f;
  float fAge = 0.0f;
  int iGlyphCount = 0;
  FloatingGlyph glyphs[kMaxGlyphs];
  TVector3 vLastCamera{0, 0, 0};
};
