/*
 * Checks the hull around two axis-aligned boxes and the 27-cell mask that describes how one box
 * lies against another. Vertices 0 to 7 belong to the first box and 8 to 15 to the second, with
 * matching corners 8 apart. Faces are quadrilaterals, with bridges between the boxes ahead of the
 * caps. The shared helper checks closure and orientation, and the single tests add counts and face
 * order.
 */
#include <gtest/gtest.h>

#include <set>
#include <utility>

#include "spatial/polyhedron/RegionMask.h"
#include "spatial/polyhedron/TwoBoxHull.h"

namespace {

TAabb Box(float x0, float y0, float z0, float x1, float y1, float z1) { return TAabb({x0, y0, z0}, {x1, y1, z1}); }

// The index is the distance from the start of the vertex array, so v must point into this same
// polyhedron.
int VertexIndex(const CHalfEdgePolyhedron& p, const HalfEdgeVertex* v) { return int(v - p.vertices.data()); }

// Closed quadrilateral surface: twins everywhere, V − E + F = 2 over the
// vertices in use, and every face's corners on one plane facing outwards.
void ExpectClosedHull(const CHalfEdgePolyhedron& p) {
  std::set<const HalfEdgeVertex*> used;
  for (const HalfEdge& h : p.halfEdges) {
    ASSERT_NE(h.twin, nullptr);
    EXPECT_EQ(h.twin->twin, &h);
    EXPECT_EQ(h.twin->start, h.end);
    // All 16 vertices are stored even if the hull needs fewer, so those that start a half-edge are
    // counted. A plain box gives 8 - 12 + 6 = 2.
    used.insert(h.start);
  }
  EXPECT_EQ(int(used.size()) - int(p.halfEdgeCount / 2) + int(p.faceCount), 2);
  TVector3 centre(0, 0, 0);
  for (const HalfEdgeVertex* v : used) centre += v->position;
  // The mean of the vertices in use serves as the inside point. A face whose normal points towards
  // it is wound the wrong way.
  centre *= 1.0f / float(used.size());
  for (const HalfEdgeFace& f : p.faces) {
    const TVector3& a = p.GetFaceVertex(f, 0)->position;
    TVector3 n = Cross(p.GetFaceVertex(f, 1)->position - a, p.GetFaceVertex(f, 2)->position - a);
    EXPECT_GT(n.Dot(a - centre), 0.0f);
    // The normal comes from the first three corners, so only the fourth can be off the plane.
    EXPECT_NEAR(n.Dot(p.GetFaceVertex(f, 3)->position - a), 0.0f, 1e-5f);
  }
}

}  // namespace

TEST(RegionMask, MasksMatchCellNumbering) {
  for (int kz = 0; kz < 3; ++kz)
    for (int ky = 0; ky < 3; ++ky)
      for (int kx = 0; kx < 3; ++kx) {
        // Each axis is cut in three and x runs fastest. The middle cell is 9 + 3 + 1 = 13.
        uint32_t bit = 1u << (9 * kz + 3 * ky + kx);
        EXPECT_EQ((RegionMaskXLow & bit) != 0, kx == 0);
        EXPECT_EQ((RegionMaskXMid & bit) != 0, kx == 1);
        EXPECT_EQ((RegionMaskXHigh & bit) != 0, kx == 2);
        EXPECT_EQ((RegionMaskYLow & bit) != 0, ky == 0);
        EXPECT_EQ((RegionMaskYHigh & bit) != 0, ky == 2);
        EXPECT_EQ((RegionMaskZMid & bit) != 0, kz == 1);
        EXPECT_EQ((RegionMaskZHigh & bit) != 0, kz == 2);
      }
  EXPECT_EQ(RegionMaskAll, (1u << 27) - 1);
  // The base is 2 unless a second argument gives another.
  EXPECT_EQ(ParseBitString("101"), 5u);
  EXPECT_EQ(ParseBitString("17", 10), 17u);
}

// The mask holds the cells around the first box that the second one reaches into. Contact alone
// does not count: a box from x = 1 to 2 against one ending at 1 gets the high cells and not the
// middle ones. The last case covers x low and middle, y middle and z high, which are cells 21 and
// 22.
TEST(RegionMask, ClassifyBoxRegions) {
  const TAabb a = Box(0, 0, 0, 1, 1, 1);
  struct Case {
    const char* what;
    TAabb b;
    uint32_t expected;
  } cases[] = {
      {"identical", a, RegionMaskXMid & RegionMaskYMid & RegionMaskZMid},
      {"touching the x-max face", Box(1, 0, 0, 2, 1, 1), RegionMaskXHigh & RegionMaskYMid & RegionMaskZMid},
      {"touching the x-min face", Box(-1, 0, 0, 0, 1, 1), RegionMaskXLow & RegionMaskYMid & RegionMaskZMid},
      {"enclosing", Box(-1, -1, -1, 2, 2, 2), RegionMaskAll},
      {"above and wider in x", Box(-1, 0.2f, 2, 0.5f, 0.8f, 3),
       (RegionMaskXLow | RegionMaskXMid) & RegionMaskYMid & RegionMaskZHigh},
  };
  for (const Case& c : cases) EXPECT_EQ(ClassifyBoxRegions(a, c.b), c.expected) << c.what;
}

