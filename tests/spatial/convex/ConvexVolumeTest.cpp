#include <gtest/gtest.h>

#include "core/math/CameraView.h"
#include "spatial/convex/ConvexVolume.h"
#include "platform/PlatformRandom.h"
#include "spatial/polyhedron/TwoBoxHull.h"

namespace {

TAabb Box(float x0, float y0, float z0, float x1, float y1, float z1) { return TAabb({x0, y0, z0}, {x1, y1, z1}); }

// 90° lens, square, near 1, far 10, at the origin looking along +X.
CameraView TestLens() {
  CameraView cam;
  cam.SetFov(1.5707964f);
  cam.SetAspect(1);
  cam.near = 1;
  cam.far = 10;
  return cam;
}

}  // namespace

TEST(ConvexVolume, LensPlanesAndBounds) {
  CameraView cam = TestLens();
  auto far5 = CConvexVolume::FromLens(cam, false);
  auto full6 = CConvexVolume::FromLens(cam, true);
  ASSERT_EQ(far5->GetPlaneCount(), 5u);
  ASSERT_EQ(full6->GetPlaneCount(), 6u);
  EXPECT_NEAR(far5->GetBounds().min.x, 0, 1e-5f);  // the eye
  EXPECT_NEAR(far5->GetBounds().max.y, 10, 1e-4f);
  EXPECT_NEAR(full6->GetBounds().min.x, 1, 1e-5f);  // the near plane
  for (const auto* v : {far5.get(), full6.get()}) {
    for (const VolumePlane& p : v->GetPlanes()) {
      EXPECT_NEAR(p.normal.Length(), 1.0f, 1e-5f);
      EXPECT_LE(p.normal.Dot(TVector3(5, 0, 0)) + p.offset, 0.0f);  // a point on the axis is inside all
      EXPECT_EQ(p.negFlags, ~p.posFlags & 7u);
    }
    for (int i = 0; i < 3; ++i) EXPECT_GE(v->GetProjection(i).size(), 3u);
  }
  // Spheres: on the axis, across the far plane, beyond it.
  EXPECT_EQ(full6->ClassifySphere({5, 0, 0}, 1), 1);
  EXPECT_EQ(full6->ClassifySphere({10, 0, 0}, 1), 0);
  EXPECT_EQ(full6->ClassifySphere({12, 0, 0}, 1), -1);
  EXPECT_EQ(far5->ClassifySphere({0.5f, 0, 0}, 0.1f), 1);  // no near plane
  EXPECT_EQ(full6->ClassifySphere({0.5f, 0, 0}, 0.1f), -1);
}

TEST(ConvexVolume, ClassifyBoxCases) {
  CameraView cam = TestLens();
  auto v = CConvexVolume::FromLens(cam, true);
  struct Case {
    const char* what;
    TAabb box;
    int expected;
  } cases[] = {
      {"inside", Box(4, -1, -1, 6, 1, 1), 1},
      {"outside beyond far", Box(11, -1, -1, 12, 1, 1), -1},
      {"outside to the left", Box(2, 5, -1, 3, 6, 1), -1},
      {"straddling a side", Box(4, 3, -1, 6, 5, 1), 0},
      {"straddling the far plane", Box(9, -1, -1, 11, 1, 1), 0},
      {"containing the bounds", Box(-20, -20, -20, 20, 20, 20), 0},
      // The nearest corner exactly on the far plane is not rejected...
      {"touching far plane from outside", Box(10, -1, -1, 11, 1, 1), 0},
      // ...and a farthest corner exactly on a plane is not inside.
      {"farthest corner on far plane", Box(8, -1, -1, 10, 1, 1), 0},
  };
  for (const Case& c : cases) EXPECT_EQ(v->ClassifyBox(c.box), c.expected) << c.what;
}

TEST(ConvexVolume, SilhouetteRejectsWhatNoPlaneDoes) {
  CameraView cam = TestLens();
  cam.SetFov(1.0f);
  cam.view.LookAt({1, 1, 0}, true);  // turned, so the planes leave gaps at the edges
  cam.BuildFrustum(true);
  const CConvexVolume& v = *cam.GetFrustum();
  const TAabb box = Box(3.25f, -0.75f, -4, 5, 1, -2.25f);  // below the frustum's lower edge
  CConvexVolume planesOnly = v;
  planesOnly.ClearProjections();
  ASSERT_EQ(planesOnly.ClassifyBox(box), 0);  // no plane and not the bounds reject it
  EXPECT_EQ(v.ClassifyBox(box), -1);
}

