/*
 * Checks that polyhedra built face by face or as the hull of a point set come out closed and
 * convex, and that integrals over their volume are right. Vertices are added first, because faces
 * are made from the pointers that adding them returns. Check returns 0 for a sound solid and logs
 * what it finds otherwise.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "VClipFixture.h"

TEST(Polyhedron, BoxFromQuadsIsSound) {
  Polyhedron* p = MakeBox({0, 0, 0}, {1, 1, 1});
  EXPECT_EQ(p->vertices.size(), 8u);
  EXPECT_EQ(p->edges.size(), 12u);
  EXPECT_EQ(p->faces.size(), 6u);
  for (const Edge& e : p->edges) {
    EXPECT_NE(e.pLeft, nullptr);
    EXPECT_NE(e.pRight, nullptr);
  }
  EXPECT_EQ(p->Check(), 0);
  const Edge& e = p->edges.front();
  // The x- face is added first and begins v0, v4, so that pair makes the first edge.
  EXPECT_STREQ(e.GetName(), "v0:v4");
  delete p;
}

TEST(Polyhedron, CoplanarTrianglesAreReported) {
  Polyhedron* p = new Polyhedron;
  Vertex* v[8];
  // The bits of i select the corner: i = 5 is binary 101 and gives (1, 0, 1).
  for (int i = 0; i < 8; ++i) v[i] = p->AddVertex(Vertex(TVector3(i & 1, (i >> 1) & 1, (i >> 2) & 1)));
  const int quads[6][4] = {{0, 4, 6, 2}, {1, 3, 7, 5}, {0, 1, 5, 4}, {2, 6, 7, 3}, {0, 2, 3, 1}, {4, 5, 7, 6}};
  for (const auto& q : quads) {
    p->AddFace("t", {v[q[0]], v[q[1]], v[q[2]]}, false);
    p->AddFace("t", {v[q[0]], v[q[2]], v[q[3]]}, false);
  }
  testing::internal::CaptureStderr();
  // Each quad is cut along the diagonal from its first to its third corner. The two halves are
  // coplanar, so that edge is flat, giving six reports, one for each side of the cube.
  EXPECT_EQ(p->Check(), 1);
  std::string err = testing::internal::GetCapturedStderr();
  size_t count = 0;
  for (size_t pos = err.find("nonconvex edge"); pos != std::string::npos; pos = err.find("nonconvex edge", pos + 1))
    ++count;
  EXPECT_EQ(count, 6u);
  delete p;
}

TEST(Polyhedron, HullDropsInteriorPointsAndNamesFacets) {
  Polyhedron* p = new Polyhedron;
  for (int i = 0; i < 8; ++i) p->AddVertex(Vertex(TVector3(i & 1, (i >> 1) & 1, (i >> 2) & 1)));
  p->AddVertex(Vertex(TVector3(0.5f, 0.5f, 0.5f)));
  ASSERT_EQ(p->BuildHull(), 0);
  EXPECT_EQ(p->vertices.size(), 8u);
  EXPECT_STREQ(p->faces.front().GetName(), "f0");
  EXPECT_EQ(p->Check(), 0);
  delete p;
}

TEST(HullTree, MassPropertiesOfABox) {
  HullTreeNode node;
  node.SetPolyhedron(MakeBox({0, 0, 0}, {2, 1, 1}));
  node.ComputeMassProperties();
  // The moments are integrals, not averages: volume 2 times the centre (1, 0.5, 0.5) gives first
  // moments of 2 and 1.
  EXPECT_NEAR(node.volume, 2.0f, 1e-5);
  EXPECT_NEAR(node.firstMoments.x, 2.0f, 1e-5);  // centre x = 1
  EXPECT_NEAR(node.firstMoments.y, 1.0f, 1e-5);
  EXPECT_NEAR(node.secondMoments.x, 8.0f / 3.0f, 1e-5);  // ∫x² over [0,2]×[0,1]²
  EXPECT_NEAR(node.productMoments.z, 1.0f, 1e-5);        // ∫xy
  // The radius reaches from the centre to a corner, with half extents of 1, 0.5 and 0.5.
  EXPECT_NEAR(node.radius, std::sqrt(1.0f + 0.25f + 0.25f), 1e-5);
}
