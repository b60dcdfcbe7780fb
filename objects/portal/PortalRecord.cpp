/*
 * Decodes a portal's level record at fixed byte offsets, after one length check that covers the
 * whole fixed part.
 */
#include "objects/portal/PortalRecord.h"

#include <cstring>

#include "core/ByteStream.h"
#include "core/DebugLog.h"

namespace {
// Copies up to the first NUL, or limit bytes without one. A limit of 0 gives an empty string, as
// for a record of exactly 168 bytes.
std::string BoundedText(const uint8_t* p, size_t limit) {
  const void* nul = std::memchr(p, 0, limit);
  const size_t n = nul ? static_cast<size_t>(static_cast<const uint8_t*>(nul) - p) : limit;
  return std::string(reinterpret_cast<const char*>(p), n);
}
}  // namespace

bool ReadPortalRecord(const uint8_t* data, size_t size, PortalRecord& out) {
  if (!data || size < PortalRecord::kTextOffset) {
    DebugPrintf("Portal: record of %zu bytes is too short (needs %zu), skipped.\n", data ? size : 0,
                PortalRecord::kTextOffset);
    return false;
  }
  // Filled locally and moved out at the end.
  PortalRecord r;
  r.uPortalId = ReadU32(data + 0);
  r.uTeamIndex = ReadU32(data + 4);
  r.sUnitModel = BoundedText(data + 12, PortalRecord::kFileNameSize);
  r.fUnitCost = ReadF32(data + 140);
  r.fSpawnDelay = ReadF32(data + 144);
  r.fSpawnRate = ReadF32(data + 148);
  r.uLivingLimit = ReadU32(data + 152);
  r.uTotalLimit = ReadU32(data + 156);
  r.bHasBehaviour = data[164] != 0;
  r.sBehaviour = BoundedText(data + PortalRecord::kTextOffset, size - PortalRecord::kTextOffset);
  out = std::move(r);
  return true;
}
