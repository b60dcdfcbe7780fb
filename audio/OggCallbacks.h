#pragma once
// libvorbisfile's I/O callbacks over Ogg data held in memory.
#include <atomic>
#include <cstddef>
#include <cstdint>

#include <vorbis/vorbisfile.h>

// The memory and cursor the callbacks read; VorbisStreamState embeds the
// same fields for its decoder.
struct OggMemorySource {
  const uint8_t* pData = nullptr;
  int64_t nDataSize = 0;
  int64_t* pReadPosition = nullptr;
  const std::atomic<bool>* pStop = nullptr;  // optional: reads fail once set
};

size_t OggReadCallback(void* destination, size_t size, size_t count, void* source);
// A target outside the data is refused and the cursor stays where it was.
int OggSeekCallback(void* source, ogg_int64_t offset, int whence);
int OggCloseCallback(void* source);
long OggTellCallback(void* source);

ov_callbacks OggMemoryCallbacks();
