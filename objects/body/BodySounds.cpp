/*
 * Finds a named sound in a model's packed table and turns its file name into a resource index
 * through the cache.
 */
#include "objects/body/BodySounds.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "core/resource/ResourceCache.h"

int FindNamedSound(const uint8_t* data, size_t size, const char* name, CResourceCache* cache) {
  if (!data || !name) return -1;
  const size_t count = size / kSoundNameEntrySize;
  for (size_t i = 0; i < count; ++i) {
    const char* entry = reinterpret_cast<const char*>(data + i * kSoundNameEntrySize);
    std::string entryName(entry, strnlen(entry, 64));
    if (entryName != name) continue;
    std::string file(entry + 64, strnlen(entry + 64, 65));
    // The first match decides: a later duplicate is not tried when this one has no file.
    if (file.empty() || !cache) return -1;
    std::string path = "data/sounds/" + file;
    return cache->GetIndex(path.c_str());
  }
  return -1;
}
