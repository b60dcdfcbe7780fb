// Feeds arbitrary bytes to the navflags.bin reader and the stamp check.
#include <cstddef>
#include <cstdint>

#include "game/match/world/NavFlagsFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  NavFlagsFile file;
  if (!ReadNavFlagsFile(data, size, file)) return 0;
  const uint32_t stamp[4] = {0, 0, 0, 0};
  (void)NavFlagsMatch(file, stamp, stamp);
  std::vector<uint8_t> again;
  WriteNavFlagsFile(file, again);
  return 0;
}
