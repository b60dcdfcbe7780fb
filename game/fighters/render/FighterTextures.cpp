/*
 * Looks up the fighters' common textures in the resource cache and keeps them in one shared set,
 * which Get exposes for drawing and Edit for changes.
 */
#include "game/fighters/render/FighterTextures.h"

#include "core/resource/ResourceCache.h"
#include "scene/texture/Texture.h"

namespace FighterTextures {

namespace {
constexpr uint32_t kClampU = 0x10000;
constexpr uint32_t kClampV = 0x20000;
constexpr uint32_t kMirrorU = 0x40000;
constexpr uint32_t kMirrorV = 0x80000;

Shared gShared;

CTexture* LoadClamped(CResourceCache* cache, const char* file) {
  CTexture* t = LoadTexture(cache, file);
  // The flags are changed on the cached texture itself, so its other users see them too; repeating
  // the call changes nothing more.
  if (t) t->uFlags = (t->uFlags | kClampU | kClampV) & ~(kMirrorU | kMirrorV);
  return t;
}
}  // namespace

CTexture* LoadTexture(CResourceCache* cache, const char* file) {
  return cache ? static_cast<CTexture*>(cache->GetResourceByName(file)) : nullptr;
}

void LoadSelectionTextures(CResourceCache* cache) {
  if (!cache) return;
  // With a cache present, a failed lookup overwrites the earlier pointer with null.
  gShared.pMarkerSheet = LoadClamped(cache, kMarkerSheet);
  gShared.pTruceMarker = LoadClamped(cache, kTruceMarker);
  gShared.pHealthBar = LoadClamped(cache, kHealthBar);
  gShared.pHitGlyphs = LoadClamped(cache, kHitGlyphs);
}

const Shared& Get() { return gShared; }
Shared& Edit() { return gShared; }

}  // namespace FighterTextures
