#pragma once
// The particle systems' resources as the world's resource cache holds them:
// .psys definitions (type 7) and the textures a system names, by file name.
#include "effects/particles/ParticleHooks.h"

class CResourceCache;

class CCacheParticleSource : public IParticleResourceSource {
public:
  // The cache of the current world when null.
  explicit CCacheParticleSource(CResourceCache* cache = nullptr) : pCache(cache) {}
  int GetIndex(const char* fileName) override;
  const ParticleSystemDef* GetDefinition(int index) override;
  void GetTextures(int index, std::vector<CTexture*>& out) override;
  void Unload(int index) override;

private:
  CResourceCache* Cache() const;
  CResourceCache* pCache;
};
