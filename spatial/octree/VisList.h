#pragma once
// The nodes visible from one octree node. Built as a list while the offline
// computation runs, then frozen into an array, the only form that is saved
// and loaded.
#include <cstdint>
#include <vector>

class COctreeNode;

class COctreeVisList {
public:
  static constexpr uint32_t kListForm = 0x1;
  static constexpr uint32_t kArrayForm = 0x2;
  static constexpr uint32_t kSeesSky = 0x4;

  // Appends (list form) only when the node is open; reports whether it did.
  bool AddIfOpen(COctreeNode* node);
  // Array form: one more entry.
  void Append(COctreeNode* node);
  // List form: erases every entry holding the node.
  void Remove(COctreeNode* node);
  void ToArray();
  bool Contains(const COctreeNode* node) const;

  uint32_t Count() const { return static_cast<uint32_t>(vNodes.size()); }
  COctreeNode* Get(uint32_t i) const { return vNodes[i]; }

  uint32_t uWord = kArrayForm;
  // Both forms keep their entries in order here; the form bits only tell
  // which stage the list is in.
  std::vector<COctreeNode*> vNodes;
};
