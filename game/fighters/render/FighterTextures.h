#pragma once
// The textures every fighter shares: the marker sheet (spinning and plain
// ground markers, hot-key digits), the truce marker, the health bar and the
// floating-text glyphs. Looked up again at every fighter's construction,
// with clamped addressing.
class CResourceCache;
class CTexture;

namespace FighterTextures {

constexpr const char* kMarkerSheet = "data/textures/SelectionRect/Pellos_wonderfarm.tga";
constexpr const char* kTruceMarker = "data/textures/SelectionRect/garros_wonderfarm.tga";
constexpr const char* kHealthBar = "data/textures/SelectionRect/health_454.tga";
constexpr const char* kHitGlyphs = "data/textures/SelectionRect/hit_info_tex.tga";
constexpr const char* kShadow = "data/textures/shadow.tga";
constexpr const char* kTrail = "data/textures/motionblur_faint.tga";

// The health bar texture in bands of v: the frame, the fill of the
// player's team (team number 1) and the fill of every other team. The three
// are the same height, and a fill at full health covers its frame.
struct VBand {
  float fLow, fHigh;
};
constexpr VBand kHealthFrameBand{0.671875f, 0.9453125f};
constexpr VBand kHealthOwnFillBand{0.2734375f, 0.546875f};
constexpr VBand kHealthOtherFillBand{0.0f, 0.2734375f};

struct Shared {
  CTexture* pMarkerSheet = nullptr;
  CTexture* pTruceMarker = nullptr;
  CTexture* pHealthBar = nullptr;
  CTexture* pHitGlyphs = nullptr;
};

// Null cache: the textures stay as they were.
void LoadSelectionTextures(CResourceCache* cache);
const Shared& Get();
// Tests place their own.
Shared& Edit();
CTexture* LoadTexture(CResourceCache* cache, const char* file);

}  // namespace FighterTextures
