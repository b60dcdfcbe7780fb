// Feeds arbitrary bytes to the structure-record reader as each of the three
// record types.
#include <cstdint>

#include "objects/structure/StructureRecords.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  StructureRecord rec;
  for (int32_t type : {kStructureRecord, kUnfadedStructureRecord, kArenaStructureRecord})
    (void)ReadStructureRecord(type, data, size, "data", "data/arenas/pit", rec);
  return 0;
}
