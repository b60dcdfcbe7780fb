/*
 * Runs the A* search with one process-wide queue as its open list. The base hooks give no
 * neighbours, a cost of 1 per edge and an estimate of 0, so a graph that overrides only
 * GetNeighbours gets a path of fewest steps.
 */
#include "objects/path/DirectedGraph.h"

namespace {
// Process-wide: one search runs at a time, and the heap keeps its capacity
// from one search to the next.
CPriorityQueue& SharedQueue() {
  static CPriorityQueue queue;
  return queue;
}
}  // namespace

void CDirectedGraph::GetNeighbours(CGraphNode*, std::vector<GraphStep>&) {}
float CDirectedGraph::EdgeCost(CGraphNode*, CGraphNode*, GraphEdgeDatum) { return 1.0f; }
float CDirectedGraph::Heuristic(CGraphNode*, CGraphNode*) { return 0.0f; }

uint32_t CDirectedGraph::NextGeneration() {
  // Fresh nodes carry stamp 0, so a generation of 0 would make them look closed; the count skips
  // it on wrapping.
  if (++uGeneration == 0) {
    ClearStamps();
    uGeneration = 1;
  }
  return uGeneration;
}

bool CDirectedGraph::FindPath(CGraphNode* start, CGraphNode* goal, std::vector<GraphStep>* out) {
  if (!start || !goal || !out) return false;
  CPriorityQueue& queue = SharedQueue();
  const uint32_t generation = NextGeneration();
  iExpandedCount = 0;

  start->fCostSoFar = start->fHeuristic = start->fPriority = 0.0f;
  start->pParent = nullptr;
  start->arrivingEdge = 0;
  queue.Push(start);

  while (CGraphNode* q = static_cast<CGraphNode*>(queue.Pop())) {
    ++iExpandedCount;
    q->uStamp = generation;
    if (q == goal) {
      for (CGraphNode* n = goal; n; n = n->pParent) out->push_back({n, n->arrivingEdge});
      // Nodes still waiting would otherwise be popped by the next search.
      queue.Clear();
      return true;
    }
    vNeighbours.clear();
    GetNeighbours(q, vNeighbours);
    for (const GraphStep& step : vNeighbours) {
      CGraphNode* n = step.pNode;
      // A closed node is not reopened, even for a cheaper way.
      if (!n || n->uStamp == generation) continue;
      float c = EdgeCost(q, n, step.edge) + q->fCostSoFar;
      if (!n->IsQueued()) {
        n->fCostSoFar = c;
        n->fHeuristic = Heuristic(n, goal);
        n->pParent = q;
        n->fPriority = c + n->fHeuristic;
        n->arrivingEdge = step.edge;
        queue.Push(n);
      } else if (c < n->fCostSoFar) {
        // The estimate depends only on node and goal, so it is kept: a cost falling from 5 to 3
        // lowers the priority by 2.
        n->fCostSoFar = c;
        n->pParent = q;
        n->fPriority = c + n->fHeuristic;
        n->arrivingEdge = step.edge;
        queue.Update(n);
      }
    }
  }
  return false;
}
