// Arbitrary bytes as visibility data, loaded and then merged.
#include <cstdint>
#include <vector>

#include "spatial/octree/Octree.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  COctree tree;
  tree.CreateRoot(TAabb(TVector3(0, 0, 0), TVector3(64, 64, 64)));
  tree.GetRoot()->ClearVisLists();
  tree.LoadVisData(data, size);
  tree.MergeVisData(data, size);
  std::vector<uint8_t> out(tree.GetVisDataSize());
  tree.WriteVisData(out.data());
  return 0;
}
