/*
 * Keeps nodes in the order they were added, without checking for duplicates, and looks them up by
 * linear search.
 */
#include "spatial/octree/VisList.h"

#include <algorithm>

#include "spatial/octree/Octree.h"

bool COctreeVisList::AddIfOpen(COctreeNode* node) {
  if ((node->uFlags & NodeFlags::Open) == 0) return false;
  vNodes.push_back(node);
  return true;
}

void COctreeVisList::Append(COctreeNode* node) { vNodes.push_back(node); }

void COctreeVisList::Remove(COctreeNode* node) {
  vNodes.erase(std::remove(vNodes.begin(), vNodes.end(), node), vNodes.end());
}

// Only the form bits change; the sky bit and the entries stay.
void COctreeVisList::ToArray() { uWord = (uWord & ~kListForm) | kArrayForm; }

bool COctreeVisList::Contains(const COctreeNode* node) const {
  return std::find(vNodes.begin(), vNodes.end(), node) != vNodes.end();
}
