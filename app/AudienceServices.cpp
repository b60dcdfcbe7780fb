/*
 * Connects the crowd's page textures to the rasterizer's texture cache through two hooks, which
 * look the cache up afresh on each call.
 */
#include "app/AudienceServices.h"

#include "device/d3d/D3DRasterizer.h"
#include "device/texcache/FixedTextureCache.h"
#include "game/match/audience/CrowdSpriteCache.h"
#include "scene/render/RenderManager.h"
#include "world/GameWorld.h"

namespace {

// Null when the world, render manager, Direct3D rasterizer or its cache is missing.
CFixedTextureCache* CurrentTextureCache() {
  CGameWorld* world = GetGameWorld();
  CRenderManager* rm = world ? world->GetRenderManager() : nullptr;
  auto* rasterizer = rm ? dynamic_cast<CD3DRasterizer*>(rm->GetDefaultRasterizer()) : nullptr;
  return rasterizer ? rasterizer->TextureCache() : nullptr;
}

}  // namespace

void InstallAudienceServices() {
  CrowdTextureHooks hooks;
  hooks.pfnReleaseCustomTextures = [] {
    if (CFixedTextureCache* cache = CurrentTextureCache()) cache->ReleaseCustomTextures();
  };
  hooks.pfnAttachCustomTexture = [](CTexture* texture) {
    CFixedTextureCache* cache = CurrentTextureCache();
    if (!cache) return false;
    int entry = cache->AddCustomTexture(gfx::FMT_A4R4G4B4, 256, 256, 0, false, true, 1);
    // A negative entry means no cache entry to attach to, so the attach is skipped.
    return entry >= 0 && cache->AttachCustomTexture(texture, entry);
  };
  SetCrowdTextureHooks(hooks);
}
