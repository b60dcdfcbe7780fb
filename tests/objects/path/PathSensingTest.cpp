#include <gtest/gtest.h>

#include "objects/ai/AISensing.h"
#include "objects/path/PathGraph.h"
#include "objects/path/PathGraphAccessImpl.h"
#include "spatial/octree/Octree.h"
#include "support/WorldTestObjects.h"

// With the path graphs registered, the scripts' sensing finds a graph's
// nearest node in the world (nothing in the way), and passes over the
// excluded ones through the same answers.
TEST(PathSensing, NearestNodeThroughTheRegisteredGraphs) {
  CWorldLog log;
  CProbeWorld world(log);
  world.GetOctree()->CreateRoot(TAabb{{-100, -100, -100}, {100, 100, 100}});
  CPathGraphs graphs;
  SetPathGraphAccess(&graphs);
  C3DPath graph;
  int near = graph.FindOrAddNode(TVector3(1, 0, 0), 0.01f);
  int far = graph.FindOrAddNode(TVector3(10, 0, 0), 0.01f);
  graph.AddLink(TVector3(1, 0, 0), TVector3(10, 0, 0), "", 0.01f);
  EXPECT_EQ(graphs.AsPathGraph(&graph), &graph);
  EXPECT_EQ(GetNearestPathNode(&graph, TVector3(0, 0, 0), 0), near);
  EXPECT_EQ(graphs.NearestNode(&graph, TVector3(0, 0, 0), {near}), far);
  TVector3 at;
  EXPECT_TRUE(graphs.GetNodePosition(&graph, far, at));
  EXPECT_EQ(at.x, 10.0f);
  EXPECT_FALSE(graphs.GetNodePosition(&graph, 99, at));
  // Outside the octree's root nothing is found.
  EXPECT_EQ(GetNearestPathNode(&graph, TVector3(500, 0, 0), 0), -1);
  SetPathGraphAccess(nullptr);
}
