// Nearest-node and nearest-edge queries. Exclusions are marked with the
// generation stamp, so a query costs no set and no clearing.
#include <cfloat>
#include <cmath>

#include "objects/path/PathGraph.h"
#include "spatial/octree/SphereTree.h"

namespace {
// Squared distance from p to the segment a-b; comparing squares spares a root per edge, so callers
// must square their own limits too.
float SegmentDistanceSquared(const TVector3& a, const TVector3& b, const TVector3& p) {
  TVector3 closest;
  ClosestPointOnSegment(closest, a, b, p);
  return (closest - p).LengthSquared();
}
}  // namespace

int C3DPath::NearestEdge(const TVector3& p, const std::vector<int>* excluded) {
  // A fresh generation makes the stamps of earlier queries stale at once. Excluded indices outside
  // the vector are skipped, and repeats merely write the same stamp again.
  const uint32_t generation = NextGeneration();
  if (excluded)
    for (int e : *excluded)
      if (ValidEdge(e)) vEdges[static_cast<size_t>(e)].uStamp = generation;
  int best = -1;
  float bestDist = FLT_MAX;
  for (size_t i = 0; i < vEdges.size(); ++i) {
    const PathEdge& edge = vEdges[i];
    if (edge.IsRemoved() || edge.uStamp == generation) continue;
    float d = SegmentDistanceSquared(vNodes[static_cast<size_t>(edge.iFrom)].position,
                                     vNodes[static_cast<size_t>(edge.iTo)].position, p);
    // The strict comparison lets the lowest index win a tie, which matters for two-way
    // connections: both halves span the same two nodes and so lie equally far from p.
    if (d < bestDist) {
      bestDist = d;
      best = static_cast<int>(i);
    }
  }
  return best;
}

void C3DPath::EdgesWithin(const TVector3& p, float radius, std::vector<int>& out, const std::vector<int>* excluded) {
  const uint32_t generation = NextGeneration();
  if (excluded)
    for (int e : *excluded)
      if (ValidEdge(e)) vEdges[static_cast<size_t>(e)].uStamp = generation;
  const float r2 = radius * radius;
  for (size_t i = 0; i < vEdges.size(); ++i) {
    const PathEdge& edge = vEdges[i];
    if (edge.IsRemoved() || edge.uStamp == generation) continue;
    float d = SegmentDistanceSquared(vNodes[static_cast<size_t>(edge.iFrom)].position,
                                     vNodes[static_cast<size_t>(edge.iTo)].position, p);
    // Strictly less: with radius 5 an edge exactly 5 away (25 < 25) is left out, and radius 0
    // finds nothing.
    if (d < r2) out.push_back(static_cast<int>(i));
  }
}

int C3DPath::NearestNode(const TVector3& p, const std::vector<int>* excluded) {
  const uint32_t generation = NextGeneration();
  if (excluded)
    for (int n : *excluded)
      if (ValidNode(n)) vNodes[static_cast<size_t>(n)].uStamp = generation;
  int best = -1;
  // Holds a plain distance, not a square, because the x and y tests below compare against it
  // directly; it is squared only for the final test.
  float bestDist = 100000.0f;
  for (size_t i = 0; i < vNodes.size(); ++i) {
    const CPathNode& node = vNodes[i];
    if (node.iFirstEdge < 0 || node.uStamp == generation) continue;
    TVector3 d = node.position - p;
    // Cheap rejection before the full length: once a node at offset (3, 4, 0) has set bestDist to
    // 5, one with an x offset of 6 is dropped here. A node without edges never gets this far, as
    // no path could leave it.
    if (std::fabs(d.x) < bestDist && std::fabs(d.y) < bestDist) {
      float d2 = d.LengthSquared();
      if (d2 < bestDist * bestDist) {
        bestDist = std::sqrt(d2);
        best = static_cast<int>(i);
      }
    }
  }
  return best;
}

void C3DPath::NodesWithin(const TVector3& p, float radius, std::vector<int>& out, const std::vector<int>* excluded) {
  const uint32_t generation = NextGeneration();
  if (excluded)
    for (int n : *excluded)
      if (ValidNode(n)) vNodes[static_cast<size_t>(n)].uStamp = generation;
  const float r2 = radius * radius;
  for (size_t i = 0; i < vNodes.size(); ++i) {
    const CPathNode& node = vNodes[i];
    if (node.iFirstEdge < 0 || node.uStamp == generation) continue;
    TVector3 d = node.position - p;
    // Inclusive, unlike EdgesWithin: at radius 5 a node at offset (3, 4, 0) gives 25 <= 25 and is
    // reported. Results are appended, so whatever out already held stays.
    if (std::fabs(d.x) <= radius && std::fabs(d.y) <= radius && d.LengthSquared() <= r2)
      out.push_back(static_cast<int>(i));
  }
}
