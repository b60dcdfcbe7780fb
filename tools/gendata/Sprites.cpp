#include "tools/gendata/Sprites.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "game/fighters/render/FighterTextures.h"
#include "scene/texture/ImageFiles.h"
#include "tools/gendata/Textures.h"

namespace gendata {

namespace {


float Smooth(float edge0, float edge1, float x) {
  float t = std::clamp((x - edge0) / (edge1 - edge0), 0.0f, 1.0f);
  return t * t * (3 - 2 * t);
}

// Noise over the sprite's unit square, fine and coarse octaves.
float Cloud(float u, float v, uint32_t seed) {
  return 0.6f * TileNoise(u * 6, v * 6, 6, seed) + 0.4f * TileNoise(u * 18, v * 18, 18, seed + 7);
}

struct Texel {
  float r, g, b, a;  // 0..1 colour, scaled by the recipe's colour
};

// A 5 x 7 pixel font for the characters the sheets carry.
struct FontGlyph {
  char c;
  uint8_t rows[7];  // bit 4 the left column
};
constexpr FontGlyph kFont[] = {
    {'0', {0x0e, 0x11, 0x13, 0x15, 0x19, 0x11, 0x0e}}, {'1', {0x04, 0x0c, 0x04, 0x04, 0x04, 0x04, 0x0e}},
    {'2', {0x0e, 0x11, 0x01, 0x02, 0x04, 0x08, 0x1f}}, {'3', {0x1f, 0x02, 0x04, 0x02, 0x01, 0x11, 0x0e}},
    {'4', {0x02, 0x06, 0x0a, 0x12, 0x1f, 0x02, 0x02}}, {'5', {0x1f, 0x10, 0x1e, 0x01, 0x01, 0x11, 0x0e}},
    {'6', {0x06, 0x08, 0x10, 0x1e, 0x11, 0x11, 0x0e}}, {'7', {0x1f, 0x01, 0x02, 0x04, 0x08, 0x08, 0x08}},
    {'8', {0x0e, 0x11, 0x11, 0x0e, 0x11, 0x11, 0x0e}}, {'9', {0x0e, 0x11, 0x11, 0x0f, 0x01, 0x02, 0x0c}},
    {'+', {0x00, 0x04, 0x04, 0x1f, 0x04, 0x04, 0x00}}, {'-', {0x00, 0x00, 0x00, 0x1f, 0x00, 0x00, 0x00}},
    {'B', {0x1e, 0x11, 0x11, 0x1e, 0x11, 0x11, 0x1e}}, {'C', {0x0e, 0x11, 0x10, 0x10, 0x10, 0x11, 0x0e}},
    {'D', {0x1c, 0x12, 0x11, 0x11, 0x11, 0x12, 0x1c}}, {'E', {0x1f, 0x10, 0x10, 0x1e, 0x10, 0x10, 0x1f}},
    {'G', {0x0e, 0x11, 0x10, 0x17, 0x11, 0x11, 0x0f}}, {'I', {0x0e, 0x04, 0x04, 0x04, 0x04, 0x04, 0x0e}},
    {'K', {0x11, 0x12, 0x14, 0x18, 0x14, 0x12, 0x11}}, {'L', {0x10, 0x10, 0x10, 0x10, 0x10, 0x10, 0x1f}},
    {'M', {0x11, 0x1b, 0x15, 0x15, 0x11, 0x11, 0x11}}, {'O', {0x0e, 0x11, 0x11, 0x11, 0x11, 0x11, 0x0e}},
    {'S', {0x0f, 0x10, 0x10, 0x0e, 0x01, 0x01, 0x1e}},
};

// Whether (x, y), 0..1 across the glyph's box (y down), is inked.
bool FontPixel(char c, float x, float y) {
  const float margin = 0.15f;
  x = (x - margin) / (1 - 2 * margin);
  y = (y - margin) / (1 - 2 * margin);
  if (x < 0 || x >= 1 || y < 0 || y >= 1) return false;
  for (const FontGlyph& g : kFont)
    if (g.c == c) return (g.rows[int(y * 7)] >> (4 - int(x * 5))) & 1u;
  return false;
}

// Text across the box x0..x1, y0..y1 of the picture (y down), one equal
// cell a character.
bool TextPixel(const char* text, float x0, float y0, float x1, float y1, float x, float y) {
  if (x < x0 || x >= x1 || y < y0 || y >= y1) return false;
  const int n = int(std::strlen(text));
  const float f = (x - x0) / (x1 - x0) * float(n);
  const int i = std::min(int(f), n - 1);
  return FontPixel(text[i], f - float(i), (y - y0) / (y1 - y0));
}

// The floating-text sheet, in texture coordinates (v up the picture):
// twelve cells of 51/256 in rows of five from the top (the digits, then
// plus and minus), "MISS" and "BLOCK" side by side in v 0.2..0.4, "DODGE"
// across v 0..0.2.
bool HitTextAlpha(float u, float v) {
  const float cell = 51.0f / 256.0f;
  const float y = 1 - v;
  static const char kCells[] = "0123456789+-";
  for (int n = 0; n < 12; ++n) {
    const float x0 = float(n % 5) * cell, y0 = float(n / 5) * cell;
    if (u >= x0 && u < x0 + cell && y >= y0 && y < y0 + cell)
      return FontPixel(kCells[n], (u - x0) / cell, (y - y0) / cell);
  }
  return TextPixel("MISS", 0.0f, 0.6f, 0.5f, 0.8f, u, y) || TextPixel("BLOCK", 0.5f, 0.6f, 1.0f, 0.8f, u, y) ||
         TextPixel("DODGE", 0.0f, 0.8f, 1.0f, 1.0f, u, y);
}

// The health bar sheet, in texture coordinates (v up the picture), in the
// bands the bar draws from: the frame, a dark outline whose inside is clear,
// and the two fills, the player's team's blue and the others' red, each
// inside the frame's outline so that the outline shows round a full bar.
// Nothing of one band is seen through another: the frame and its fill stand
// at one depth and may be drawn in either order.
Texel HealthBarTexel(float u, float v) {
  using FighterTextures::VBand;
  constexpr float kEdgeU = 0.03f, kEdgeV = 0.16f;  // the outline, of the band's width and height
  auto across = [](const VBand& b, float at) { return (at - b.fLow) / (b.fHigh - b.fLow); };
  auto inside = [](float x, float y) { return x >= kEdgeU && x < 1 - kEdgeU && y >= kEdgeV && y < 1 - kEdgeV; };
  const VBand& frame = FighterTextures::kHealthFrameBand;
  if (v >= frame.fLow && v < frame.fHigh)
    return inside(u, across(frame, v)) ? Texel{0, 0, 0, 0} : Texel{0.08f, 0.07f, 0.06f, 1};
  struct Fill {
    VBand band;
    Texel colour;
  };
  const Fill fills[] = {{FighterTextures::kHealthOwnFillBand, {0.25f, 0.4f, 1.0f, 1}},
                        {FighterTextures::kHealthOtherFillBand, {0.9f, 0.16f, 0.12f, 1}}};
  for (const Fill& f : fills) {
    if (v < f.band.fLow || v >= f.band.fHigh) continue;
    const float y = across(f.band, v);
    if (!inside(u, y)) return {0, 0, 0, 0};
    // Lighter along the top, as if lit from above.
    const float k = 0.75f + 0.25f * Smooth(kEdgeV, 1 - kEdgeV, y);
    return {f.colour.r * k, f.colour.g * k, f.colour.b * k, 1};
  }
  return {0, 0, 0, 0};
}

// The marker sheet, in texture coordinates: the spinning marker in u and v
// 0..0.5 (a ring with three teeth, so its turn shows), the plain one in
// u 0.5..1, and the hot-key digits 0 to 9 in two rows of five cells
// (50/256 by 1/8) from the top.
float MarkerSheetAlpha(float u, float v) {
  const float y = 1 - v;
  if (y < 0.25f) {
    const float w = 0.1953125f;
    const int c = int(u / w), r = int(y / 0.125f);
    if (c > 4) return 0.0f;
    return FontPixel(char('0' + r * 5 + c), u / w - float(c), y / 0.125f - float(r)) ? 1.0f : 0.0f;
  }
  if (v >= 0.5f) return 0.0f;
  const bool spinning = u < 0.5f;
  const float dx = (u - (spinning ? 0.25f : 0.75f)) * 4, dy = (v - 0.25f) * 4;
  const float r = std::sqrt(dx * dx + dy * dy);
  float a = 1 - Smooth(0.04f, 0.08f, std::fabs(r - 0.8f));
  if (spinning) {
    const float ang = std::atan2(dy, dx) * 3 / (2 * 3.14159265f);
    const bool tooth = ang - std::floor(ang) < 0.12f && r > 0.55f && r < 0.8f;
    if (tooth) a = 1;
  }
  return a;
}

Texel Shade(const SpriteRecipe& rc, float u, float v) {
  const float dx = u - 0.5f, dy = v - 0.5f;
  const float r = std::sqrt(dx * dx + dy * dy) * 2;  // 0 centre, 1 at the edge's middle
  const float ang = std::atan2(dy, dx);
  const float n = Cloud(u, v, rc.uSeed);
  switch (rc.kind) {
    case Sprite::kPuff: {
      // The outline wobbles with the noise; later frames spread thinner.
      float edge = 0.75f + 0.2f * (n - 0.5f) * 2 + 0.1f * rc.fPhase;
      float a = (1 - Smooth(edge * 0.4f, edge, r)) * (0.55f + 0.45f * n) * (1 - 0.5f * rc.fPhase);
      return {0.8f + 0.2f * n, 0.8f + 0.2f * n, 0.8f + 0.2f * n, a};
    }
    case Sprite::kFlame: {
      float edge = 0.6f + 0.35f * rc.fPhase + 0.25f * (n - 0.5f);
      float heat = std::clamp(1 - r / std::max(edge, 0.05f), 0.0f, 1.0f) * (1 - 0.6f * rc.fPhase);
      float a = (1 - Smooth(edge * 0.5f, edge, r)) * (0.6f + 0.4f * n);
      return {1.0f, 0.35f + 0.65f * heat, 0.05f + 0.9f * heat * heat, a};
    }
    case Sprite::kSpark: {
      float rays = std::pow(std::fabs(std::cos(ang * 2)), 24.0f) * (1 - Smooth(0.0f, 1.0f, r));
      float a = std::clamp((1 - Smooth(0.0f, 0.35f, r)) + rays, 0.0f, 1.0f);
      return {1, 1, 1, a};
    }
    case Sprite::kDrop: {
      float across = 1 - Smooth(0.0f, 0.12f, std::fabs(dx));
      float along = Smooth(0.0f, 0.5f, v) * (1 - Smooth(0.85f, 1.0f, v));
      return {0.85f, 0.9f, 1.0f, across * along};
    }
    case Sprite::kSplat: {
      // A lumpy blot: the radius varies round the centre, with a few drops.
      float lobes = 0.55f + 0.15f * std::sin(ang * 5 + float(rc.uSeed)) + 0.15f * (n - 0.5f) * 2;
      float blot = 1 - Smooth(lobes - 0.08f, lobes, r);
      float droplets = TileNoise(u * 10, v * 10, 10, rc.uSeed + 11) > 0.78f && r < 0.95f ? 1.0f : 0.0f;
      float k = 0.7f + 0.3f * n;
      return {k, k, k, std::max(blot, droplets)};
    }
    case Sprite::kShadow: {
      float a = 0.75f * (1 - Smooth(0.3f, 0.95f, r));
      return {0, 0, 0, a};
    }
    case Sprite::kGlow: {
      float a = std::pow(std::clamp(1 - r, 0.0f, 1.0f), 2.0f);
      return {1, 1, 1, a};
    }
    case Sprite::kRing: {
      float ring = (1 - Smooth(0.05f, 0.1f, std::fabs(r - 0.8f)));
      float dot = 1 - Smooth(0.12f, 0.18f, r);
      return {1, 1, 1, std::max(ring, dot)};
    }
    case Sprite::kCrosshair: {
      float ring = 1 - Smooth(0.04f, 0.08f, std::fabs(r - 0.6f));
      bool onAxis = std::fabs(dx) < 0.03f || std::fabs(dy) < 0.03f;
      float tick = onAxis && r > 0.35f && r < 0.95f ? 1.0f : 0.0f;
      return {1, 1, 1, std::max(ring, tick)};
    }
    case Sprite::kStreak: {
      float a = (1 - u) * (1 - Smooth(0.2f, 0.5f, std::fabs(dy))) * 0.5f;
      return {1, 1, 1, a};
    }
    // v runs down the picture here, up it in texture coordinates.
    case Sprite::kHitText:
      return {1, 1, 1, HitTextAlpha(u, 1 - v) ? 1.0f : 0.0f};
    case Sprite::kHealthBar:
      return HealthBarTexel(u, 1 - v);
    case Sprite::kMarkerSheet:
      return {1, 1, 1, MarkerSheetAlpha(u, 1 - v)};
    case Sprite::kChain: {
      // Two links a tile: an upright oval, then a narrow side-on bar.
      float lv = v * 2 - std::floor(v * 2);
      float ex = dx / 0.3f, ey = (lv - 0.5f) / 0.45f;
      float oval = std::sqrt(ex * ex + ey * ey);
      bool upright = int(v * 2) % 2 == 0;
      float a = upright ? 1 - Smooth(0.12f, 0.2f, std::fabs(oval - 0.8f)) : 1 - Smooth(0.05f, 0.09f, std::fabs(dx));
      float k = 0.6f + 0.4f * n;
      return {k, k, k, a};
    }
    case Sprite::kNoise:
      return {n, n, n, 1};
  }
  return {1, 1, 1, 1};
}

uint8_t Channel(float base, float scale) {
  return uint8_t(std::clamp(base * scale * 255.0f + 0.5f, 0.0f, 255.0f));
}

std::vector<TextureFile> MakeTable() {
  std::vector<TextureFile> t;
  auto add = [&](const std::string& path, Sprite kind, uint32_t size, uint32_t colour, uint32_t seed,
                 float phase = 0.0f) { t.push_back({path, {kind, size, colour, seed, phase}}); };
  // Animated particles: numbered frames, played in order.
  for (int f = 0; f < 8; ++f) {
    const std::string n = std::to_string(f);
    add("textures/particles/fireball" + n + ".tga", Sprite::kFlame, 64, 0xffffffff, 100 + f, float(f) / 7.0f);
    add("textures/particles/smoke" + n + ".tga", Sprite::kPuff, 64, 0xffffffff, 200 + f, float(f) / 7.0f);
  }
  for (int f = 0; f < 4; ++f) {
    const std::string n = std::to_string(f);
    add("textures/particles/blood" + n + ".tga", Sprite::kSplat, 32, 0xff9a0c0c, 300 + f);
    add("textures/bluepaintspray" + n + ".tga", Sprite::kSplat, 32, 0xff2050e0, 320 + f);
    add("textures/redpaintspray" + n + ".tga", Sprite::kSplat, 32, 0xffe02020, 340 + f);
  }
  add("textures/particles/dust.tga", Sprite::kPuff, 64, 0xffd8c8a8, 400);
  add("textures/particles/raindrop.tga", Sprite::kDrop, 32, 0xc0ffffff, 401);
  add("textures/particles/spark.tga", Sprite::kSpark, 32, 0xffffe8a0, 402);
  // Weather.
  add("textures/dust.tga", Sprite::kPuff, 64, 0xffd0c0a0, 410);
  add("textures/rain.tga", Sprite::kDrop, 32, 0xa0ffffff, 411);
  add("textures/rain_gust.tga", Sprite::kPuff, 64, 0x80e0e8f0, 412);
  add("textures/distortion.tga", Sprite::kNoise, 64, 0xffffffff, 413);
  // The level and the fighters.
  add("textures/glow.tga", Sprite::kGlow, 64, 0xfffff0d0, 420);
  add("textures/shadow.tga", Sprite::kShadow, 64, 0xffffffff, 421);
  add("textures/motionblur_faint.tga", Sprite::kStreak, 64, 0xffffffff, 422);
  add("textures/scaledchainlink.tga", Sprite::kChain, 32, 0xffb0b0b8, 423);
  add("textures/basic3dcrosshair.tga", Sprite::kCrosshair, 64, 0xffffffff, 424);
  add("textures/hot3dcrosshair.tga", Sprite::kCrosshair, 64, 0xffff4020, 425);
  add("textures/SelectionRect/target.tga", Sprite::kRing, 64, 0xff40ff40, 430);
  add("textures/SelectionRect/Pellos_wonderfarm.tga", Sprite::kMarkerSheet, 256, 0xffffffff, 431);
  add("textures/SelectionRect/garros_wonderfarm.tga", Sprite::kRing, 64, 0xffffffff, 432);
  add("textures/SelectionRect/health_454.tga", Sprite::kHealthBar, 128, 0xffffffff, 433);
  add("textures/SelectionRect/hit_info_tex.tga", Sprite::kHitText, 256, 0xffffffff, 434);
  return t;
}

}  // namespace

bool TextInk(const char* text, float x, float y) { return TextPixel(text, 0.0f, 0.0f, 1.0f, 1.0f, x, y); }

const std::vector<TextureFile>& TextureFiles() {
  static const std::vector<TextureFile> kFiles = MakeTable();
  return kFiles;
}

MeshDescription::Texture MakeSprite(const std::string& name, const SpriteRecipe& rc) {
  MeshDescription::Texture t;
  t.sName = name;
  t.uWidth = t.uHeight = rc.uSize;
  t.uColor = rc.uColour;
  t.vPixels.resize(size_t(rc.uSize) * rc.uSize);
  const float ca = float(rc.uColour >> 24) / 255.0f, cr = float((rc.uColour >> 16) & 0xff) / 255.0f,
              cg = float((rc.uColour >> 8) & 0xff) / 255.0f, cb = float(rc.uColour & 0xff) / 255.0f;
  const float inv = 1.0f / float(rc.uSize);
  for (uint32_t y = 0; y < rc.uSize; ++y)
    for (uint32_t x = 0; x < rc.uSize; ++x) {
      Texel s = Shade(rc, (float(x) + 0.5f) * inv, (float(y) + 0.5f) * inv);
      t.vPixels[size_t(y) * rc.uSize + x] = uint32_t(Channel(s.a, ca)) << 24 | uint32_t(Channel(s.r, cr)) << 16 |
                                            uint32_t(Channel(s.g, cg)) << 8 | uint32_t(Channel(s.b, cb));
    }
  return t;
}

std::vector<uint8_t> EncodeTarga(const MeshDescription::Texture& t) {
  if (t.vPixels.size() != size_t(t.uWidth) * t.uHeight || t.uWidth > 0xffff || t.uHeight > 0xffff) return {};
  std::vector<uint8_t> bgra(t.vPixels.size() * 4);
  for (size_t i = 0; i < t.vPixels.size(); ++i) {
    const size_t row = i / t.uWidth, col = i % t.uWidth;
    const uint32_t p = t.vPixels[(t.uHeight - 1 - row) * t.uWidth + col];
    bgra[4 * i + 0] = uint8_t(p);
    bgra[4 * i + 1] = uint8_t(p >> 8);
    bgra[4 * i + 2] = uint8_t(p >> 16);
    bgra[4 * i + 3] = uint8_t(p >> 24);
  }
  std::vector<uint8_t> file = BuildTarga32(bgra.data(), t.uWidth, t.uHeight, false);
  file[17] = 0x08;  // eight alpha bits, rows bottom-up
  return file;
}

}  // namespace gendata
