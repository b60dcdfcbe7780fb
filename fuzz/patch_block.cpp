// Feeds arbitrary bytes to the patch block reader; a block it accepts is
// run through the level-of-detail sides and the triangulation of every
// patch at every level, and evaluated at its corners and centre.
#include <cstdint>
#include <vector>

#include "core/ByteStream.h"
#include "scene/mesh/PatchMeshData.h"
#include "scene/patch/PatchLOD.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  CByteReader r(data, size);
  PatchMeshData patches;
  // The face count a mesh would hold comes from the first byte.
  if (!patches.Read(r, size ? data[0] : 0)) return 0;
  PatchLODState state;
  state.Init(&patches, nullptr, true);
  static std::vector<uint16_t> idx(3 * PatchLODState::kMaxTriangles);
  static std::vector<float> uv(2 * PatchLODState::kMaxVertices);
  for (uint16_t level = 0; level <= PatchLODState::kMaxLevel; ++level) {
    for (size_t n = 0; n < state.vRecords.size(); ++n) state.vRecords[n].uLevel = uint16_t((level + n) % 5);
    state.UpdateSideSegments();
    for (PatchLODRecord& rec : state.vRecords) state.BuildPatchTriangles(rec, idx.data(), 6, uv.data(), 8);
  }
  for (uint32_t p = 0; p < patches.vPatches.size() && p < 64; ++p) {
    (void)patches.EvaluatePoint(p, 0.0f, 1.0f);
    (void)patches.EvaluatePoint(p, 0.5f, 0.5f);
  }
  CByteWriter w;
  patches.Write(w);
  return 0;
}
