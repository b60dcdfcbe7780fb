// Feeds arbitrary bytes to the .vxl grid-data reader.
#include <cstdint>

#include "scene/mesh/MeshCompanions.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  MeshGridData grid;
  grid.Read(data, size);
  return 0;
}
