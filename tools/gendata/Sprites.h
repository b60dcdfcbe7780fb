#pragma once
// The loose textures of the sample data (particles, markers, shadows, glows,
// weather): procedural pictures with their own alpha, written as 32-bit
// Targa files where the game's code and particle tables look for them.
#include <cstdint>
#include <string>
#include <vector>

#include "scene/mesh/MeshWriter.h"

namespace gendata {

enum class Sprite {
  kPuff,        // soft round cloud (smoke, dust)
  kFlame,       // hot core fading to a ragged orange rim
  kSpark,       // small bright star
  kDrop,        // thin vertical streak
  kSplat,       // irregular blot (blood, paint)
  kShadow,      // dark round blot
  kGlow,        // wide soft halo
  kRing,        // ring with a dot (ground markers)
  kCrosshair,   // ring with four ticks
  kHealthBar,   // the health bar's frame and its two team fills
  kStreak,      // horizontal fade (motion trails)
  kHitText,     // the floating-text sheet: digits, signs and the three words
  kMarkerSheet, // ground markers (spinning, plain) and the hot-key digits
  kChain,       // chain links along v
  kNoise,       // plain tiling noise, opaque (distortion)
};

struct SpriteRecipe {
  Sprite kind = Sprite::kPuff;
  uint32_t uSize = 64;
  uint32_t uColour = 0xffffffff;  // ARGB; its alpha scales the sprite's
  uint32_t uSeed = 1;
  float fPhase = 0.0f;  // 0..1 along an animation (numbered frames)
};

struct TextureFile {
  std::string sPath;  // relative to the data folder
  SpriteRecipe recipe;
};

// Every loose texture, numbered frames included (fireball0.tga ...).
const std::vector<TextureFile>& TextureFiles();

// Whether the point (x, y) of a line of text set in the sheets' font is
// inked; x and y run 0..1 across the line's box, y down the text as it is
// read.
bool TextInk(const char* text, float x, float y);

MeshDescription::Texture MakeSprite(const std::string& name, const SpriteRecipe& recipe);
// The texture's pixels (row 0 the picture's top) as a 32-bit Targa image in
// the format's own bottom-up row order: the game takes the rows as they are
// stored, so v runs up the picture as the sheets' glyph rectangles expect.
std::vector<uint8_t> EncodeTarga(const MeshDescription::Texture& texture);

}  // namespace gendata
