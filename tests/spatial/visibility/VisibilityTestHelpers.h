#pragma once
#include <vector>

#include "spatial/octree/Intersection.h"
#include "spatial/octree/Octree.h"

// True when some node on p's path lists a node whose box holds q: what the
// visible-set queries would draw of q from p.
inline bool Sees(const COctree& tree, const TVector3& p, const TVector3& q) {
  for (COctreeNode* n = tree.GetRoot(); n; n = n->pChildren[n->OctantOfPoint(p)]) {
    if (!n->pVisList) continue;
    for (COctreeNode* v : n->pVisList->vNodes)
      if (PointInBox(v->box, q)) return true;
  }
  return false;
}

// Every listed node is still a node of the tree, reached by its id.
inline bool ListsNameLiveNodes(COctree& tree) {
  std::vector<COctreeNode*> nodes;
  tree.CollectNodes(nodes, 0);
  for (COctreeNode* n : nodes) {
    if (!n->pVisList) continue;
    for (COctreeNode* v : n->pVisList->vNodes)
      if (tree.GetNodeById(v->GetId(), false) != v) return false;
  }
  return true;
}
