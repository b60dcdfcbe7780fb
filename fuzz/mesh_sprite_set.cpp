// Feeds arbitrary bytes to the mesh sprite-set reader (.spr and .shad share
// the layout), for a 5-6-5 and a 32-bit screen.
#include <cstdint>

#include "scene/sprite/MeshSpriteSet.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  CMeshSpriteSet set;
  set.ReadFromMemory(data, size, 16);
  set.ReadFromMemory(data, size, 32);
  return 0;
}
