#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <vector>

#include "spatial/convex/CameraFrustum.h"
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
  BuildFrustum(cam, true);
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
// lane forms.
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

// Boxes around the volume on a grid of its bounds, so that faces meet
// planes, edges and the bounds exactly wherever those lie on grid values.
void AddGridBoxes(const CConvexVolume& v, int count, std::vector<TAabb>& out) {
  const TAabb& b = v.GetBounds();
  const float lo[3] = {b.min.x, b.min.y, b.min.z}, hi[3] = {b.max.x, b.max.y, b.max.z};
  auto coord = [&](int axis) {
    const float step = (hi[axis] - lo[axis]) / 16;
    return lo[axis] + step * float(int(plat::Rand() % 25) - 4);
  };
  for (int n = 0; n < count; ++n) {
    TAabb box;
    box.SetFromPoints({coord(0), coord(1), coord(2)}, {coord(0), coord(1), coord(2)});
    out.push_back(box);
  }
}

// Boxes whose nearest or farthest corner is a plane's own point, where the
// plane's value is exactly 0 (its offset is −normal·point, summed in the same
// order): a touch from outside is not a rejection, a far corner on the
// plane is not inside.
void AddPlaneTouchingBoxes(const CConvexVolume& v, int perPlane, std::vector<TAabb>& out) {
  const TAabb& b = v.GetBounds();
  const float size = (b.max - b.min).Length() / 8;
  for (const VolumePlane& p : v.GetPlanes())
    for (int n = 0; n < perPlane; ++n) {
      const unsigned corner = (n & 1) ? p.posFlags : p.negFlags;
      const TVector3 e(size * float(plat::Rand() % 9), size * float(plat::Rand() % 9), size * float(plat::Rand() % 9));
      TVector3 far;  // the diagonally opposite corner
      far.Set((corner & 1) ? p.point.x - e.x : p.point.x + e.x, (corner & 2) ? p.point.y - e.y : p.point.y + e.y,
              (corner & 4) ? p.point.z - e.z : p.point.z + e.z);
      TAabb box;
      out.push_back(box.SetFromPoints(p.point, far));
    }
}

// Boxes that reach to infinity along some axes, or touch the bounds' faces.
void AddEdgeBoxes(const CConvexVolume& v, std::vector<TAabb>& out) {
  const float inf = std::numeric_limits<float>::infinity();
  std::vector<TAabb> grid;
  AddGridBoxes(v, 300, grid);
  for (size_t n = 0; n < grid.size(); ++n) {
    TAabb box = grid[n];
    float* lo = &box.min.x;
    float* hi = &box.max.x;
    const int axis = int(n % 3);
    switch (n / 3 % 4) {
      case 0: lo[axis] = -inf; break;
      case 1: hi[axis] = inf; break;
      case 2: lo[axis] = -inf, hi[(axis + 1) % 3] = inf; break;
      default: {  // touching the bounds: from below on this axis, from above on the next
        const TAabb& b = v.GetBounds();
        const float blo[3] = {b.min.x, b.min.y, b.min.z}, bhi[3] = {b.max.x, b.max.y, b.max.z};
        if (n & 1)
          hi[axis] = blo[axis], lo[axis] = std::min(lo[axis], blo[axis]);
        else
          lo[axis] = bhi[axis], hi[axis] = std::max(hi[axis], bhi[axis]);
      }
    }
    out.push_back(box);
  }
  out.push_back(Box(-inf, -inf, -inf, inf, inf, inf));
}

}  // namespace

TEST(ConvexVolume, ClassifyBoxMatchesCornerRule) {
  // Grid-aligned volumes make exact ties on planes, edges and bounds common.
  auto hull = BuildTwoBoxHull(Box(0, 0, 0, 4, 4, 4), Box(8, 2, 1, 10, 3, 3));
  auto poly = CConvexVolume::FromPolyhedron(*hull);
  CameraView cam = TestLens();
  cam.view.LookAt({3, 1, 2}, false);
  auto lens = CConvexVolume::FromLens(cam, true);
  auto farOnly = CConvexVolume::FromLens(cam, false);
  // Axis-aligned throughout: every silhouette edge lies on a face of the
  // bounds, which the lanes leave to the bounds test.
  CameraView ortho = TestLens();
  ortho.SetOrthographic();
  ortho.SetOrthographicSize(8);
  auto flat = CConvexVolume::FromLens(ortho, true);
  ASSERT_FALSE(flat->GetProjection(0).empty());
  for (int i = 0; i < 3; ++i)
    for (const HullEdge2D& e : flat->GetProjection(i)) EXPECT_TRUE(e.a == 0 || e.b == 0);
  // Put together by hand, with bounds wider than its corners: the edges
  // along the axes lie inside the bounds, so they still reject boxes.
  CConvexVolume loose;
  loose.bounds = Box(-10, -10, -10, 10, 10, 10);
  const TVector3 normals[6] = {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}};
  for (int i = 0; i < 6; ++i) {
    VolumePlane p{};
    p.sourceNormal = normals[i];
    p.point = normals[i] * 5;
    loose.planes.push_back(p);
  }
  loose.UpdatePlanes();
  TVector3 corners[8];
  for (unsigned i = 0; i < 8; ++i) Box(-2, -2, -2, 2, 2, 2).GetCorner(corners[i], i);
  loose.BuildProjections(corners, 8);
  // The benchmark's frustum: far and turned.
  CameraView wide;
  wide.far = 200;
  wide.view.origin.Set(0, 0, 5);
  wide.view.LookAt({40, 25, 0}, true);
  auto bench = CConvexVolume::FromLens(wide, true);

  plat::SRand(21);
  int counts[3] = {};
  const CConvexVolume* volumes[] = {poly.get(), lens.get(), farOnly.get(), flat.get(), bench.get(), &loose};
  for (const CConvexVolume* v : volumes) {
    std::vector<TAabb> boxes;
    AddGridBoxes(*v, 20000, boxes);
    AddPlaneTouchingBoxes(*v, 400, boxes);
    AddEdgeBoxes(*v, boxes);
    CConvexVolume fourLanes = *v;
    fourLanes.UseWideLanes(false);
    for (const TAabb& box : boxes) {
      const int expected = ReferenceClassifyBox(*v, box);
      ++counts[expected + 1];
      ASSERT_EQ(v->ClassifyBox(box), expected) << box.min.x << " " << box.min.y << " " << box.min.z << " / "
                                               << box.max.x << " " << box.max.y << " " << box.max.z;
      ASSERT_EQ(fourLanes.ClassifyBox(box), expected) << "four lanes: " << box.min.x << " " << box.min.y << " "
                                                      << box.min.z << " / " << box.max.x << " " << box.max.y << " "
                                                      << box.max.z;
    }
  }
  for (int c : counts) EXPECT_GT(c, 1000);  // every verdict was exercised
}

TEST(CameraView, AssignKeepsOwnFrustum) {
  CameraView a, b;
  BuildFrustum(a, false);
  BuildFrustum(b, true);
  const CConvexVolume* fb = b.GetFrustum();
  a.far = 55;
  b.Assign(a);
  EXPECT_EQ(b.far, 55);
  EXPECT_EQ(b.GetFrustum(), fb);
  {
    CameraView c(a);
    EXPECT_EQ(c.GetFrustum(), nullptr);
    BuildFrustum(c, true);
  }  // destroying the copy frees only its own volume
  EXPECT_NE(a.GetFrustum(), nullptr);
  a.ReleaseFrustum();
  EXPECT_EQ(a.GetFrustum(), nullptr);
}