TEST(ConvexVolume, FromTwoBoxHull) {
  auto hull = BuildTwoBoxHull(Box(0, 0, 0, 1, 1, 1), Box(3, 0.25f, 0.25f, 4, 0.75f, 0.75f));
  ASSERT_TRUE(hull);
  auto v = CConvexVolume::FromPolyhedron(*hull);
  EXPECT_EQ(v->GetPlaneCount(), hull->faceCount);
  EXPECT_EQ(v->GetBounds().min.x, 0);
  EXPECT_EQ(v->GetBounds().max.x, 4);
  struct Case {
    TAabb box;
    int expected;
  } cases[] = {
      {Box(0.2f, 0.2f, 0.2f, 0.8f, 0.8f, 0.8f), 1},
      {Box(2, 0.45f, 0.45f, 2.2f, 0.55f, 0.55f), 1},  // in the bridge
      {Box(2, 0.95f, 0.45f, 2.2f, 1.0f, 0.55f), -1},  // above the bridge, which tapers to y = 0.75
      {Box(0.5f, 0.5f, 0.5f, 3.5f, 0.6f, 0.6f), 1},   // from A through the bridge into B
      {Box(0.5f, 0.5f, 0.5f, 4.5f, 0.6f, 0.6f), 0},
      {Box(5, 0, 0, 6, 1, 1), -1},
  };
  for (const Case& c : cases) EXPECT_EQ(v->ClassifyBox(c.box), c.expected);
}

namespace {

// The box test step by step with the selector flags, as a reference for the
// branch-free four-lane form.
int ReferenceClassifyBox(const CConvexVolume& v, const TAabb& box) {
  if (!box.Overlaps(v.bounds)) return -1;
  if (box.Contains(v.bounds)) return 0;
  bool inside = true;
  for (const VolumePlane& p : v.planes) {
    TVector3 c;
    if (p.normal.Dot(box.GetCorner(c, p.negFlags)) + p.offset > 0) return -1;
    if (p.normal.Dot(box.GetCorner(c, p.posFlags)) + p.offset >= 0) inside = false;
  }
  if (inside) return 1;
  const float lo[3] = {box.min.x, box.min.y, box.min.z}, hi[3] = {box.max.x, box.max.y, box.max.z};
  for (int i = 0; i < 3; ++i) {
    int j = (i + 1) % 3;
    const float cu[4] = {lo[i], hi[i], lo[i], hi[i]}, cv[4] = {lo[j], lo[j], hi[j], hi[j]};
    for (const HullEdge2D& e : v.projections[i])
      if (e.a * cu[e.negFlags] + e.b * cv[e.negFlags] + e.c > 0) return -1;
  }
  return 0;
}

}  // namespace

TEST(ConvexVolume, ClassifyBoxMatchesCornerRule) {
  // Grid-aligned volumes and boxes make exact ties on planes and edges common.
  auto hull = BuildTwoBoxHull(Box(0, 0, 0, 4, 4, 4), Box(8, 2, 1, 10, 3, 3));
  auto poly = CConvexVolume::FromPolyhedron(*hull);
  CameraView cam = TestLens();
  cam.view.LookAt({3, 1, 2}, false);
  auto lens = CConvexVolume::FromLens(cam, true);
  plat::SRand(21);
  auto grid = [] { return float(plat::Rand() % 28) * 0.5f - 2; };
  int counts[3] = {};
  for (const CConvexVolume* v : {poly.get(), lens.get()})
    for (int n = 0; n < 20000; ++n) {
      TVector3 a(grid(), grid(), grid()), b(grid(), grid(), grid());
      TAabb box;
      box.SetFromPoints(a, b);
      int expected = ReferenceClassifyBox(*v, box);
      ++counts[expected + 1];
      ASSERT_EQ(v->ClassifyBox(box), expected) << box.min.x << " " << box.min.y << " " << box.min.z << " / "
                                               << box.max.x << " " << box.max.y << " " << box.max.z;
    }
  for (int c : counts) EXPECT_GT(c, 100);  // every verdict was exercised
}
