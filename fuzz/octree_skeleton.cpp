// Arbitrary bytes as an octree skeleton over a small populated tree.
#include <cstdint>
#include <memory>
#include <vector>

#include "spatial/octree/Octree.h"

// Loads the input as a skeleton into a tree of eight objects, then queries and saves it if
// accepted.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  COctree tree;
  tree.CreateRoot(TAabb(TVector3(0, 0, 0), TVector3(64, 64, 64)));
  std::vector<std::unique_ptr<CBoundedObject>> objects;
  for (int i = 0; i < 8; ++i) {
    auto o = std::make_unique<CBoundedObject>();
    float p = 3.0f + 7.0f * static_cast<float>(i);
    // For i = 7, p is 52, so the last box still fits the 64-unit root.
    o->box = TAabb(TVector3(p, p, p), TVector3(p + 1, p + 1, p + 1));
    tree.Insert(o.get());
    objects.push_back(std::move(o));
  }
  if (tree.LoadSkeleton(data, size)) {
    tree.QueryBox(TAabb(TVector3(0, 0, 0), TVector3(64, 64, 64)), nullptr, 0, 0);
    const uint32_t words[4] = {0, 0, 0, 0};
    size_t n = 0;
    delete[] tree.SaveSkeleton(words, &n);
  }
  // objects is destroyed before tree, so the tree must drop its pointers first.
  for (auto& o : objects) tree.Remove(o.get());
  return 0;
}
