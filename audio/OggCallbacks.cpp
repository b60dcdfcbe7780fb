/*
 * Lets libvorbisfile read a block of memory as if it were a file. The four callbacks share one
 * OggMemorySource, whose cursor lives outside it behind pReadPosition; reads and seeks move that
 * cursor and tell reports it.
 */
#include "audio/OggCallbacks.h"

#include <cstring>

size_t OggReadCallback(void* destination, size_t size, size_t count, void* source) {
  auto* s = static_cast<OggMemorySource*>(source);
  if (s->pStop && *s->pStop) return static_cast<size_t>(-1);
  if (size == 0) return 0;
  int64_t pos = *s->pReadPosition;
  int64_t left = s->nDataSize - pos;
  if (left <= 0 || pos < 0) return 0;
  // Only whole items are copied: with 10 bytes left, size 4 and count 5, fit is 2, so 8 bytes are
  // copied and 2 is returned.
  size_t fit = static_cast<size_t>(left) / size;
  if (count > fit) count = fit;
  if (count == 0) return 0;
  size_t bytes = count * size;
  std::memcpy(destination, s->pData + pos, bytes);
  *s->pReadPosition = pos + static_cast<int64_t>(bytes);
  return count;
}

int OggSeekCallback(void* source, ogg_int64_t offset, int whence) {
  auto* s = static_cast<OggMemorySource*>(source);
  int64_t target;
  switch (whence) {
    case SEEK_SET: target = offset; break;
    case SEEK_CUR: target = *s->pReadPosition + offset; break;
    case SEEK_END: target = s->nDataSize + offset; break;
    default: return -1;
  }
  // A target equal to nDataSize is allowed; the next read there returns 0, the end of the data.
  if (target < 0 || target > s->nDataSize) return -1;
  *s->pReadPosition = target;
  return 0;
}

// The memory belongs to whoever filled the OggMemorySource, so there is nothing to close.
int OggCloseCallback(void*) { return 0; }

long OggTellCallback(void* source) {
  auto* s = static_cast<OggMemorySource*>(source);
  return static_cast<long>(*s->pReadPosition);
}

ov_callbacks OggMemoryCallbacks() {
  ov_callbacks cb;
  cb.read_func = &OggReadCallback;
  cb.seek_func = &OggSeekCallback;
  cb.close_func = &OggCloseCallback;
  cb.tell_func = &OggTellCallback;
  return cb;
}
