// Feeds arbitrary bytes to the wheel parameters: the stored 84-byte wheel
// block, and the set-up from a vehicle mesh image whose children named
// "wheel<n>" carry the block as their type-53 entry.
#include <cstdint>

#include "physics/wheel/WheelParams.h"
#include "scene/mesh/ShadedMesh.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  WheelParams block;
  block.ReadBlock(data, size);
  ShadedMesh mesh;
  if (!mesh.ReadBody(data, size)) return 0;
  for (const auto& child : mesh.vChildren) {
    WheelParams p;
    p.SetupFromMesh(child.get(), &mesh);
  }
  return 0;
}
