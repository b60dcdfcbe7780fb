/*
 * Tests a segment against boxes, triangles, spheres and sphere trees, followed by the degenerate
 * cases of some geometry helpers. A hit is stored in the ray itself, with t as the fraction of the
 * way from start to end. A ray is therefore used again here only after a miss.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "spatial/octree/Intersection.h"
#include "spatial/octree/SphereTree.h"

namespace {
const TAabb kUnit(TVector3(0, 0, 0), TVector3(1, 1, 1));
}

// The expected normals point into the box, not out of it. From x = 0.5 to 2.5 the segment leaves
// at x = 1, so t = 0.5 / 2 = 0.25 with normal -x. From -1 to 1 it enters at x = 0, so t = 1 / 2
// with normal +x.
TEST(RayInfoBox, FacesAndInside) {
  struct Case {
    TVector3 s, e;
    bool hit;
    float t;
    TVector3 normal;
  } cases[] = {
      {{0.2f, 0.5f, 0.5f}, {0.8f, 0.5f, 0.5f}, true, 0.0f, {0, 0, 0}},   // wholly inside
      {{0.5f, 0.5f, 0.5f}, {2.5f, 0.5f, 0.5f}, true, 0.25f, {-1, 0, 0}}, // leaves through max x
      {{-1.0f, 0.5f, 0.5f}, {1.0f, 0.5f, 0.5f}, true, 0.5f, {1, 0, 0}},  // enters through min x
      {{-1.0f, 2.0f, 0.5f}, {2.0f, 2.0f, 0.5f}, false, 0, {0, 0, 0}},    // passes beside
      // Parallel to the y faces and 1e-6 off: those faces are skipped.
      {{-1.0f, 1.0f + 1e-6f, 0.5f}, {2.0f, 1.0f + 1e-6f, 0.5f}, false, 0, {0, 0, 0}},
  };
  for (const auto& c : cases) {
    RayInfo r(c.s, c.e);
    ASSERT_EQ(r.IntersectBox(kUnit), c.hit);
    if (!c.hit) continue;
    EXPECT_NEAR(r.hit.t, c.t, 1e-6);
    // A segment wholly inside counts as a hit at t = 0 but crosses no face, so there is no normal
    // to compare.
    if (c.t > 0) {
      EXPECT_EQ(r.hit.normal, c.normal);
    }
  }
}

TEST(RayInfoTriangle, SidesVerticesAndParallelograms) {
  TVector3 t0(0, 0, 0), t1(1, 0, 0), t2(0, 1, 0), n(0, 0, 1);
  RayInfo fromFront(TVector3(0.2f, 0.2f, 1), TVector3(0.2f, 0.2f, -1));
  EXPECT_TRUE(fromFront.IntersectPolygon(t0, t1, t2, n, false, nullptr));
  EXPECT_NEAR(fromFront.hit.t, 0.5f, 1e-6);
  RayInfo fromBack(TVector3(0.2f, 0.2f, -1), TVector3(0.2f, 0.2f, 1));
  // The ray travels along the normal, so the one-sided test rejects it. The two-sided test accepts
  // it and reports the normal turned towards the ray's start.
  EXPECT_FALSE(fromBack.IntersectPolygon(t0, t1, t2, n, false, nullptr));
  ASSERT_TRUE(fromBack.IntersectPolygon2Sided(t0, t1, t2, n, false, nullptr));
  EXPECT_EQ(fromBack.hit.normal, TVector3(0, 0, -1));
  RayInfo atT1(TVector3(1, 0, 1), TVector3(1, 0, -1));
  ASSERT_TRUE(atT1.IntersectPolygon(t0, t1, t2, n, false, nullptr));
  // A corner belongs to the triangle, and u is the weight of t1.
  EXPECT_FLOAT_EQ(atT1.hit.u, 1.0f);
  EXPECT_FLOAT_EQ(atT1.hit.v, 0.0f);
  // Here u = v = 0.9. Their sum of 1.8 is outside the triangle, but each is at most 1, so the
  // point is inside the parallelogram that the fifth argument selects.
  RayInfo corner(TVector3(0.9f, 0.9f, 1), TVector3(0.9f, 0.9f, -1));
  EXPECT_FALSE(corner.IntersectPolygon(t0, t1, t2, n, false, nullptr));
  EXPECT_TRUE(corner.IntersectPolygon(t0, t1, t2, n, true, nullptr));
  RayInfo corner2(TVector3(0.9f, 0.9f, 1), TVector3(0.9f, 0.9f, -1));
  EXPECT_TRUE(corner2.IntersectPolygon2Sided(t0, t1, t2, n, true, nullptr));
}

TEST(RayInfoSphere, ShortSegmentsAndDetail) {
  RayInfo tiny(TVector3(0.1f, 0, 0), TVector3(0.11f, 0, 0));
  ASSERT_TRUE(tiny.IntersectSphere(TVector3(0, 0, 0), 1.0f));
  // A segment that starts inside the sphere hits at its own start, even if it is too short to
  // reach the surface.
  EXPECT_EQ(tiny.hit.t, 0.0f);
  EXPECT_EQ(tiny.hit.point, TVector3(0.1f, 0, 0));
  RayInfo through(TVector3(-5, 0, 0), TVector3(5, 0, 0));
  ASSERT_TRUE(through.IntersectSphere(TVector3(0, 0, 0), 1.0f));
  // The segment is 10 long and meets the sphere at x = -1, after 4 units.
  EXPECT_NEAR(through.hit.t, 0.4f, 1e-6);
  EXPECT_NEAR(through.hit.normal.x, -1.0f, 1e-6);
  RayInfo noDetail(TVector3(-5, 0, 0), TVector3(5, 0, 0));
  noDetail.uFlags = 0;
  ASSERT_TRUE(noDetail.IntersectSphere(TVector3(0, 0, 0), 1.0f));
  // With the flags cleared the return value alone tells of the hit, and t keeps its initial
  // FLT_MAX.
  EXPECT_EQ(noDetail.hit.t, FLT_MAX);
}

TEST(SphereTree, FitWalkAndStamps) {
  SphereTreeNode body;
  body.AllocChildren(2);
  body.GetChild(0).SetSphere(TVector3(0, 0, 0), 1);
  body.GetChild(1).SetSphere(TVector3(4, 0, 0), 1);
  body.FitToChildren();
  EXPECT_EQ(body.centre, TVector3(2, 0, 0));
  // The radius is half the diagonal of the box around both spheres. That box has half sizes 3, 1
  // and 1, so the radius is the root of 9 + 1 + 1, more than the tightest sphere's 3.
  EXPECT_NEAR(body.radius, std::sqrt(11.0f), 1e-5);

  SphereTreeInstance inst;
  inst.pBodyTree = &body;
  inst.transform.SetIdentity();
  inst.transform.origin.Set(10, 0, 0);
  inst.uFrameStamp = 3;
  SphereTreeNode* world = body.Clone(nullptr, nullptr);
  inst.pWorldTree = world;
  RayInfo r(TVector3(14, 0, 5), TVector3(14, 0, -5));
  ASSERT_TRUE(r.IntersectSphereTree(inst));
  EXPECT_NEAR(r.hit.t, 0.4f, 1e-5);
  // Nothing here updates the world tree beforehand. The walk itself moves the child to 4 + 10 = 14
  // and marks it with the instance's frame stamp.
  EXPECT_EQ(world->GetChild(1).uFrameStamp, 3u);
  EXPECT_EQ(world->GetChild(1).centre, TVector3(14, 0, 0));
  RayInfo miss(TVector3(-20, 0, 5), TVector3(-20, 0, -5));
  EXPECT_FALSE(miss.IntersectSphereTree(inst));
  EXPECT_EQ(miss.hit.t, FLT_MAX);
  // The clone is the test's to delete, after the last walk, because inst still points at it.
  delete world;
}

TEST(GeometryRoutines, EdgeCases) {
  TVector3 a(0, 0, 0), b(1, 0, 0);
  TVector3 out;
  EXPECT_EQ(ClosestPointOnSegment(out, a, b, TVector3(3, 1, 0)), b);
  EXPECT_EQ(SegmentSphereEntry(TVector3(5, 0, 0), TVector3(10, 0, 0), TVector3(0, 0, 0), 1), 0.0f);
  EXPECT_EQ(SegmentSphereEntry(a, a, TVector3(0, 3, 0), 1), FLT_MAX);
  TMatrix m;
  TriangleFrameInverse(m, a, b, TVector3(2, 0, 0));
  // The three points lie on one line, so the frame has no inverse and the result is all zeros.
  for (auto& row : m.rows) EXPECT_EQ(row, TVector3(0, 0, 0));
  // The upper bound is kept as it is and not wrapped to 0. Other values move by whole ranges: -1 +
  // 5 = 4 and 12 - 10 = 2.
  EXPECT_EQ(WrapToRange(5.0f, 0.0f, 5.0f), 5.0f);
  EXPECT_EQ(WrapToRange(-1.0f, 0.0f, 5.0f), 4.0f);
  EXPECT_EQ(WrapToRange(12.0f, 0.0f, 5.0f), 2.0f);
}
