/*
 * Checks the camera's frustum corners, its projection to pixels and its view matrices against
 * values worked out by hand. Camera space has x forward, y to the left and z up, while pixels
 * count from the top-left corner, so y and z change sign on the way to the screen. Several tests
 * project a corner back to tie the two calculations together.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "core/math/CameraView.h"

namespace {

void ExpectVec(const TVector3& v, float x, float y, float z, float tol) {
  EXPECT_NEAR(v.x, x, tol);
  EXPECT_NEAR(v.y, y, tol);
  EXPECT_NEAR(v.z, z, tol);
}

}  // namespace

TEST(CameraView, DefaultsAndCorners) {
  CameraView cam;
  // The default half angle is 60 degrees with tangent 1.732, so at depth 10000 the half-width is
  // 17320.5. The half-height is 3/4 of that, 12990.4.
  EXPECT_FLOAT_EQ(cam.tanHalfFov, std::tan(1.0471976f));
  TVector3 c;
  cam.GetFarCorner(c, 0);
  ExpectVec(c, 10000, 17320.5f, 12990.4f, 0.5f);
  // Corners run top-left, top-right, bottom-left, bottom-right.
  cam.GetFarCorner(c, 3);
  ExpectVec(c, 10000, -17320.5f, -12990.4f, 0.5f);
  cam.GetFarCorner(c, 1);  // top-right
  EXPECT_LT(c.y, 0);
  EXPECT_GT(c.z, 0);

  cam.SetOrthographic();
  cam.GetNearCorner(c, 0);
  // An orthographic view keeps its size at every depth: 50 by 37.5 from the axis, both here and at
  // depth 7 below.
  ExpectVec(c, 0.3f, 50, 37.5f, 1e-4f);
  cam.GetCornerAtDepth(c, 2, 7);
  ExpectVec(c, 7, 50, -37.5f, 1e-4f);

  // A viewport that is the left half of the lens.
  CameraView half;
  half.viewportRight = 0.5f;
  half.GetNearCorner(c, 1);
  // The right edge now lies on the camera axis, so its sideways offset is 0.
  EXPECT_NEAR(c.y, 0.0f, 1e-6f);
  TVector3 p;
  half.GetFrustumPoint(p, {0, 1, 1});  // near, left edge, top edge
  half.GetNearCorner(c, 0);
  ExpectVec(p, c.x, c.y, c.z, 1e-5f);
  half.GetFrustumPoint(p, {1, 0, 0});  // far, right edge, bottom edge
  half.GetFarCorner(c, 3);
  ExpectVec(p, c.x, c.y, c.z, 1e-2f);
}

TEST(CameraView, WorldToScreen) {
  CameraView cam;
  TVector3 s;
  cam.WorldToScreen(s, {10, 0, 0}, 640, 480);
  float f = cam.far, n = cam.near;
  EXPECT_NEAR(s.x, 320, 1e-3f);
  EXPECT_NEAR(s.y, 240, 1e-3f);
  // Perspective depth is 0 at the near plane and 1 at the far plane, and it is not linear in
  // between.
  EXPECT_NEAR(s.z, f / (f - n) - f * n / ((f - n) * 10), 1e-5f);

  TVector3 left, above;
  cam.WorldToScreen(left, {10, 1, 0}, 640, 480);
  cam.WorldToScreen(above, {10, 0, 1}, 640, 480);
  EXPECT_LT(left.x, 320);
  EXPECT_NEAR(left.y, 240, 1e-3f);
  EXPECT_LT(above.y, 240);
  EXPECT_NEAR(above.x, 320, 1e-3f);

  // Far corners land on the surface corners (vertical half-extent from aspect).
  TVector3 corner, px;
  cam.GetFarCorner(corner, 0);
  cam.WorldToScreen(px, corner, 640, 480);
  ExpectVec(px, 0, 0, 1, 1e-2f);
  cam.GetFarCorner(corner, 3);
  cam.WorldToScreen(px, corner, 640, 480);
  ExpectVec(px, 640, 480, 1, 1e-2f);

  // In the camera's plane W is 0.
  cam.WorldToScreen(s, {0, 5, 3}, 640, 480);
  // The division by W is skipped there and the result is all zeros.
  EXPECT_EQ(s, TVector3(0, 0, 0));

  // A moved and turned camera sees a point ahead of it at the centre.
  CameraView moved;
  moved.view.origin.Set(5, 5, 2);
  moved.view.LookAt({5, 20, 2}, true);
  moved.WorldToScreen(s, {5, 15, 2}, 200, 100);
  EXPECT_NEAR(s.x, 100, 1e-3f);
  EXPECT_NEAR(s.y, 50, 1e-3f);
}

TEST(CameraView, OrthographicProjection) {
  CameraView cam;
  cam.SetOrthographic();
  cam.SetOrthographicSize(100);
  TVector3 s;
  cam.WorldToScreen(s, {50, 50, 0}, 640, 480);  // left edge of a 100-wide view
  EXPECT_NEAR(s.x, 0, 1e-3f);
  EXPECT_NEAR(s.y, 240, 1e-3f);
  // Without perspective the depth is linear between the near and far distances.
  EXPECT_NEAR(s.z, (50 - 0.3f) / (10000 - 0.3f), 1e-6f);
}

TEST(CameraView, ViewMatrices) {
  CameraView cam;
  cam.view.origin.Set(1, 2, 3);
  cam.view.rot.RotateAboutZ(0.7f);
  TVector3 world(4, -1, 6), local;
  cam.view.InverseTransformPoint(local, world);
  float h[4];
  TMatrix4 m;
  cam.GetViewMatrix(m);
  TransformPointHomogeneous(h, m, world);
  ExpectVec({h[0], h[1], h[2]}, local.x, local.y, local.z, 1e-5f);
  cam.GetDeviceViewMatrix(m);
  TransformPointHomogeneous(h, m, world);
  // Device space has x to the right, y up and z forward, hence (-left, up, forward).
  ExpectVec({h[0], h[1], h[2]}, -local.y, local.z, local.x, 1e-5f);

  // Half-width 10 at distance 10 is a half angle of 45 degrees, so the full angle is 90.
  cam.SetFovFromHalfWidth(10, 10);
  EXPECT_NEAR(cam.fov, 3.14159265f / 2, 1e-6f);
  EXPECT_NEAR(cam.sinHalfFov, std::sqrt(0.5f), 1e-6f);
}
