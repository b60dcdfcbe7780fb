#pragma once
// navflags.bin: the walkable and cover flags of a level's terrain parts and
// objects, keyed to the level and to the navigation grid.
//   0 u32 version 100001, 4 4 x u32 level stamp, 20 4 x u32 grid stamp,
//   36 u32 entry count N, 40 N x 36-byte entries:
//   0 6 x f32 box, 24 u8 part flag, 25 3 bytes padding, 28 u32 index,
//   32 u32 flags ORed into the part's or object's flag word.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "core/math/Vector.h"

namespace navflags {
constexpr uint32_t kVersion = 100001;
constexpr size_t kHeaderSize = 40;
constexpr size_t kEntrySize = 36;
}  // namespace navflags

struct NavFlagsEntry {
  TAabb box{{0, 0, 0}, {0, 0, 0}};
  uint8_t bPart = 0;
  uint32_t uIndex = 0;
  uint32_t uFlags = 0;
};

struct NavFlagsFile {
  uint32_t uVersion = 0;
  uint32_t uLevelStamp[4] = {};
  uint32_t uGridStamp[4] = {};
  std::vector<NavFlagsEntry> vEntries;
};

// False (logged) for a file shorter than its header or whose entry count
// runs past its end; nothing is read then.
bool ReadNavFlagsFile(const uint8_t* data, size_t size, NavFlagsFile& out);
// The image of a file (tools and tests write caches with it).
void WriteNavFlagsFile(const NavFlagsFile& file, std::vector<uint8_t>& out);
// True when the version and both stamps are those the level asks for.
bool NavFlagsMatch(const NavFlagsFile& file, const uint32_t levelStamp[4], const uint32_t gridStamp[4]);
