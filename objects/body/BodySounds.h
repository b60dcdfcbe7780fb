#pragma once
// The sound-name attribute of a body's model: 129-byte entries, each a
// 64-byte NUL-padded name and a 65-byte NUL-padded file name.
#include <cstddef>
#include <cstdint>

class CResourceCache;

constexpr int32_t kSoundNamesAttribute = 57;
constexpr size_t kSoundNameEntrySize = 129;

// Resource index of "data/sounds/<file>" for the entry named name (exact
// case), -1 when the data holds no such entry, the file name is empty or
// there is no cache. Fields are read only within their 64 and 65 bytes
// whether or not their NUL padding is there; a partial last entry is
// ignored.
int FindNamedSound(const uint8_t* data, size_t size, const char* name, CResourceCache* cache);
