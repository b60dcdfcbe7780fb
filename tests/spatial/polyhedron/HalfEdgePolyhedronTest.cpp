/*
 * Builds half-edge meshes from triangle index lists and checks how the half-edges are linked.
 * Half-edges are stored three to a face in index order, which the tests rely on when they address
 * them by number. Well-formed, open and malformed input are covered, then the lifetime of attached
 * user data.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "spatial/polyhedron/HalfEdgePolyhedron.h"

namespace {

void ExpectTwinsConsistent(const CHalfEdgePolyhedron& p) {
  for (const HalfEdge& h : p.halfEdges) {
    // For closed meshes only, since a border edge has no twin. A failed ASSERT leaves just this
    // helper, before the null twin is followed, and the calling test goes on.
    ASSERT_NE(h.twin, nullptr);
    EXPECT_EQ(h.twin->twin, &h);
    EXPECT_EQ(h.twin->start, h.end);
    EXPECT_EQ(h.twin->end, h.start);
    EXPECT_NE(h.twin->face, h.face);
    EXPECT_EQ(h.next->prev, &h);
    EXPECT_EQ(h.next->start, h.end);
  }
}

}  // namespace

TEST(HalfEdgePolyhedron, ClosedTetrahedron) {
  const TVector3 pts[4] = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
  // Each of the six edges is used once in each direction by two faces, for example 0 to 1 in the
  // first and 1 to 0 in the second. That opposite direction is what makes them twins.
  const uint32_t idx[12] = {0, 1, 2, 0, 3, 1, 0, 2, 3, 1, 3, 2};
  auto p = CHalfEdgePolyhedron::Build(pts, 4, idx, 4);
  ASSERT_TRUE(p);
  EXPECT_EQ(p->vertexCount, 4u);
  EXPECT_EQ(p->faceCount, 4u);
  EXPECT_EQ(p->halfEdgeCount, 12u);
  ExpectTwinsConsistent(*p);
  EXPECT_EQ(p->GetFaceVertex(p->faces[1], 0), &p->vertices[0]);
  // Face 1 is listed as 0, 3, 1, and its corners keep that order.
  EXPECT_EQ(p->GetFaceVertex(p->faces[1], 2), &p->vertices[1]);
  EXPECT_EQ(CHalfEdgePolyhedron::CountFaceEdges(p->faces[3]), 3);
  // Build leaves the vertices' half-edge and the faces' polygon unset, so code that needs them
  // cannot rely on Build alone.
  for (const HalfEdgeVertex& v : p->vertices) EXPECT_EQ(v.halfEdge, nullptr);
  for (const HalfEdgeFace& f : p->faces) EXPECT_EQ(f.polygon, nullptr);
}

TEST(HalfEdgePolyhedron, OpenAndMalformedMeshes) {
  const TVector3 pts[5] = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {0, -1, 0}};
  const uint32_t one[3] = {0, 1, 2};
  auto single = CHalfEdgePolyhedron::Build(pts, 3, one, 1);
  ASSERT_TRUE(single);
  for (const HalfEdge& h : single->halfEdges) EXPECT_EQ(h.twin, nullptr);

  // Three faces on the edge 0–1: reported for the third, still built, the
  // latest face taking the link.
  const uint32_t fan[9] = {0, 1, 2, 1, 0, 3, 1, 0, 4};
  // The shared edge is half-edge 0 in the first face, 3 in the second and 6 in the third. The face
  // number in the message counts from zero.
  testing::internal::CaptureStderr();
  auto fanned = CHalfEdgePolyhedron::Build(pts, 5, fan, 3);
  std::string log = testing::internal::GetCapturedStderr();
  ASSERT_TRUE(fanned);
  EXPECT_NE(log.find("Malformed Mesh around face number 2!\n"), std::string::npos);
  EXPECT_EQ(fanned->halfEdges[0].twin, &fanned->halfEdges[6]);
  EXPECT_EQ(fanned->halfEdges[6].twin, &fanned->halfEdges[0]);

  // An index past the points is refused, not followed.
  const uint32_t bad[3] = {0, 1, 5};
  testing::internal::CaptureStderr();
  // Five points allow the indices 0 to 4, so 5 is the first one out of range.
  EXPECT_EQ(CHalfEdgePolyhedron::Build(pts, 5, bad, 1), nullptr);
  EXPECT_NE(testing::internal::GetCapturedStderr().find("Malformed Mesh"), std::string::npos);
  EXPECT_EQ(CHalfEdgePolyhedron::Build(nullptr, 5, one, 1), nullptr);
}

TEST(HalfEdgePolyhedron, EdgeKeysDoNotWrapPast32Bits) {
  // With 70,000 vertices the edges (0, 20000) and (61356, 67296) share the
  // low 32 bits of lo × count + hi; they must not be taken for twins.
  std::vector<TVector3> pts(70000, TVector3(0, 0, 0));
  // 61356 × 70000 + 67296 is 4294987296, which is 2^32 + 20000. The first edge gives 0 × 70000 +
  // 20000, so a 32-bit key would be the same for both.
  const uint32_t idx[6] = {0, 20000, 1, 61356, 67296, 2};
  auto p = CHalfEdgePolyhedron::Build(pts.data(), 70000, idx, 2);
  ASSERT_TRUE(p);
  for (const HalfEdge& h : p->halfEdges) EXPECT_EQ(h.twin, nullptr);
}

TEST(HalfEdgePolyhedron, UserDataIsOwned) {
  // A local class cannot use its function's automatic variables, so the counter has to be static.
  static int destroyed = 0;
  struct Tag : CHalfEdgeUserData {
    ~Tag() override { ++destroyed; }
  };
  const TVector3 pts[3] = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
  const uint32_t idx[3] = {0, 1, 2};
  {
    auto p = CHalfEdgePolyhedron::Build(pts, 3, idx, 1);
    p->vertices[1].userData = std::make_unique<Tag>();
    p->halfEdges[2].userData = std::make_unique<Tag>();
  }
  // Destroying the polyhedron destroys the data held by its vertices and by its half-edges, one of
  // each here.
  EXPECT_EQ(destroyed, 2);
}
