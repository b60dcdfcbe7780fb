/*
 * Converts navflags.bin between its byte image and a NavFlagsFile, and compares a file's keys with
 * the wanted ones. Reader and writer must keep the same field order and entry size.
 */
#include "game/match/world/NavFlagsFile.h"

#include <cstring>

#include "core/ByteStream.h"
#include "core/DebugLog.h"

bool ReadNavFlagsFile(const uint8_t* data, size_t size, NavFlagsFile& out) {
  if (!data || size < navflags::kHeaderSize) {
    DebugPrintf("navflags.bin: %zu bytes, shorter than its header.\n", size);
    return false;
  }
  CByteReader r(data, size);
  NavFlagsFile f;
  f.uVersion = r.U32();
  for (uint32_t& w : f.uLevelStamp) w = r.U32();
  for (uint32_t& w : f.uGridStamp) w = r.U32();
  const uint32_t count = r.U32();
  // Dividing the space left avoids the overflow that multiplying a huge count could cause. With
  // 112 bytes, (112 - 40) / 36 = 2, so a count of 3 is refused before anything is allocated.
  if (count > (size - navflags::kHeaderSize) / navflags::kEntrySize) {
    DebugPrintf("navflags.bin: %u entries do not fit in %zu bytes.\n", count, size);
    return false;
  }
  f.vEntries.resize(count);
  for (NavFlagsEntry& e : f.vEntries) {
    // Braced initialisers are evaluated left to right, so these reads follow the file's order.
    e.box.min = {r.F32(), r.F32(), r.F32()};
    e.box.max = {r.F32(), r.F32(), r.F32()};
    e.bPart = r.U8();
    r.Skip(3);
    e.uIndex = r.U32();
    e.uFlags = r.U32();
  }
  // Filled only here, so a refused file leaves the caller's value untouched.
  out = std::move(f);
  return true;
}

void WriteNavFlagsFile(const NavFlagsFile& file, std::vector<uint8_t>& out) {
  CByteWriter w;
  w.U32(file.uVersion);
  for (uint32_t v : file.uLevelStamp) w.U32(v);
  for (uint32_t v : file.uGridStamp) w.U32(v);
  w.U32(static_cast<uint32_t>(file.vEntries.size()));
  for (const NavFlagsEntry& e : file.vEntries) {
    w.F32(e.box.min.x);
    w.F32(e.box.min.y);
    w.F32(e.box.min.z);
    w.F32(e.box.max.x);
    w.F32(e.box.max.y);
    w.F32(e.box.max.z);
    w.U8(e.bPart);
    w.U8(0);
    w.U8(0);
    w.U8(0);
    w.U32(e.uIndex);
    w.U32(e.uFlags);
  }
  out = w.Buffer();
}

bool NavFlagsMatch(const NavFlagsFile& file, const uint32_t levelStamp[4], const uint32_t gridStamp[4]) {
  return file.uVersion == navflags::kVersion && std::memcmp(file.uLevelStamp, levelStamp, 16) == 0 &&
         std::memcmp(file.uGridStamp, gridStamp, 16) == 0;
}