TEST(TwoBoxHull, CoincidentAndNestedBoxesGiveTheBox) {
  const TAabb a = Box(0, 0, 0, 2, 2, 2);
  for (const TAabb& b : {a, Box(0.5f, 0.5f, 0.5f, 1, 1, 1)}) {
    auto p = BuildTwoBoxHull(a, b);
    ASSERT_TRUE(p);
    // The vertex count stays 16 though only 8 are in use.
    EXPECT_EQ(p->vertexCount, 16u);
    EXPECT_EQ(p->faceCount, 6u);
    EXPECT_EQ(p->halfEdgeCount, 24u);
    for (const HalfEdge& h : p->halfEdges) EXPECT_LT(VertexIndex(*p, h.start), 8);  // A's caps only
    for (int k = 8; k < 16; ++k) EXPECT_EQ(p->vertices[size_t(k)].halfEdge, nullptr);
    ExpectClosedHull(*p);
  }
  // The face outline is the rectangle in its own frame: corners 0, 1, 3 at
  // (0, 0), (1, 0), (0, 1) and corner 2 opposite.
  auto p = BuildTwoBoxHull(a, a);
  // Points are stored as pairs of coordinates and scaled by the face's own sides, so a side of
  // length 2 still ends at 1.
  const FacePolygon& poly = *p->faces[0].polygon;
  const float expected[8] = {0, 0, 1, 0, 1, 1, 0, 1};
  ASSERT_EQ(poly.pointCount, 4u);
  for (int k = 0; k < 8; ++k) EXPECT_NEAR(poly.points[size_t(k)], expected[k], 1e-6f);
}

TEST(TwoBoxHull, BoxBesideASmallerBox) {
  auto p = BuildTwoBoxHull(Box(0, 0, 0, 1, 1, 1), Box(3, 0.25f, 0.25f, 4, 0.75f, 0.75f));
  ASSERT_TRUE(p);
  // Four bridges, five caps of the first box and one of the second. They use 12 vertices, and 12 -
  // 20 + 10 = 2.
  ASSERT_EQ(p->faceCount, 10u);
  // Bridges first, in edge-table order (rows 3, 4, 10, 12), each joining an
  // edge of A to the same edge of B.
  const std::pair<int, int> bridgeEdges[4] = {{1, 5}, {7, 3}, {1, 3}, {7, 5}};
  for (int q = 0; q < 4; ++q) {
    std::set<int> corners;
    // Collecting the corners in a set ignores where the face starts and how it is wound.
    // ExpectClosedHull covers the winding.
    for (int k = 0; k < 4; ++k) corners.insert(VertexIndex(*p, p->GetFaceVertex(p->faces[size_t(q)], k)));
    auto [e, f] = bridgeEdges[q];
    EXPECT_EQ(corners, (std::set<int>{e, f, e + 8, f + 8})) << "bridge " << q;
  }
  // Then five caps of A and B's x-high cap.
  for (int q = 4; q < 9; ++q)
    EXPECT_LT(VertexIndex(*p, p->GetFaceVertex(p->faces[size_t(q)], 0)), 8);
  // The bridges reach past the second box's near side to corners 9, 11, 13 and 15, the ones this
  // cap uses, so its four near corners are left out of the hull.
  for (int k = 0; k < 4; ++k) EXPECT_GE(VertexIndex(*p, p->GetFaceVertex(p->faces[9], k)), 8);
  ExpectClosedHull(*p);
}

TEST(TwoBoxHull, GeneralPlacementsAreClosed) {
  const TAabb a = Box(0, 0, 0, 1, 1, 1);
  const TAabb others[] = {
      Box(1, 0, 0, 2, 1, 1),            // face to face: one box of two
      Box(2, 2, 2, 3, 3, 3),            // diagonal
      Box(2, -1, 0.25f, 3, 0.5f, 0.5f),  // beside and offset
      Box(-0.5f, 0.25f, 3, 2, 0.75f, 4),  // above, wider in x
  };
  for (const TAabb& b : others) {
    auto p = BuildTwoBoxHull(a, b);
    ASSERT_TRUE(p);
    ExpectClosedHull(*p);
  }
  auto touching = BuildTwoBoxHull(a, others[0]);
  // Flat means level with the neighbouring caps, not without area: each bridge runs from x = 1 to
  // x = 2, or the orientation check would fail.
  EXPECT_EQ(touching->faceCount, 10u);  // four flat bridges, five caps of A, one of B
}
