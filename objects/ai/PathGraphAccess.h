#pragma once
// What the behaviour scripts' sensing needs of path graphs: which octree
// objects are graphs, a graph's ID, its nearest connected node to a point
// outside an exclusion list, and a node's position. The path graphs'
// module registers its answers at start-up; until then the stand-in
// CNoPathGraphs answers that no object is a path graph.
#include <cstdint>
#include <vector>

#include "core/math/Vector.h"

class C3DPath;
class CBoundedObject;

class CPathGraphAccess {
public:
  virtual ~CPathGraphAccess() = default;
  // The object as a path graph, or null.
  virtual C3DPath* AsPathGraph(CBoundedObject* object) = 0;
  virtual int32_t GetGraphId(C3DPath* graph) = 0;
  // The nearest connected node not in the list, or -1.
  virtual int NearestNode(C3DPath* graph, const TVector3& point, const std::vector<int>& excluded) = 0;
  // False for an index the graph does not hold.
  virtual bool GetNodePosition(C3DPath* graph, int node, TVector3& out) = 0;
};

class CNoPathGraphs : public CPathGraphAccess {
public:
  C3DPath* AsPathGraph(CBoundedObject*) override { return nullptr; }
  int32_t GetGraphId(C3DPath*) override { return -1; }
  int NearestNode(C3DPath*, const TVector3&, const std::vector<int>&) override { return -1; }
  bool GetNodePosition(C3DPath*, int, TVector3&) override { return false; }
};

// Not owned; null restores the stand-in.
void SetPathGraphAccess(CPathGraphAccess* access);
CPathGraphAccess& GetPathGraphAccess();
