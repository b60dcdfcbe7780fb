/*
 * Builds a short row of textured glyphs for a number or a label, then moves, fades and draws it.
 * Set fills the glyph array and its count, Update ages the text and rewrites the glyphs' alpha,
 * and Draw places the glyphs along the text's right and up vectors. Position, vectors, lengths and
 * lifetime come from the owner, which must fill them in before the first Draw.
 */
#include "game/fighters/combat/FloatingText.h"

#include <climits>
#include <cmath>

#include "scene/render/RenderManager.h"

namespace {

constexpr float kCell = 0.199219f;  // 51/256 of the texture
constexpr int kPlus = 10;
constexpr int kMinus = 11;

// Cells count from the top left, five to a row, while v grows upward. Cell 11 is column 1, row 2:
// u runs from about 0.199 to 0.398 and v from about 0.402 to 0.602.
void SetCellGlyph(FloatingGlyph& g, int cell) {
  int column = cell % 5, row = cell / 5;
  g.fULeft = column * kCell;
  g.fURight = (column + 1) * kCell;
  g.fVBottom = 1.0f - (row + 1) * kCell;
  g.fVTop = 1.0f - row * kCell;
}

}  // namespace

int DamageDisplayValue(float damage) {
  // Halves round up before the sign is turned: 12.5 becomes 13 and is shown as -13.
  double rounded = std::floor(static_cast<double>(damage) + 0.5);
  // The negated comparison also catches NaN, which would fail a plain >= test and reach the cast.
  if (!(rounded < static_cast<double>(INT_MAX))) return -INT_MAX;
  if (rounded <= -static_cast<double>(INT_MAX)) return INT_MAX;
  return -static_cast<int>(rounded);
}

void FloatingText::Set(FloatingTextKind kind, int value, uint32_t colour) {
  if (kind == FloatingTextKind::Number) {
    uint32_t c = colour ? colour : (value < 0 ? kFloatingTextRed : kFloatingTextGreen);
    // Digits of |value|, most significant first; unsigned so INT_MIN has one.
    unsigned magnitude = value < 0 ? 0u - static_cast<unsigned>(value) : static_cast<unsigned>(value);
    int digits[12];
    int n = 0;
    // The body runs once even for zero, so 0 still gets a digit. Digits come out least significant
    // first and are read back in reverse below.
    do {
      digits[n++] = static_cast<int>(magnitude % 10u);
      magnitude /= 10u;
    } while (magnitude != 0u && n < 12);
    int cells[kMaxGlyphs];
    int count = 0;
    if (value != 0) cells[count++] = value < 0 ? kMinus : kPlus;
    while (n > 0 && count < kMaxGlyphs) cells[count++] = digits[--n];
    iGlyphCount = count;
    for (int i = 0; i < count; ++i) {
      FloatingGlyph& g = glyphs[i];
      SetCellGlyph(g, cells[i]);
      // Centres the row with a spacing of 0.7: the three glyphs of -12 get offsets -1.05, -0.35
      // and 0.35.
      g.fXOffset = (static_cast<float>(i) - static_cast<float>(count) * 0.5f) * 0.7f;
      g.fYOffset = -0.5f;
      g.fHeight = 1.0f;
      g.fWidth = 1.0f;
      g.uColour = c;
    }
    return;
  }
  FloatingGlyph g;
  switch (kind) {
    case FloatingTextKind::Miss:
      g.fULeft = 0.0f, g.fURight = 0.5f, g.fVBottom = 0.2f, g.fVTop = 0.4f, g.fWidth = 2.5f;
      break;
    case FloatingTextKind::Dodge:
      g.fULeft = 0.0f, g.fURight = 1.0f, g.fVBottom = 0.0f, g.fVTop = 0.2f, g.fWidth = 5.0f;
      break;
    case FloatingTextKind::ShieldBlock:
      g.fULeft = 0.5f, g.fURight = 1.0f, g.fVBottom = 0.2f, g.fVTop = 0.4f, g.fWidth = 2.5f;
      break;
    default:
      // Kinds without a picture leave the previous glyphs and their count as they were.
      return;
  }
  g.fHeight = 1.0f;
  g.fXOffset = -0.5f;
  g.fYOffset = -0.5f;
  g.uColour = colour ? colour : kFloatingTextRed;
  glyphs[0] = g;
  iGlyphCount = 1;
}

bool FloatingText::Update(float dt) {
  // Tested before ageing, so the step that crosses the lifetime still returns true, with alpha 0,
  // and the next call returns false.
  if (fAge > fLifetime) return false;
  fAge += dt;
  vPosition += vVelocity * dt;
  // The factor 1.25 holds full opacity for the first fifth of the lifetime. With 2 seconds, the
  // fade starts at 0.4 and reaches zero at 2.0.
  float a = (1.0f - fAge / fLifetime) * 1.25f;
  a = a < 0.0f ? 0.0f : (a > 1.0f ? 1.0f : a);
  uint32_t alpha = static_cast<uint32_t>(a * 255.0f);
  for (int i = 0; i < iGlyphCount; ++i) glyphs[i].uColour = (glyphs[i].uColour & 0x00FFFFFFu) | (alpha << 24);
  return true;
}

void FloatingText::Draw(CRenderManager* renderManager, CTexture* texture) {
  if (!renderManager) return;
  const TVector3& camera = renderManager->GetCamera().view.origin;
  // The right vector is rebuilt only after the camera has moved more than about 0.14 units since
  // the last rebuild. If the cross product can't be normalized, the old vector stays.
  if ((camera - vLastCamera).LengthSquared() > 0.02f) {
    TVector3 right = Cross(vPosition - camera, vUp);
    if (right.Normalize()) vRight = right * fRightLength;
    vLastCamera = camera;
  }
  for (int i = 0; i < iGlyphCount; ++i) {
    const FloatingGlyph& g = glyphs[i];
    TVector3 centre = vPosition + vRight * g.fXOffset + vUp * g.fYOffset;
    // The right edge takes u right and the top edge v top: the sheet's v
    // runs up its picture, so the glyph stands as it was drawn.
    renderManager->DrawBillboard(centre, vRight * g.fWidth, vUp * g.fHeight, texture, g.fURight, g.fVBottom, g.fULeft,
                                 g.fVTop, TColor(g.uColour));
  }
}
