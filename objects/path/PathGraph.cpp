/*
 * Keeps a path graph as vectors of nodes and directed edges that refer to each other by index, so
 * the references survive a vector's growth. The edges leaving a node form a closed ring through
 * iNext and iPrev, entered at iFirstEdge; AddEdge builds it, and the lookups walk it until they
 * are back at the first edge. AddLink turns two positions into a pair of twin edges. FindPath
 * passes node pointers to the base search, which calls back for neighbours, costs and estimates.
 */
#include "objects/path/PathGraph.h"

#include <cmath>
#include <cstring>

#include "core/DebugLog.h"
#include "spatial/octree/ObjectFlags.h"

C3DPath::C3DPath() : guid(plat::CreateGuid()) {
  uObjectFlags = ObjectFlags::Path | ObjectFlags::Renderable;
}

void C3DPath::Clear() {
  vEdges.clear();
  vNodes.clear();
  vNames.clear();
  iHighlightedNode = -1;
  box = TAabb{{0, 0, 0}, {0, 0, 0}};
}

void C3DPath::ClearStamps() {
  for (CPathNode& n : vNodes) n.uStamp = 0;
  for (PathEdge& e : vEdges) e.uStamp = 0;
}

void C3DPath::ReportBrokenRing(int node) const {
  DebugPrintf("C3DPath: edge ring of node %d does not close; walk stopped.\n", node);
}

void C3DPath::GetNeighbours(CGraphNode* graphNode, std::vector<GraphStep>& out) {
  int node = NodeIndexOf(graphNode);
  if (node < 0) return;
  const int first = vNodes[static_cast<size_t>(node)].iFirstEdge;
  if (!ValidEdge(first)) return;
  // A sound ring closes within as many steps as there are edges; going past that means it loops
  // without returning to first, so the walk stops instead of hanging.
  size_t steps = 0;
  int e = first;
  do {
    PathEdge& edge = vEdges[static_cast<size_t>(e)];
    if (edge.uStamp == uGeneration) {
      DebugPrintf("This is just a junk debug string.\n");
    } else if (ValidNode(edge.iTo)) {
      // The datum is the index plus one because 0 marks the start step: edge 0 travels as 1, and
      // EdgeCost converts it back.
      out.push_back({&vNodes[static_cast<size_t>(edge.iTo)], static_cast<GraphEdgeDatum>(e + 1)});
    }
    e = edge.iNext;
    if (++steps > vEdges.size() || !ValidEdge(e)) {
      ReportBrokenRing(node);
      return;
    }
  } while (e != first);
}

float C3DPath::EdgeCost(CGraphNode*, CGraphNode*, GraphEdgeDatum datum) {
  int e = EdgeIndexOfDatum(datum);
  return ValidEdge(e) ? vEdges[static_cast<size_t>(e)].fCost : 0.0f;
}

float C3DPath::Heuristic(CGraphNode* node, CGraphNode* goal) {
  const TVector3& a = static_cast<CPathNode*>(node)->position;
  const TVector3& b = static_cast<CPathNode*>(goal)->position;
  return ApproxVectorLength(a - b);
}

// The steps in out point into vNodes, so they must be used before a node is added or the graph is
// compacted.
bool C3DPath::FindPath(int start, int goal, std::vector<GraphStep>* out) {
  if (!ValidNode(start) || !ValidNode(goal)) return false;
  return CDirectedGraph::FindPath(&vNodes[static_cast<size_t>(start)], &vNodes[static_cast<size_t>(goal)], out);
}

// A pointer from outside vNodes answers -1.
int C3DPath::NodeIndexOf(const CGraphNode* node) const {
  if (!node || vNodes.empty()) return -1;
  const CPathNode* p = static_cast<const CPathNode*>(node);
  if (p < vNodes.data() || p >= vNodes.data() + vNodes.size()) return -1;
  return static_cast<int>(p - vNodes.data());
}

PathEdge C3DPath::NewEdge() { return PathEdge{}; }

// The first point replaces the box, since growing the zero box that Clear leaves would pull in the
// origin.
void C3DPath::GrowBox(const TVector3& p, bool first) {
  if (first)
    box.SetFromPoints(p, p);
  else
    box.AddPoint(p);
}

// Answers the first node within tolerance, not the nearest. The comparisons are strict, so a
// tolerance of 0 always adds a node.
int C3DPath::FindOrAddNode(const TVector3& position, float tolerance) {
  GrowBox(position, vNodes.empty());
  const float tol2 = tolerance * tolerance;
  for (size_t i = 0; i < vNodes.size(); ++i) {
    TVector3 d = vNodes[i].position - position;
    if (std::fabs(d.x) < tolerance && std::fabs(d.y) < tolerance && d.LengthSquared() < tol2)
      return static_cast<int>(i);
  }
  CPathNode node;
  node.position = position;
  vNodes.push_back(node);
  return static_cast<int>(vNodes.size() - 1);
}

