/*
 * Answers the sound manager's source lookups from the resource cache, treating anything but a WAV
 * or Ogg entry as having no sources. GetSourceFile relies on GetSourceCount for that check, so an
 * id of another type fails the variant range before any object is cast.
 */
#include "audio/SoundSourcesCache.h"

#include "audio/SoundFile.h"
#include "core/resource/ResourceCache.h"

namespace {

// The cache holds each object as the pointer its type's constructor made.
CSoundFile* AsSoundFile(void* object, int type) {
  if (!object) return nullptr;
  // The cast names the type the pointer was stored as; going from void straight to CSoundFile
  // would be wrong if the base sat at another offset.
  if (type == kResourceTypeWav) return static_cast<CWaveFile*>(object);
  if (type == kResourceTypeOgg) return static_cast<COggFile*>(object);
  return nullptr;
}

}  // namespace

int CCacheSoundSources::GetSourceCount(int sourceId) {
  int type = m_cache->GetResourceType(sourceId);
  if (type != kResourceTypeWav && type != kResourceTypeOgg) return 0;
  return m_cache->GetResourceCount(sourceId);
}

CSoundFile* CCacheSoundSources::GetSourceFile(int sourceId, int variant) {
  int count = GetSourceCount(sourceId);
  if (variant < 0 || variant >= count) return nullptr;
  void** objects = m_cache->GetResourceArray(sourceId);
  if (!objects) return nullptr;
  return AsSoundFile(objects[variant], m_cache->GetResourceType(sourceId));
}

const char* CCacheSoundSources::GetSourceName(int sourceId) { return m_cache->GetResourceName(sourceId); }

void CCacheSoundSources::UnloadWaveSources() {
  for (int i = 0; i < m_cache->GetEntryCount(); ++i) {
    if (!m_cache->IsLoaded(i) || m_cache->GetResourceType(i) != kResourceTypeWav) continue;
    int count = m_cache->GetResourceCount(i);
    void** objects = m_cache->GetResourceArray(i);
    for (int k = 0; objects && k < count; ++k) {
      if (CSoundFile* f = AsSoundFile(objects[k], kResourceTypeWav)) f->Unload();
    }
    m_cache->UnloadResource(i);
  }
}
