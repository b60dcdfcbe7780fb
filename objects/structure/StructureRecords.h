#pragma once
// The level records that place structures: 1017 and 1018 hold a mesh file
// name, 1020 flags and the offset of a name relative to the arena folder.
#include <cstddef>
#include <cstdint>
#include <string>

constexpr int32_t kStructureRecord = 1017;
constexpr int32_t kUnfadedStructureRecord = 1018;
constexpr int32_t kArenaStructureRecord = 1020;

struct StructureRecord {
  int32_t iType = 0;
  std::string sFileName;  // as the resource cache is asked for it
  bool bReceivesShadows = true;
  bool bForeground = true;
  bool bFadingOff = false;
};

// False (logged) for another type, a name without its terminator inside the
// block, a 1020 block shorter than its header or whose name offset lies
// outside it, and a 1020 name that would leave the data root (absolute,
// with a drive, or climbing out of dataRoot with ".."). arenaFolder is the
// arena's folder inside dataRoot.
bool ReadStructureRecord(int32_t type, const uint8_t* data, size_t size, const char* dataRoot,
                         const char* arenaFolder, StructureRecord& out);

// folder + "/" + name with ".", ".." and both separators resolved; false
// when the name is absolute or has a drive, or the result is not a file
// below dataRoot (compared without case).
bool JoinInsideDataRoot(const char* dataRoot, const char* folder, const char* name, std::string& out);
