// Feeds arbitrary bytes to the path-graph record reader; whatever loads is
// then searched, queried, edited and compacted, which walks every ring and
// index the reader let through.
#include <cstdint>
#include <vector>

#include "objects/path/PathGraph.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  C3DPath graph;
  if (!graph.LoadFromRecord(data, size)) return 0;
  const int n = static_cast<int>(graph.GetNodes().size());
  std::vector<GraphStep> path;
  if (n > 0) graph.FindPath(0, n - 1, &path);
  for (int i = 0; i < n && i < 64; ++i) {
    graph.CountEdges(i);
    graph.GetEdgeOfNode(i, 3);
  }
  std::vector<int> found;
  graph.NearestNode(TVector3(0, 0, 0), nullptr);
  graph.NearestEdge(TVector3(0, 0, 0), nullptr);
  graph.NodesWithin(TVector3(0, 0, 0), 10.0f, found, nullptr);
  graph.EdgesWithin(TVector3(0, 0, 0), 10.0f, found, nullptr);
  if (n > 1) graph.RemoveNode(1);
  if (!graph.GetEdges().empty()) graph.RemoveEdge(0);
  graph.Compact();
  const int m = static_cast<int>(graph.GetNodes().size());
  path.clear();
  if (m > 0) graph.FindPath(m - 1, 0, &path);
  return 0;
}
