/*
 * Forwards script questions about path graphs to C3DPath; AsPathGraph gives null for any other
 * object, and the remaining calls answer a null graph with -1 or false, so its result can be
 * passed straight on.
 */
#include "objects/path/PathGraphAccessImpl.h"

#include "objects/path/PathGraph.h"

C3DPath* CPathGraphs::AsPathGraph(CBoundedObject* object) { return dynamic_cast<C3DPath*>(object); }

int32_t CPathGraphs::GetGraphId(C3DPath* graph) { return graph ? graph->GetGraphId() : -1; }

int CPathGraphs::NearestNode(C3DPath* graph, const TVector3& point, const std::vector<int>& excluded) {
  return graph ? graph->NearestNode(point, &excluded) : -1;
}

bool CPathGraphs::GetNodePosition(C3DPath* graph, int node, TVector3& out) {
  CPathNode* n = graph ? graph->GetNode(node) : nullptr;
  if (!n) return false;
  out = n->position;
  return true;
}
