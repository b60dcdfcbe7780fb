#pragma once
// The sound manager's view of the resource cache: entries of type 6 hold
// CWaveFile objects, entries of type 8 COggFile objects.
#include "audio/SoundMan.h"

class CResourceCache;

class CCacheSoundSources : public ISoundSources {
public:
  explicit CCacheSoundSources(CResourceCache* cache) : m_cache(cache) {}
  int GetSourceCount(int sourceId) override;
  CSoundFile* GetSourceFile(int sourceId, int variant) override;
  const char* GetSourceName(int sourceId) override;
  void UnloadWaveSources() override;

private:
  CResourceCache* m_cache;
};
