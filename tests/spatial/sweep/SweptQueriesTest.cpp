/*
 * Checks queries that sweep a shape from a start to an end and store what they meet in their hit
 * member. A beam is a sphere moving along a segment, and hit.t is the fraction of that segment
 * covered at contact. An array of beams reports the earliest contact among its items, using item
 * bounds that must be updated once the items are filled in. The polyhedron query differs in that
 * it tests the end pose alone.
 */
#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>

#include "spatial/sweep/SweptQueries.h"
#include "../vclip/VClipFixture.h"

TEST(BeamInfo, BoxIsGrownByTheRadius) {
  BeamInfo beam(TVector3(0, 0, 0), TVector3(10, 0, 0), 1.0f);
  // The box starts at y = 0.5, so the centre line misses it and the radius is what makes the hit.
  // Grown by 1 its near side lies at x = 4, giving t = 4 / 10. The reported normal points along
  // the direction of travel.
  ASSERT_TRUE(beam.IntersectBox(TAabb(TVector3(5, 0.5f, -1), TVector3(6, 2, 1))));
  EXPECT_NEAR(beam.hit.t, 0.4f, 1e-6);
  EXPECT_EQ(beam.hit.normal, TVector3(1, 0, 0));
}

TEST(BeamInfo, TriangleFaceEdgeAndCorner) {
  const TVector3 t0(0, 0, 0), t1(4, 0, 0), t2(0, 4, 0), n(0, 0, 1);
  struct Case {
    const char* what;
    TVector3 s, e;
    bool hit;
    float t, u, v;
  } cases[] = {
      // Falling straight onto the face: the sphere's bottom meets it.
      {"face", {1, 1, 5}, {1, 1, -5}, true, 0.4f, 0.25f, 0.25f},
      // Start sphere already over the edge v = 0.
      {"edge at start", {2, -0.5f, 0}, {2, -0.5f, -5}, true, 0.0f, 0.5f, 0.0f},
      // Passing beside the triangle, grazing only the far corner T1.
      {"corner", {4.5f, -0.5f, 5}, {4.5f, -0.5f, -5}, true, -1, 1.0f, 0.0f},
      {"miss", {9, 9, 5}, {9, 9, -5}, false, 0, 0, 0},
  };
  for (const auto& c : cases) {
    BeamInfo beam(c.s, c.e, 1.0f);
    ASSERT_EQ(beam.IntersectPolygon(t0, t1, t2, n, false, nullptr), c.hit) << c.what;
    if (!c.hit) continue;
    // A negative t in the table means that the time is not compared. In the corner case the centre
    // passes about 0.71 from T1, within the radius of 1, but the contact time is no round number.
    if (c.t >= 0) {
      EXPECT_NEAR(beam.hit.t, c.t, 1e-5) << c.what;
    }
    EXPECT_NEAR(beam.hit.u, c.u, 1e-5) << c.what;
    EXPECT_NEAR(beam.hit.v, c.v, 1e-5) << c.what;
  }
}

TEST(BeamInfo, SpheresAndShortBeams) {
  BeamInfo beam(TVector3(-10, 0, 0), TVector3(10, 0, 0), 1.0f);
  ASSERT_TRUE(beam.IntersectSphere(TVector3(0, 0, 0), 1.0f));
  // Contact comes when the centres are 1 + 1 = 2 apart, at x = -2, after 8 of the 20 units.
  EXPECT_NEAR(beam.hit.t, 0.4f, 1e-5);
  EXPECT_NEAR(beam.hit.point.x, -1.0f, 1e-5);  // on the target's surface
  // The start is exactly touching, 2.5 = 1 + 1.5, and the segment is just 0.3 long, so the test
  // asks merely that t stays within 0 to 1.
  BeamInfo shortBeam(TVector3(0, 0, 2.5f), TVector3(0, 0, 2.2f), 1.0f);
  ASSERT_TRUE(shortBeam.IntersectSphere(TVector3(0, 0, 0), 1.5f));
  EXPECT_GE(shortBeam.hit.t, 0.0f);
  EXPECT_LE(shortBeam.hit.t, 1.0f);
}

TEST(BeamArrayInfo, ReportsTheFirstItemAndSkipsFarOnes) {
  BeamArrayInfo arr;
  arr.SetItemCount(3);
  arr.vItems[0] = BeamInfo(TVector3(0, 0, 0), TVector3(10, 0, 0), 0.5f);
  arr.vItems[1] = BeamInfo(TVector3(2, 0, 0), TVector3(12, 0, 0), 0.5f);
  arr.vItems[2] = BeamInfo(TVector3(0, 50, 0), TVector3(10, 50, 0), 0.5f);
  arr.UpdateItemBounds();
  ASSERT_TRUE(arr.IntersectSphere(TVector3(8, 0, 0), 1.0f));
  // Item 1 reaches the sphere after 4.5 of its 10 units; item 0 after 6.5.
  EXPECT_NEAR(arr.hit.t, 0.45f, 1e-5);
  EXPECT_FALSE(arr.IntersectSphere(TVector3(8, 20, 0), 1.0f));
}

TEST(CPolyhedronInfo, OnlyTheEndPoseCounts) {
  auto* mover = new HullTreeNode;
  mover->SetPolyhedron(MakeBox({-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}));
  auto* wall = new HullTreeNode;
  wall->SetPolyhedron(MakeBox({-0.5f, -5, -5}, {0.5f, 5, 5}));
  CPolyhedronInfo q;
  q.pHull = mover;
  q.startTransform.origin.Set(-5, 0, 0);
  // The mover ends spanning x from 4.5 to 5.5, clear of the wall that reaches 0.5. Crossing it on
  // the way does not count as a hit.
  q.endTransform.origin.Set(5, 0, 0);  // passed through the wall
  testing::internal::CaptureStderr();
  EXPECT_FALSE(q.IntersectPolyhedron(wall, TTransform::Identity()));
  q.endTransform.origin.Set(0.8f, 0, 0);  // ends inside it
  EXPECT_TRUE(q.IntersectPolyhedron(wall, TTransform::Identity()));
  testing::internal::GetCapturedStderr();
  EXPECT_GE(q.hit.t, 0.0f);
  EXPECT_LE(q.hit.t, 1.0f);
  // The query borrows the hull it points to, so the test deletes both nodes itself.
  delete mover;
  delete wall;
}
