// Feeds arbitrary bytes to the .mesh body reader; whatever it accepts must
// write back to exactly the size it reports.
#include <cstdint>
#include <cstdlib>

#include "core/ByteStream.h"
#include "scene/mesh/ShadedMesh.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  ShadedMesh mesh;
  if (!mesh.ReadBody(data, size)) return 0;
  uint64_t expected = mesh.GetFileSize();
  if (expected > (64u << 20)) return 0;
  CByteWriter w;
  mesh.WriteBody(w);
  if (w.Size() != expected) std::abort();
  return 0;
}
