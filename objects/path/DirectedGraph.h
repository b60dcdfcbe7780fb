#pragma once
// Best-first A* over any graph whose nodes can sit in the priority queue.
// The derived graph supplies neighbours, edge costs and the estimate to the
// goal; the search keeps its state in the nodes themselves and stamps the
// closed ones with a search generation, so nothing is reset between
// searches. One queue is shared by every graph: searches are not reentrant.
#include <cstdint>
#include <vector>

#include "core/queue/PriorityQueue.h"

// A graph's own word for the edge a step travels (0 on the start step).
using GraphEdgeDatum = uintptr_t;

class CGraphNode : public CQueueableObject {
public:
  bool HasPriorityOver(const CQueueableObject& other) const override {
    return fPriority < static_cast<const CGraphNode&>(other).fPriority;
  }

  float fCostSoFar = 0.0f;
  float fHeuristic = 0.0f;
  float fPriority = 0.0f;
  // Generation in which a search closed the node or a query excluded it.
  uint32_t uStamp = 0;
  int32_t iGroup = -1;
  CGraphNode* pParent = nullptr;
  GraphEdgeDatum arrivingEdge = 0;
};

struct GraphStep {
  CGraphNode* pNode;
  GraphEdgeDatum edge;
};

class CDirectedGraph {
public:
  CDirectedGraph() = default;
  virtual ~CDirectedGraph() = default;
  CDirectedGraph(const CDirectedGraph&) = delete;
  CDirectedGraph& operator=(const CDirectedGraph&) = delete;

  // Appends {neighbour, edge} pairs of the node's outgoing edges.
  virtual void GetNeighbours(CGraphNode* node, std::vector<GraphStep>& out);
  virtual float EdgeCost(CGraphNode* from, CGraphNode* to, GraphEdgeDatum edge);
  virtual float Heuristic(CGraphNode* node, CGraphNode* goal);

  // Appends the path to out from the goal back to the start ({goal, its
  // arriving edge}, ..., {start, 0}); out is not cleared first. False when
  // the goal cannot be reached or an argument is null. Once the shared
  // queue and the graph's scratch list have grown, a search allocates
  // nothing beyond what out needs.
  virtual bool FindPath(CGraphNode* start, CGraphNode* goal, std::vector<GraphStep>* out);

  uint32_t GetGeneration() const { return uGeneration; }
  int GetExpandedCount() const { return iExpandedCount; }

protected:
  // Starts a search or a query with a stamp no node or edge carries yet.
  uint32_t NextGeneration();
  // The counter came round to 0: every stamp must go back to 0 so that
  // no old stamp matches a coming generation.
  virtual void ClearStamps() {}

  uint32_t uGeneration = 0;
  int iExpandedCount = 0;

private:
  std::vector<GraphStep> vNeighbours;
};
