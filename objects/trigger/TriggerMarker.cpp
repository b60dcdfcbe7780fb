/*
 * Decodes a trigger marker: a 32-byte header of seven floats and a text count, then that many
 * NUL-terminated texts back to back. Sizes are checked before the bytes are used.
 */
#include "objects/trigger/TriggerMarker.h"

#include "core/ByteStream.h"
#include "core/DebugLog.h"

bool ReadTriggerMarker(const uint8_t* data, size_t size, TriggerMarkerRecord& out) {
  out = TriggerMarkerRecord{};
  if (!data || size < 32) {
    DebugPrintf("CTrigger: marker block of %zu bytes is shorter than its header\n", size);
    return false;
  }
  CByteReader r(data, size);
  out.vBoxMin.x = r.F32();
  out.vBoxMin.y = r.F32();
  out.vBoxMin.z = r.F32();
  out.vBoxMax.x = r.F32();
  out.vBoxMax.y = r.F32();
  out.vBoxMax.z = r.F32();
  out.fRadius = r.F32();
  uint32_t count = r.U32();
  // Every text needs at least its terminator, which bounds the count.
  if (count > size - 32) {
    DebugPrintf("CTrigger: marker promises %u texts in %zu bytes\n", count, size - 32);
    return false;
  }
  const char* p = reinterpret_cast<const char*>(data) + 32;
  const char* end = reinterpret_cast<const char*>(data) + size;
  // The check above also bounds this reservation: a 40-byte block can claim at most 8 texts.
  out.vTexts.reserve(count);
  for (uint32_t i = 0; i < count; ++i) {
    const char* q = p;
    while (q < end && *q != '\0') ++q;
    if (q == end) {
      DebugPrintf("CTrigger: marker text %u of %u is not terminated\n", i, count);
      return false;
    }
    out.vTexts.emplace_back(p, q);
    // Steps over the terminator. An empty text is kept as an empty string, and bytes after the
    // last text are ignored.
    p = q + 1;
  }
  return true;
}