// from must be a valid index; it is not checked here.
int C3DPath::FindEdge(int from, int to) const {
  const int first = vNodes[static_cast<size_t>(from)].iFirstEdge;
  if (!ValidEdge(first)) return -1;
  size_t steps = 0;
  int e = first;
  do {
    const PathEdge& edge = vEdges[static_cast<size_t>(e)];
    if (edge.iTo == to) return e;
    e = edge.iNext;
    if (++steps > vEdges.size() || !ValidEdge(e)) {
      ReportBrokenRing(from);
      return -1;
    }
  } while (e != first);
  return -1;
}

int C3DPath::AddEdge(int from, int to, PathEdge edge) {
  if (!ValidNode(from) || !ValidNode(to)) {
    DebugPrintf("C3DPath: edge %d -> %d names a missing node; not added.\n", from, to);
    return -1;
  }
  int existing = FindEdge(from, to);
  // The existing edge keeps its cost and name; those passed in are dropped.
  if (existing >= 0) {
    DebugPrintf("C3DPath: warning adding duplicate edge!!!\n");
    return existing;
  }
  edge.iFrom = from;
  edge.iTo = to;
  const int i = static_cast<int>(vEdges.size());
  CPathNode& node = vNodes[static_cast<size_t>(from)];
  if (node.iFirstEdge < 0) {
    node.iFirstEdge = i;
    edge.iNext = edge.iPrev = i;
  } else {
    // Splices the new edge in right after the first: a ring 0, 1 that gains edge 2 becomes 0, 2,
    // 1. This comes before the push_back because first refers into vEdges, which may move as it
    // grows.
    PathEdge& first = vEdges[static_cast<size_t>(node.iFirstEdge)];
    edge.iPrev = node.iFirstEdge;
    edge.iNext = first.iNext;
    vEdges[static_cast<size_t>(first.iNext)].iPrev = i;
    first.iNext = i;
  }
  // The first direction added finds no way back and keeps -1; adding the second finds it and sets
  // both twins.
  edge.iTwin = FindEdge(to, from);
  vEdges.push_back(edge);
  if (edge.iTwin >= 0) vEdges[static_cast<size_t>(edge.iTwin)].iTwin = i;
  return i;
}

int C3DPath::NameIndex(const char* name) {
  if (!name) name = "";
  for (size_t i = 0; i < vNames.size(); ++i)
    if (vNames[i] == name) return static_cast<int>(i);
  vNames.emplace_back(name);
  return static_cast<int>(vNames.size() - 1);
}

// One edge value serves both directions, as AddEdge takes a copy and fills in the ends, ring and
// twin. The answer is the index of the a to b edge, which may be one that already existed.
int C3DPath::AddLink(const TVector3& a, const TVector3& b, const char* name, float tolerance) {
  bOwnsElements = true;
  PathEdge edge = NewEdge();
  edge.fCost = (b - a).Length();
  edge.iName = NameIndex(name);
  int na = FindOrAddNode(a, tolerance);
  int nb = FindOrAddNode(b, tolerance);
  int first = AddEdge(na, nb, edge);
  AddEdge(nb, na, edge);
  return first;
}

// Edge costs stay as they are, since moving every node alike changes no length.
void C3DPath::Translate(const TVector3& offset) {
  for (CPathNode& n : vNodes) n.position += offset;
  box.min += offset;
  box.max += offset;
}

int C3DPath::CountEdges(int node) const {
  if (!ValidNode(node)) return 0;
  const int first = vNodes[static_cast<size_t>(node)].iFirstEdge;
  if (!ValidEdge(first)) return 0;
  int count = 0;
  int e = first;
  do {
    ++count;
    e = vEdges[static_cast<size_t>(e)].iNext;
    if (static_cast<size_t>(count) > vEdges.size() || !ValidEdge(e)) {
      ReportBrokenRing(node);
      return count;
    }
  } while (e != first);
  return count;
}

int C3DPath::GetEdgeOfNode(int node, int k) const {
  if (!ValidNode(node)) return -1;
  int e = vNodes[static_cast<size_t>(node)].iFirstEdge;
  if (!ValidEdge(e)) return -1;
  // Only the ring's length matters past one round.
  int count = CountEdges(node);
  if (k < 0) return -1;
  // k wraps round the ring: with 3 edges, 4 gives the same edge as 1. The count is at least 1
  // because the first edge is valid, and the walk stays on edges CountEdges has already visited.
  k %= count;
  for (int i = 0; i < k; ++i) e = vEdges[static_cast<size_t>(e)].iNext;
  return e;
}
