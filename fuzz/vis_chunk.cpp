// Arbitrary bytes as a chunk result of the visibility precompute: checked as
// the merge checks it, and merged into a tree when the check passes.
#include <cstdint>
#include <vector>

#include "spatial/octree/Octree.h"
#include "spatial/visibility/VisibilityChunkFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  uint32_t records = 0;
  if (!CheckVisibilityChunk(data, size, &records)) return 0;
  COctree tree;
  tree.CreateRoot(TAabb(TVector3(0, 0, 0), TVector3(64, 64, 64)));
  tree.GetRoot()->ClearVisLists();
  tree.MergeVisData(data, size);
  std::vector<uint8_t> out(tree.GetVisDataSize());
  tree.WriteVisData(out.data());
  return 0;
}
