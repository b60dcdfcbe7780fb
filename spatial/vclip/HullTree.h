#pragma once
// Trees of convex polyhedra standing for non-convex rigid bodies: leaves are
// the convex parts, inner nodes the hulls of their children. Distances
// descend only where the hulls touch, and each node pair's closest features
// are cached so the next walk starts from the last answer.
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "spatial/vclip/Polyhedron.h"
#include "spatial/vclip/VClipWalk.h"

namespace vclip {

class HullTreeNode {
public:
  HullTreeNode() = default;
  HullTreeNode(const HullTreeNode& other);
  HullTreeNode& operator=(const HullTreeNode&) = delete;
  // Also forgets every cached feature pair that names this node.
  ~HullTreeNode();

  void SetPolyhedron(Polyhedron* polyhedron);
  void AddChild(HullTreeNode* child);
  void BuildHullFromChildren();
  void ComputeMassProperties();
  void Destroy() { delete this; }

  Polyhedron* polyhedron = nullptr;
  float volume = 0.0f;
  TVector3 firstMoments{0, 0, 0};
  TVector3 secondMoments{0, 0, 0};
  TVector3 productMoments{0, 0, 0};
  float radius = 0.0f;
  VClipPose pose;
  VClipPose inversePose;
  VClipTransform transform;
  VClipTransform inverseTransform;
  std::vector<HullTreeNode*> children;
  char name[80] = {};
};

struct FeaturePair {
  const Feature* f1 = nullptr;
  const Feature* f2 = nullptr;
};

class FeaturePairCache {
public:
  FeaturePair& FindOrInsert(const HullTreeNode* a, const HullTreeNode* b);
  FeaturePair GetFeatures(const HullTreeNode* a, const HullTreeNode* b) { return FindOrInsert(a, b); }
  void ForgetNode(const HullTreeNode* node);
  size_t Size() const { return mEntries.size(); }
  void Clear() { mEntries.clear(); }

  static FeaturePairCache& Global();

private:
  struct CKeyHash {
    size_t operator()(const std::pair<const HullTreeNode*, const HullTreeNode*>& k) const {
      uintptr_t a = reinterpret_cast<uintptr_t>(k.first), b = reinterpret_cast<uintptr_t>(k.second);
      return static_cast<size_t>(a ^ ((b << 16) | (b >> 16)) ^ (b >> 32));
    }
  };
  std::unordered_map<std::pair<const HullTreeNode*, const HullTreeNode*>, FeaturePair, CKeyHash> mEntries;
};

// X carries A's owner frame into B's; cp1 and cp2 come back in the owners'
// frames. > 0 separated, <= 0 touching or penetrating.
float HierarchicalDistance(HullTreeNode* a, HullTreeNode* b, const VClipTransform& x, const VClipTransform& xInv,
                           FeaturePairCache& cache, TVector3& cp1, TVector3& cp2);

}  // namespace vclip
