/*
 * Exercises C3DPath in memory: adding nodes, edges and links, searching, removing, compacting and
 * nearest queries. Elements are addressed by index. The edges leaving a node form a ring entered
 * through iFirstEdge, and iTwin names the edge running the opposite way, or is -1. Removing an
 * edge marks its slot and leaves the indices alone; Compact then erases the marked slots and
 * renumbers, so indices taken earlier must be looked up again.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "objects/path/PathGraph.h"
#include "platform/PlatformRandom.h"

namespace {

// A w-by-h lattice of two-way links one unit apart, node i at (i % w, i / w).
void BuildLattice(C3DPath& g, int w, int h) {
  // Linking just to the right and upwards is enough, because AddLink makes both directions.
  // Positions met again fall within the 0.01 tolerance and reuse their node.
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      TVector3 p(float(x), float(y), 0);
      if (x + 1 < w) g.AddLink(p, TVector3(float(x + 1), float(y), 0), "", 0.01f);
      if (y + 1 < h) g.AddLink(p, TVector3(float(x), float(y + 1), 0), "", 0.01f);
    }
}

// Compares exactly, which works for the small whole coordinates used here, and gives -1 when no
// node matches.
int NodeAt(const C3DPath& g, float x, float y) {
  for (size_t i = 0; i < g.GetNodes().size(); ++i)
    if (g.GetNodes()[i].position == TVector3(x, y, 0)) return int(i);
  return -1;
}

// The path runs goal to start, each step reached from the next one over a
// live edge.
void ExpectValidPath(const C3DPath& g, const std::vector<GraphStep>& path, int start, int goal) {
  // A failed ASSERT leaves this helper but not the calling test, which carries on.
  ASSERT_FALSE(path.empty());
  EXPECT_EQ(g.NodeIndexOf(path.front().pNode), goal);
  EXPECT_EQ(g.NodeIndexOf(path.back().pNode), start);
  // The start was reached over no edge, and a datum of 0 says so. Edge index 0 is a real edge, so
  // a datum has to go through EdgeIndexOfDatum before it is used as an index.
  EXPECT_EQ(path.back().edge, 0u);
  for (size_t i = 0; i + 1 < path.size(); ++i) {
    int e = C3DPath::EdgeIndexOfDatum(path[i].edge);
    ASSERT_GE(e, 0);
    const PathEdge& edge = g.GetEdges()[size_t(e)];
    EXPECT_FALSE(edge.IsRemoved());
    EXPECT_EQ(edge.iTo, g.NodeIndexOf(path[i].pNode));
    EXPECT_EQ(edge.iFrom, g.NodeIndexOf(path[i + 1].pNode));
  }
}

TEST(PathGraphSearch, PathToItselfIsOneStep) {
  C3DPath g;
  BuildLattice(g, 2, 2);
  std::vector<GraphStep> path;
  ASSERT_TRUE(g.FindPath(0, 0, &path));
  ASSERT_EQ(path.size(), 1u);
  EXPECT_EQ(g.NodeIndexOf(path[0].pNode), 0);
  EXPECT_EQ(path[0].edge, 0u);
}

TEST(PathGraphSearch, OneWayEdgeIsNotWalkedBackwards) {
  C3DPath g;
  int a = g.FindOrAddNode(TVector3(0, 0, 0), 0.01f);
  int b = g.FindOrAddNode(TVector3(5, 0, 0), 0.01f);
  PathEdge e = g.NewEdge();
  e.fCost = 5.0f;
  g.AddEdge(a, b, e);
  std::vector<GraphStep> path;
  // The one edge runs from a to b, so the search from b finds nothing and leaves the path empty.
  EXPECT_FALSE(g.FindPath(b, a, &path));
  EXPECT_TRUE(path.empty());
  ASSERT_TRUE(g.FindPath(a, b, &path));
  ExpectValidPath(g, path, a, b);
}

TEST(PathGraphSearch, FindsValidPathsAcrossLatticeRepeatedly) {
  C3DPath g;
  BuildLattice(g, 8, 8);
  int start = NodeAt(g, 0, 0), goal = NodeAt(g, 7, 5);
  std::vector<GraphStep> path;
  // Repeated searches must not be disturbed by stamps or parents of the last.
  for (int round = 0; round < 3; ++round) {
    path.clear();
    ASSERT_TRUE(g.FindPath(start, goal, &path));
    ExpectValidPath(g, path, start, goal);
  }
  path.clear();
  ASSERT_TRUE(g.FindPath(goal, start, &path));
  ExpectValidPath(g, path, goal, start);
  // A null node, a null result list and an index past the 64 nodes are refused, not followed.
  EXPECT_FALSE(g.FindPath(nullptr, path[0].pNode, &path));
  EXPECT_FALSE(g.FindPath(0, 1, nullptr));
  EXPECT_FALSE(g.FindPath(0, 1000, &path));
}

TEST(PathGraphSearch, RoutesAroundARemovedNode) {
  C3DPath g;
  BuildLattice(g, 3, 3);
  int centre = NodeAt(g, 1, 1), left = NodeAt(g, 0, 1), right = NodeAt(g, 2, 1);
  // The straight way (0, 1), (1, 1), (2, 1) is now closed, so the path must go round by the top or
  // bottom row. Without a Compact the indices taken above stay valid.
  g.RemoveNode(centre);
  std::vector<GraphStep> path;
  ASSERT_TRUE(g.FindPath(left, right, &path));
  ExpectValidPath(g, path, left, right);
  for (const GraphStep& s : path) EXPECT_NE(g.NodeIndexOf(s.pNode), centre);
}

TEST(PathGraphEdit, AddEdgeLinksRingAndTwinAndRefusesDuplicates) {
  C3DPath g;
  int a = g.FindOrAddNode(TVector3(0, 0, 0), 0.01f);
  int b = g.FindOrAddNode(TVector3(1, 0, 0), 0.01f);
  int c = g.FindOrAddNode(TVector3(0, 1, 0), 0.01f);
  // 0.005 away is inside the 0.01 tolerance, so the existing node is returned.
  EXPECT_EQ(g.FindOrAddNode(TVector3(0.005f, 0, 0), 0.01f), a);
  int ab = g.AddEdge(a, b, g.NewEdge());
  int ac = g.AddEdge(a, c, g.NewEdge());
  // A second edge between the same nodes in the same direction is not added; the index of the
  // first comes back.
  EXPECT_EQ(g.AddEdge(a, b, g.NewEdge()), ab);
  EXPECT_EQ(g.GetEdges().size(), 2u);
  EXPECT_EQ(g.CountEdges(a), 2);
  EXPECT_EQ(g.GetEdgeOfNode(a, 0), ab);
  EXPECT_EQ(g.GetEdgeOfNode(a, 1), ac);
  EXPECT_EQ(g.GetEdgeOfNode(a, 2), ab);  // wraps round the ring
  EXPECT_EQ(g.GetEdges()[size_t(ab)].iTwin, -1);
  // The twin is set once the opposite edge exists, and on both edges at the same time.
  int ba = g.AddEdge(b, a, g.NewEdge());
  EXPECT_EQ(g.GetEdges()[size_t(ab)].iTwin, ba);
  EXPECT_EQ(g.GetEdges()[size_t(ba)].iTwin, ab);
  EXPECT_EQ(g.AddEdge(a, 99, g.NewEdge()), -1);
  // The count covers edges leaving a node, so the incoming edge from a does not show.
  EXPECT_EQ(g.CountEdges(c), 0);
  EXPECT_EQ(g.GetEdgeOfNode(c, 0), -1);
}

TEST(PathGraphEdit, AddLinkMakesTwoWayNamedConnection) {
  C3DPath g;
  EXPECT_FALSE(g.OwnsElements());
  int e = g.AddLink(TVector3(0, 0, 0), TVector3(3, 4, 0), "bridge", 0.01f);
  g.AddLink(TVector3(3, 4, 0), TVector3(3, 8, 0), "bridge", 0.01f);
  EXPECT_TRUE(g.OwnsElements());
  ASSERT_EQ(g.GetNames().size(), 1u);
  EXPECT_EQ(g.GetNames()[0], "bridge");
  const PathEdge& ab = g.GetEdges()[size_t(e)];
  // The cost is the length of the link: the square root of 9 + 16.
  EXPECT_FLOAT_EQ(ab.fCost, 5.0f);
  EXPECT_EQ(ab.iName, 0);
  EXPECT_EQ(g.GetEdges()[size_t(ab.iTwin)].iTwin, e);
  // The links meet at (3, 4, 0), so four end points make three nodes.
  EXPECT_EQ(g.GetNodes().size(), 3u);
  EXPECT_EQ(g.box.min, TVector3(0, 0, 0));
  EXPECT_EQ(g.box.max, TVector3(3, 8, 0));
  g.Translate(TVector3(1, 1, 1));
  EXPECT_EQ(g.GetNodes()[0].position, TVector3(1, 1, 1));
  EXPECT_EQ(g.box.max, TVector3(4, 9, 1));
}

TEST(PathGraphEdit, RemovingTheOnlyEdgeThenCompactingErasesBothEnds) {
  C3DPath g;
  int a = g.FindOrAddNode(TVector3(0, 0, 0), 0.01f);
  int b = g.FindOrAddNode(TVector3(1, 0, 0), 0.01f);
  // This link takes nodes 2 and 3 and edges 0 and 1, so it has to survive the erasing of nodes in
  // front of it.
  g.AddLink(TVector3(5, 0, 0), TVector3(6, 0, 0), "", 0.01f);
  int ab = g.AddEdge(a, b, g.NewEdge());
  g.RemoveEdge(ab);
  EXPECT_EQ(g.GetNodes()[size_t(a)].iFirstEdge, -1);
  EXPECT_TRUE(g.GetEdges()[size_t(ab)].IsRemoved());
  g.RemoveEdge(ab);  // a second removal changes nothing
  g.Compact();
  ASSERT_EQ(g.GetNodes().size(), 2u);
  ASSERT_EQ(g.GetEdges().size(), 2u);
  // The node moved from index 2 to 0, and the edges' iFrom and iTo must have moved with it.
  EXPECT_EQ(g.GetNodes()[0].position, TVector3(5, 0, 0));
  EXPECT_EQ(g.GetEdges()[0].iFrom, 0);
  EXPECT_EQ(g.GetEdges()[0].iTo, 1);
  EXPECT_EQ(g.GetEdges()[0].iTwin, 1);
  EXPECT_EQ(g.CountEdges(0), 1);
  std::vector<GraphStep> path;
  EXPECT_TRUE(g.FindPath(1, 0, &path));
}

TEST(PathGraphEdit, CompactKeepsSinkOfOneWayEdgeAndDropsStaleTwins) {
  C3DPath g;
  int lone = g.FindOrAddNode(TVector3(-1, 0, 0), 0.01f);  // erased: nothing touches it
  (void)lone;
  int a = g.FindOrAddNode(TVector3(0, 0, 0), 0.01f);
  int b = g.FindOrAddNode(TVector3(1, 0, 0), 0.01f);
  int c = g.FindOrAddNode(TVector3(2, 0, 0), 0.01f);
  int ab = g.AddEdge(a, b, g.NewEdge());
  int ba = g.AddEdge(b, a, g.NewEdge());
  g.AddEdge(b, c, g.NewEdge());  // c has no edges of its own
  g.RemoveEdge(ab);
  EXPECT_EQ(g.GetEdges()[size_t(ba)].iTwin, -1);
  g.Compact();
  // Only lone is gone. Node c stays because the edge from b still ends there, even though its own
  // ring is empty.
  ASSERT_EQ(g.GetNodes().size(), 3u);
  ASSERT_EQ(g.GetEdges().size(), 2u);
  for (const PathEdge& e : g.GetEdges()) {
    EXPECT_NE(e.iTwin, 0);  // no twin may name the erased edge's old slot
    EXPECT_EQ(e.iTwin, -1);
  }
  int na = NodeAt(g, 0, 0), nb = NodeAt(g, 1, 0), nc = NodeAt(g, 2, 0);
  ASSERT_GE(nc, 0);
  std::vector<GraphStep> path;
  ASSERT_TRUE(g.FindPath(nb, nc, &path));
  ExpectValidPath(g, path, nb, nc);
  path.clear();
  ASSERT_TRUE(g.FindPath(nb, na, &path));
  ExpectValidPath(g, path, nb, na);
}

TEST(PathGraphEdit, RemoveNodeTakesIncomingOneWayEdges) {
  C3DPath g;
  int a = g.FindOrAddNode(TVector3(0, 0, 0), 0.01f);
  int b = g.FindOrAddNode(TVector3(1, 0, 0), 0.01f);
  int c = g.FindOrAddNode(TVector3(2, 0, 0), 0.01f);
  g.AddEdge(a, b, g.NewEdge());
  g.AddEdge(c, b, g.NewEdge());
  g.AddEdge(a, c, g.NewEdge());
  // Node b has no edges of its own, so its ring does not lead to the two that arrive from a and c;
  // they must be found and removed all the same.
  g.RemoveNode(b);
  EXPECT_EQ(g.CountEdges(a), 1);
  EXPECT_EQ(g.CountEdges(c), 0);
  for (const PathEdge& e : g.GetEdges())
    if (!e.IsRemoved()) {
      EXPECT_NE(e.iTo, b);
    }
  g.Compact();
  EXPECT_EQ(g.GetNodes().size(), 2u);
  ASSERT_EQ(g.GetEdges().size(), 1u);
  EXPECT_EQ(g.GetNodes()[size_t(g.GetEdges()[0].iTo)].position, TVector3(2, 0, 0));
}

TEST(PathGraphQuery, NearestAndWithinHonourExclusions) {
  C3DPath g;
  BuildLattice(g, 3, 1);  // nodes at x = 0, 1, 2, edges 0<->1, 1<->2
  // Nearer to the point asked for below than node 0 is, yet passed over for having no edges.
  int isolated = g.FindOrAddNode(TVector3(0.1f, 0, 0), 0.01f);
  int n0 = NodeAt(g, 0, 0), n1 = NodeAt(g, 1, 0);
  EXPECT_EQ(g.NearestNode(TVector3(0.2f, 0, 0), nullptr), n0);  // the isolated node has no edges
  std::vector<int> excluded{n0};
  EXPECT_EQ(g.NearestNode(TVector3(0.2f, 0, 0), &excluded), n1);
  std::vector<int> within;
  // Nodes at exactly the radius count: x = 0 and x = 2 are both 1 away. EdgesWithin below leaves
  // out that limit.
  g.NodesWithin(TVector3(1, 0, 0), 1.0f, within, nullptr);
  EXPECT_EQ(within.size(), 3u);
  within.clear();
  g.NodesWithin(TVector3(1, 0, 0), 1.0f, within, &excluded);
  EXPECT_EQ(within.size(), 2u);
  (void)isolated;

  int e = g.NearestEdge(TVector3(1.5f, 0.2f, 0), nullptr);
  ASSERT_GE(e, 0);
  // Either direction of the link may be returned, so the sum of the end points' x identifies it: 1
  // + 2 = 3 here, 0 + 1 = 1 below.
  EXPECT_EQ(g.GetNodes()[size_t(g.GetEdges()[size_t(e)].iFrom)].position.x +
                g.GetNodes()[size_t(g.GetEdges()[size_t(e)].iTo)].position.x,
            3.0f);
  // Both directions have to be excluded, or the twin would be the nearest edge at the same
  // distance.
  std::vector<int> edgeExcl{e, g.GetEdges()[size_t(e)].iTwin};
  int other = g.NearestEdge(TVector3(1.5f, 0.2f, 0), &edgeExcl);
  EXPECT_EQ(g.GetNodes()[size_t(g.GetEdges()[size_t(other)].iFrom)].position.x +
                g.GetNodes()[size_t(g.GetEdges()[size_t(other)].iTo)].position.x,
            1.0f);
  std::vector<int> edges;
  g.EdgesWithin(TVector3(1.5f, 0.5f, 0), 0.5f, edges, nullptr);  // 0.5 away: not strictly within
  EXPECT_TRUE(edges.empty());
  g.EdgesWithin(TVector3(1.5f, 0.4f, 0), 0.5f, edges, nullptr);
  // Both directions of the link from 1 to 2 are 0.4 away. The other link is about 0.64 away,
  // measured to its end at x = 1.
  EXPECT_EQ(edges.size(), 2u);

  C3DPath empty;
  EXPECT_EQ(empty.NearestNode(TVector3(0, 0, 0), nullptr), -1);
  EXPECT_EQ(empty.NearestEdge(TVector3(0, 0, 0), nullptr), -1);
}

TEST(PathGraphIdentity, FreshGraphsHaveDistinctIdentitiesAndLeaveGameGeneratorAlone) {
  plat::SRand(1234);
  const int expected = plat::Rand();
  plat::SRand(1234);
  C3DPath a, b;
  // With the same seed the first number is unchanged, so making two graphs drew nothing from the
  // game's generator.
  EXPECT_EQ(plat::Rand(), expected);
  EXPECT_NE(std::memcmp(a.GetGuid().bytes, b.GetGuid().bytes, 16), 0);
  EXPECT_EQ(a.GetVersion(), 101);
  EXPECT_EQ(a.uObjectFlags, 0x800200u);
}

}  // namespace
