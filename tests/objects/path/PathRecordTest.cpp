/*
 * Checks how C3DPath loads from a byte record. WritePathRecord turns a graph built in memory into
 * bytes of a chosen version, LoadFromRecord reads them back, and ExpectSameGraph compares the
 * result slot by slot. Damaged records are made from a good one by cutting it or by overwriting
 * one 32-bit field, with EdgeFieldOffset101 locating the fields of an edge. A refused record must
 * leave an empty graph behind.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "PathRecordWriter.h"
#include "core/ByteStream.h"
#include "objects/path/PathGraph.h"

namespace {

// Sixteen different bytes, so that any change in their order shows.
const uint8_t kGuid[16] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16};

// A small graph with a one-way edge, a removed edge and two names.
void BuildSample(C3DPath& g) {
  g.AddLink(TVector3(0, 0, 0), TVector3(4, 0, 0), "road", 0.01f);
  g.AddLink(TVector3(4, 0, 0), TVector3(4, 3, 1), "stairs", 0.01f);
  g.AddLink(TVector3(4, 3, 1), TVector3(0, 3, 1), "road", 0.01f);
  // Both calls find existing corners, nodes 3 and 0, so the edge closes the loop in one direction
  // without adding nodes.
  int a = g.FindOrAddNode(TVector3(0, 3, 1), 0.01f);
  int b = g.FindOrAddNode(TVector3(0, 0, 0), 0.01f);
  PathEdge drop = g.NewEdge();
  drop.fCost = 3.5f;
  g.AddEdge(a, b, drop);
  // The first edge of node 1 is the way back to node 0. Removing it leaves 0 -> 1 without a twin,
  // and the marked slot stays among the seven edges, so the record carries it too.
  g.RemoveEdge(g.GetEdgeOfNode(1, 0));
}

// Compares exactly, floats included, and covers removed slots and ring links, so a loader that
// rebuilt or renumbered the edges would fail here.
void ExpectSameGraph(const C3DPath& x, const C3DPath& y) {
  ASSERT_EQ(x.GetNodes().size(), y.GetNodes().size());
  ASSERT_EQ(x.GetEdges().size(), y.GetEdges().size());
  EXPECT_EQ(x.GetNames(), y.GetNames());
  for (size_t i = 0; i < x.GetNodes().size(); ++i) {
    EXPECT_EQ(x.GetNodes()[i].iFirstEdge, y.GetNodes()[i].iFirstEdge);
    EXPECT_EQ(x.GetNodes()[i].position, y.GetNodes()[i].position);
  }
  for (size_t i = 0; i < x.GetEdges().size(); ++i) {
    const PathEdge &a = x.GetEdges()[i], &b = y.GetEdges()[i];
    EXPECT_EQ(a.iFrom, b.iFrom);
    EXPECT_EQ(a.iTo, b.iTo);
    EXPECT_EQ(a.iTwin, b.iTwin);
    EXPECT_EQ(a.iNext, b.iNext);
    EXPECT_EQ(a.iPrev, b.iPrev);
    EXPECT_EQ(a.iName, b.iName);
    EXPECT_EQ(a.fCost, b.fCost);
  }
  EXPECT_EQ(x.box.min, y.box.min);
  EXPECT_EQ(x.box.max, y.box.max);
}

TEST(PathGraphRecord, Versions100And101LoadTheSameGraph) {
  C3DPath source;
  BuildSample(source);
  std::vector<uint8_t> r100 = WritePathRecord(source, 100, 77, kGuid);
  std::vector<uint8_t> r101 = WritePathRecord(source, 101, 77, kGuid);
  // A version 100 node entry is 28 bytes longer, which makes 112 bytes for the four nodes.
  EXPECT_EQ(r100.size() - r101.size(), source.GetNodes().size() * 28);
  C3DPath g100, g101;
  ASSERT_TRUE(g100.LoadFromRecord(r100.data(), r100.size()));
  ASSERT_TRUE(g101.LoadFromRecord(r101.data(), r101.size()));
  ExpectSameGraph(g100, g101);
  ExpectSameGraph(g101, source);
  for (const C3DPath* g : {&g100, &g101}) {
    EXPECT_EQ(g->GetGraphId(), 77);
    EXPECT_EQ(g->GetVersion(), g == &g100 ? 100 : 101);
    EXPECT_EQ(std::memcmp(g->GetGuid().bytes, kGuid, 16), 0);
    EXPECT_TRUE(g->OwnsElements());
  }
  std::vector<GraphStep> path;
  // The way is 0, 1, 2, 3, since the closing edge runs from 3 to 0 only. The path is stored goal
  // first, so its back is the start.
  ASSERT_TRUE(g100.FindPath(0, 3, &path));
  EXPECT_EQ(g100.NodeIndexOf(path.back().pNode), 0);
  g101.Compact();
  EXPECT_EQ(g101.GetEdges().size(), source.GetEdges().size() - 1);
}

TEST(PathGraphRecord, UnknownVersionKeepsOnlyTheVersion) {
  C3DPath source;
  BuildSample(source);
  std::vector<uint8_t> rec = WritePathRecord(source, 102, 5, kGuid);
  C3DPath g;
  const plat::Guid before = g.GetGuid();
  EXPECT_FALSE(g.LoadFromRecord(rec.data(), rec.size()));
  EXPECT_EQ(g.GetVersion(), 102);
  // The id 5 in the record must not be taken over, and the graph keeps the identity it was created
  // with.
  EXPECT_EQ(g.GetGraphId(), 0);
  EXPECT_EQ(std::memcmp(g.GetGuid().bytes, before.bytes, 16), 0);
  EXPECT_TRUE(g.GetNodes().empty());
}

TEST(PathGraphRecord, CorruptRecordsAreRefusedAndLeaveAnEmptyGraph) {
  C3DPath source;
  source.AddLink(TVector3(0, 0, 0), TVector3(1, 0, 0), "a", 0.01f);
  source.AddLink(TVector3(1, 0, 0), TVector3(1, 1, 0), "b", 0.01f);
  const std::vector<uint8_t> good = WritePathRecord(source, 101, 1, kGuid);
  const size_t n = source.GetNodes().size(), m = source.GetEdges().size();
  // The case values rely on these sizes: with three nodes and four edges, 3 is the first missing
  // node and 4 the first index past the edges. Edges 0 to 3 run 0 -> 1, 1 -> 0, 1 -> 2 and 2 -> 1.
  ASSERT_EQ(m, 4u);
  struct Case {
    const char* what;
    size_t at;  // byte offset patched with value, or SIZE_MAX to cut the record at value
    uint32_t value;
  };
  // Each case breaks one rule. The huge counts must be refused before a size computed from them
  // can overflow. Node 1's ring holds edges 1 and 2, so a previous link to edge 3 disagrees with
  // it. Node 0 cannot start at edge 1, which leaves node 1, and node 2 cannot be without a first
  // edge while edge 3 leaves it.
  const Case cases[] = {
      {"cut inside the header", SIZE_MAX, 20},
      {"cut inside the edges", SIZE_MAX, uint32_t(EdgeFieldOffset101(n, 2, 0))},
      {"last name without terminator", SIZE_MAX, uint32_t(good.size() - 1)},
      {"node count past the end", 8, 1000},
      {"huge edge count", 12, 0xFFFFFFFFu},
      {"huge name count", 16, 0x7FFFFFFFu},
      {"edge to a missing node", EdgeFieldOffset101(n, 1, 8), 3},
      {"edge from a negative node", EdgeFieldOffset101(n, 1, 4), uint32_t(-7)},
      {"next past the edges", EdgeFieldOffset101(n, 0, 16), 4},
      {"ring links disagree", EdgeFieldOffset101(n, 1, 20), 3},
      {"twin past the edges", EdgeFieldOffset101(n, 0, 12), 9},
      {"name past the names", EdgeFieldOffset101(n, 0, 24), 2},
      {"first edge not the node's own", C3DPath::kRecordHeaderSize, 1},
      {"first edge past the edges", C3DPath::kRecordHeaderSize, 40},
      {"ring without entry", C3DPath::kRecordHeaderSize + 2 * C3DPath::kNodeEntrySize101, uint32_t(-1)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A fresh copy for each case keeps the damage from adding up.
    std::vector<uint8_t> rec = good;
    if (c.at == SIZE_MAX)
      rec.resize(c.value);
    else
      WriteU32(rec.data() + c.at, c.value);
    C3DPath g;
    EXPECT_FALSE(g.LoadFromRecord(rec.data(), rec.size()));
    EXPECT_TRUE(g.GetNodes().empty());
    EXPECT_TRUE(g.GetEdges().empty());
    EXPECT_EQ(g.GetGraphId(), 0);
    EXPECT_EQ(g.NearestNode(TVector3(0, 0, 0), nullptr), -1);
  }
  C3DPath g;
  EXPECT_FALSE(g.LoadFromRecord(nullptr, 0));
  // The same object loads the unpatched record after a refusal, which also shows that the cases
  // above failed because of their patches.
  EXPECT_TRUE(g.LoadFromRecord(good.data(), good.size()));
}

TEST(PathGraphRecord, StaleTwinIsDroppedNotFatal) {
  C3DPath source;
  source.AddLink(TVector3(0, 0, 0), TVector3(1, 0, 0), "", 0.01f);
  source.AddLink(TVector3(1, 0, 0), TVector3(1, 1, 0), "", 0.01f);
  std::vector<uint8_t> rec = WritePathRecord(source, 101, 1, kGuid);
  const size_t n = source.GetNodes().size();
  // Edge 0 (0 -> 1) claims edge 2 (1 -> 2) as its way back.
  WriteU32(rec.data() + EdgeFieldOffset101(n, 0, 12), 2);
  C3DPath g;
  ASSERT_TRUE(g.LoadFromRecord(rec.data(), rec.size()));
  // Edge 2 does not lead from 1 back to 0, so the claim is cleared and the record still loads.
  // Edge 1's own claim on edge 0 is correct and stays, so after loading a twin link may hold in
  // one direction only.
  EXPECT_EQ(g.GetEdges()[0].iTwin, -1);
  EXPECT_EQ(g.GetEdges()[1].iTwin, 0);
}

TEST(PathGraphRecord, EmptyGraphRecordLoads) {
  C3DPath source;
  std::vector<uint8_t> rec = WritePathRecord(source, 101, 9, kGuid);
  // Without nodes, edges or names the record is just its header.
  ASSERT_EQ(rec.size(), C3DPath::kRecordHeaderSize);
  C3DPath g;
  EXPECT_TRUE(g.LoadFromRecord(rec.data(), rec.size()));
  EXPECT_EQ(g.GetGraphId(), 9);
  std::vector<GraphStep> path;
  // With no nodes index 0 is out of range, so even the path from a node to itself fails.
  EXPECT_FALSE(g.FindPath(0, 0, &path));
}

}  // namespace
