#pragma once
// The path graphs' answers to the behaviour scripts' sensing, registered at
// start-up in place of the stand-in that knows no graph.
#include "objects/ai/PathGraphAccess.h"

class CPathGraphs : public CPathGraphAccess {
public:
  C3DPath* AsPathGraph(CBoundedObject* object) override;
  int32_t GetGraphId(C3DPath* graph) override;
  int NearestNode(C3DPath* graph, const TVector3& point, const std::vector<int>& excluded) override;
  bool GetNodePosition(C3DPath* graph, int node, TVector3& out) override;
};
