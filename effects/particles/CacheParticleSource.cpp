/*
 * Answers particle-resource lookups from a resource cache. Each lookup asks Cache() first, so
 * without a cache the answer is -1, null or no textures, and Unload does nothing.
 */
#include "effects/particles/CacheParticleSource.h"

#include "core/resource/ResourceCache.h"
#include "core/resource/ResourceTypes.h"
#include "world/GameWorld.h"

// With no cache given at construction, the world is asked again on every call, so a change of
// world is followed.
CResourceCache* CCacheParticleSource::Cache() const {
  if (pCache) return pCache;
  CGameWorld* world = GetGameWorld();
  return world ? world->GetResourceCache() : nullptr;
}

int CCacheParticleSource::GetIndex(const char* fileName) {
  CResourceCache* cache = Cache();
  return cache && fileName ? cache->GetIndex(fileName) : -1;
}

const ParticleSystemDef* CCacheParticleSource::GetDefinition(int index) {
  CResourceCache* cache = Cache();
  // The cast below has no runtime check, so the type test has to come before it.
  if (!cache || cache->GetResourceType(index) != kResourceTypeParticles) return nullptr;
  return static_cast<const ParticleSystemDef*>(cache->GetResource(index));
}

void CCacheParticleSource::GetTextures(int index, std::vector<CTexture*>& out) {
  CResourceCache* cache = Cache();
  if (!cache) return;
  int type = cache->GetResourceType(index);
  if (type != kResourceTypeTexture && type != kResourceTypeTarga) return;
  int count = cache->GetResourceCount(index);
  void** objects = cache->GetResourceArray(index);
  if (!objects) return;
  for (int i = 0; i < count; ++i)
    if (objects[i]) out.push_back(static_cast<CTexture*>(objects[i]));
}

void CCacheParticleSource::Unload(int index) {
  if (CResourceCache* cache = Cache()) cache->UnloadResource(index);
}
