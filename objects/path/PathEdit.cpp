// Removing edges and nodes, and compacting the vectors afterwards.
#include <vector>

#include "core/DebugLog.h"
#include "objects/path/PathGraph.h"

void C3DPath::RemoveEdge(int i) {
  if (!LiveEdge(i)) return;
  PathEdge& edge = vEdges[static_cast<size_t>(i)];
  CPathNode& from = vNodes[static_cast<size_t>(edge.iFrom)];
  if (from.iFirstEdge == i) from.iFirstEdge = edge.iNext == i ? -1 : edge.iNext;
  if (ValidEdge(edge.iNext)) vEdges[static_cast<size_t>(edge.iNext)].iPrev = edge.iPrev;
  if (ValidEdge(edge.iPrev)) vEdges[static_cast<size_t>(edge.iPrev)].iNext = edge.iNext;
  // The way back no longer has a way there.
  if (LiveEdge(edge.iTwin) && vEdges[static_cast<size_t>(edge.iTwin)].iTwin == i)
    vEdges[static_cast<size_t>(edge.iTwin)].iTwin = -1;
  edge.iTwin = edge.iNext = edge.iTo = edge.iFrom = edge.iPrev = -1;
}

void C3DPath::RemoveNode(int node) {
  if (!ValidNode(node)) return;
  std::vector<int> doomed;
  for (size_t e = 0; e < vEdges.size(); ++e) {
    const PathEdge& edge = vEdges[e];
    if (!edge.IsRemoved() && (edge.iFrom == node || edge.iTo == node)) doomed.push_back(static_cast<int>(e));
  }
  for (int e : doomed) RemoveEdge(e);
  if (iHighlightedNode == node) iHighlightedNode = -1;
}

void C3DPath::Compact() {
  // New index of every edge, -1 for an erased one.
  std::vector<int> edgeMap(vEdges.size(), -1);
  int kept = 0;
  for (size_t e = 0; e < vEdges.size(); ++e)
    if (!vEdges[e].IsRemoved()) edgeMap[e] = kept++;
  auto remapEdge = [&](int e) { return ValidEdge(e) ? edgeMap[static_cast<size_t>(e)] : -1; };

  // A node stays while a live edge leaves or enters it: the end of a one-way
  // edge has no ring of its own but is still a place the graph leads to.
  std::vector<char> used(vNodes.size(), 0);
  for (const PathEdge& edge : vEdges) {
    if (edge.IsRemoved()) continue;
    if (ValidNode(edge.iFrom)) used[static_cast<size_t>(edge.iFrom)] = 1;
    if (ValidNode(edge.iTo)) used[static_cast<size_t>(edge.iTo)] = 1;
  }
  std::vector<int> nodeMap(vNodes.size(), -1);
  int keptNodes = 0;
  for (size_t n = 0; n < vNodes.size(); ++n)
    if (used[n]) nodeMap[n] = keptNodes++;
  auto remapNode = [&](int n) { return ValidNode(n) ? nodeMap[static_cast<size_t>(n)] : -1; };

  std::vector<PathEdge> edges;
  edges.reserve(static_cast<size_t>(kept));
  for (const PathEdge& edge : vEdges) {
    if (edge.IsRemoved()) continue;
    PathEdge e = edge;
    e.iNext = remapEdge(edge.iNext);
    e.iPrev = remapEdge(edge.iPrev);
    // A twin that was erased leaves nothing to point at.
    e.iTwin = remapEdge(edge.iTwin);
    e.iFrom = remapNode(edge.iFrom);
    e.iTo = remapNode(edge.iTo);
    edges.push_back(e);
  }
  std::vector<CPathNode> nodes;
  nodes.reserve(static_cast<size_t>(keptNodes));
  for (size_t n = 0; n < vNodes.size(); ++n) {
    if (!used[n]) continue;
    CPathNode node = vNodes[n];
    node.iFirstEdge = remapEdge(node.iFirstEdge);
    nodes.push_back(node);
  }
  iHighlightedNode = remapNode(iHighlightedNode);
  vEdges.swap(edges);
  vNodes.swap(nodes);
}
