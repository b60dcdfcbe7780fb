/*
 * Connects the toolkit to the world at start-up: sounds are looked up through the world's resource
 * cache, and the world gets callbacks to create the UI cache and empty the tooltip.
 */
#include "ui/shared/UIShared.h"

#include "core/resource/ResourceCache.h"
#include "ui/toolkit/element/UISound.h"
#include "world/GameWorld.h"

std::string SharedTooltipText;

CUIResourceCache* GetUIResourceCache(const CGameWorld* world) {
  return world ? static_cast<CUIResourceCache*>(world->GetUIResourceCache()) : nullptr;
}

void FillUIServices(WorldServices& services) {
  // UI elements name their sounds by file; the world's cache gives the index.
  UISound::SetSoundLookup([](const char* fileName) {
    CResourceCache* cache = GetGameWorld() ? GetGameWorld()->GetResourceCache() : nullptr;
    // Without a world, a cache or a name this is -1, not 0.
    return cache && fileName ? cache->GetIndex(fileName) : -1;
  });
  services.pfnCreateUIResourceCache = []() -> CWorldPart* { return new CUIResourceCache; };
  services.pfnClearTooltip = [] { SharedTooltipText.clear(); };
}
