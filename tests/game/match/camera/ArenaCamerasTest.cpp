/*
 * Drives the arena's cameras directly, without a running match, and compares their numbers with
 * values worked out by hand. FindCameraBounds picks the box that limits scrolling from the level
 * mesh's markers, and the chase camera pans and scales its distance inside such limits. The
 * first-person camera is stepped through a whole zoom, and the overview camera is set up on a
 * level and scrolled to its end.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "game/match/camera/ArenaCameras.h"
#include "scene/mesh/MeshFlags.h"
#include "support/SyntheticLevel.h"
#include "support/TestMeshes.h"

namespace {
// Builds a marker's 88 data bytes: the name from byte 0, closed by the zero fill, and the box as
// six floats from byte 64. A name must stay shorter than 64 bytes or it runs into the box.
std::vector<uint8_t> Bounds(const char* name, const TAabb& box) {
  std::vector<uint8_t> d(88, 0);
  std::memcpy(d.data(), name, std::strlen(name));
  const float f[6] = {box.min.x, box.min.y, box.min.z, box.max.x, box.max.y, box.max.z};
  std::memcpy(d.data() + 64, f, sizeof(f));
  return d;
}

// Sets the limits and the pan point directly, so a test controls both without a level or a Setup
// call.
void Place(CSarvokChaseCam& cam, const TAabb& bounds, const TVector3& at) {
  cam.bounds = bounds;
  cam.tPanFrame.origin = at;
}

constexpr float kStep = 0.033f;
}  // namespace

TEST(ArenaCameras, TheLastCameraBoundsMarkerBoundsTheScrollingCameras) {
  const TAabb level{{0, 0, 0}, {100, 100, 50}};
  EXPECT_FLOAT_EQ(FindCameraBounds(level, nullptr).max.x, 100.0f);
  MeshDescription d = testmesh::Square();
  testmesh::AddAttribute(d, meshattr::kCamera, Bounds("camerabounds", {{0, 0, 0}, {10, 10, 10}}));
  // The name matches in spite of its capitals and the digit behind it, and as the later marker it
  // replaces the first. Its box moves with its position: -5 + 20 = 15 and 5 + 20 = 25.
  testmesh::AddAttribute(d, meshattr::kCamera, Bounds("CameraBounds2", {{-5, -5, 0}, {5, 5, 5}}), {20, 20, 0});
  testmesh::AddAttribute(d, meshattr::kCamera, Bounds("overview", {{0, 0, 0}, {1, 1, 1}}));
  auto mesh = testmesh::Build(d);
  const TAabb b = FindCameraBounds(level, mesh.get());
  EXPECT_FLOAT_EQ(b.min.x, 15.0f);
  EXPECT_FLOAT_EQ(b.max.y, 25.0f);
  EXPECT_FLOAT_EQ(b.max.z, 5.0f);
}

TEST(ArenaCameras, EdgePanningMovesByTheSpeedOfTheDistanceAndStaysInsideTheBounds) {
  const TAabb bounds{{0, 0, 0}, {10, 10, 10}};
  // The middle of the screen does not pan.
  CSarvokChaseCam still;
  Place(still, bounds, {5, 5, 5});
  still.Pan(0.0f, 0.0f, kStep, 0);
  EXPECT_FLOAT_EQ(still.tPanFrame.origin.y, 5.0f);
  // The right edge (x' = 1.05) pans along the heading's second axis by
  // 4 × 2 × 0.05 = 0.4 per 33 ms step.
  CSarvokChaseCam right;
  Place(right, bounds, {5, 5, 5});
  right.Pan(1.0f, 0.0f, kStep, 0);
  EXPECT_NEAR(right.tPanFrame.origin.y, 5.4f, 1e-4f);
  EXPECT_NEAR(right.tPanFrame.origin.x, 5.0f, 1e-5f);
  // Heading step 4 turns the pan by 90°.
  CSarvokChaseCam turned;
  Place(turned, bounds, {5, 5, 5});
  // The same 0.4 now goes along -x, 5 - 0.4 = 4.6, so one heading step is 22.5°.
  turned.Pan(1.0f, 0.0f, kStep, 4);
  EXPECT_NEAR(turned.tPanFrame.origin.x, 4.6f, 1e-4f);
  EXPECT_NEAR(turned.tPanFrame.origin.y, 5.0f, 1e-4f);
  // Held at a corner for long, the pan point ends on the bounds, not past.
  CSarvokChaseCam held;
  Place(held, bounds, {5, 5, 5});
  for (int i = 0; i < 500; ++i) held.Pan(-1.0f, 1.0f, kStep, 3);
  const TVector3& p = held.tPanFrame.origin;
  EXPECT_GE(p.x, 0.0f);
  EXPECT_LE(p.x, 10.0f);
  EXPECT_GE(p.y, 0.0f);
  EXPECT_LE(p.y, 10.0f);
  // Touching an edge proves that the point really travelled; one that never moved would pass the
  // range checks too.
  EXPECT_TRUE(p.x == 0.0f || p.x == 10.0f || p.y == 0.0f || p.y == 10.0f);
  // A pan point that starts outside is brought in.
  CSarvokChaseCam outside;
  Place(outside, bounds, {50, -3, 5});
  // The clamp runs even when nothing pans: 50 becomes 10 and -3 becomes 0.
  outside.Pan(0.0f, 0.0f, kStep, 0);
  EXPECT_FLOAT_EQ(outside.tPanFrame.origin.x, 10.0f);
  EXPECT_FLOAT_EQ(outside.tPanFrame.origin.y, 0.0f);
}

TEST(ArenaCameras, TheChaseDistanceIsKeptBetweenItsLimits) {
  CSarvokChaseCam cam;
  cam.fDistanceFactor = 0.52f;
  // 0.52 * 0.9 = 0.468 lies below the lower limit and becomes 0.5; further down 5.9 * 1.11111 =
  // 6.56 becomes 6.
  cam.ScaleDistance(0.9f);
  EXPECT_FLOAT_EQ(cam.fDistanceFactor, 0.5f);
  cam.fDistanceFactor = 5.9f;
  cam.ScaleDistance(1.11111f);
  EXPECT_FLOAT_EQ(cam.fDistanceFactor, 6.0f);
  InputEvent in;
  in.iAction = 15;
  cam.HandleInput(in);
  // The action scales by 0.9, from the limit just reached: 6 * 0.9 = 5.4.
  EXPECT_FLOAT_EQ(cam.fDistanceFactor, 5.4f);
}

TEST(ArenaCameras, TheFirstPersonZoomRunsToTheNarrowAngleAndStops) {
  CSarvokCam cam;
  InputEvent in;
  in.iAction = 18;
  cam.HandleInput(in);
  EXPECT_FLOAT_EQ(cam.fZoomRate, 2.0f);
  // 40 steps of 0.033 s make 1.32 s, more than the zoom needs, so it must stop at exactly 1.
  for (int i = 0; i < 40; ++i) cam.UpdateCamera(TTransform::Identity(), kStep, nullptr, nullptr, nullptr, nullptr);
  EXPECT_FLOAT_EQ(cam.fZoom, 1.0f);
  EXPECT_NEAR(cam.view.fov, cam.fNarrowAngle, 1e-6f);
}

TEST(ArenaCameras, TheOverviewKeepsTheLevelAHundredUnitsAhead) {
  CSarvokObserverCam cam;
  const TAabb level{{1000, 1000, 1000}, {1100, 1100, 1050}};
  cam.Setup(TTransform::Identity(), 0, 0.95f, false, level, nullptr);
  EXPECT_EQ(cam.GetViewMode(), 999);
  TVector3 c[8];
  float nearest = 1e9f;
  for (int i = 0; i < 8; ++i) {
    // The bits of i choose the corner: i = 5 takes the largest x, the smallest y and the largest
    // z.
    c[i] = {(i & 1) ? level.max.x : level.min.x, (i & 2) ? level.max.y : level.min.y,
            (i & 4) ? level.max.z : level.min.z};
    TVector3 local;
    cam.view.view.InverseTransformPoint(local, c[i]);
    // The camera looks along its local x, so the smallest x belongs to the nearest corner.
    nearest = std::min(nearest, local.x);
  }
  EXPECT_NEAR(nearest, 100.0f, 1e-2f);
  for (int i = 0; i < 200; ++i) cam.Scroll(1, 0, kStep);
  // Scrolled right for long, the centre line still crosses the bounds.
  TVector3 lo{1e9f, 1e9f, 1e9f}, hi{-1e9f, -1e9f, -1e9f};
  for (const TVector3& p : c) {
    TVector3 local;
    cam.view.view.InverseTransformPoint(local, p);
    lo.y = std::min(lo.y, local.y);
    hi.y = std::max(hi.y, local.y);
  }
  // The centre line is local y = 0, so it crosses the level while corners lie on both sides of it,
  // within 0.001.
  EXPECT_LE(lo.y, 1e-3f);
  EXPECT_GE(hi.y, -1e-3f);
}
