/*
 * Checks the state a camera is built with and how new zoom angles update the stored inverse of
 * their difference, which keeps its last value when the two angles are equal.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "world/camera/GenericCam.h"

TEST(GenericCam, StartsAtAQuarterTurnWithItsZoomRange) {
  CGenericCam cam;
  EXPECT_FLOAT_EQ(cam.view.fov, 1.5707964f);
  // Half of the quarter turn is 45 degrees, so the tangent is 1 and the sine is the root of one
  // half.
  EXPECT_NEAR(cam.view.tanHalfFov, 1.0f, 1e-6f);
  EXPECT_NEAR(cam.view.sinHalfFov, std::sqrt(0.5f), 1e-6f);
  EXPECT_FLOAT_EQ(cam.fWideAngle, 1.5707964f);
  EXPECT_FLOAT_EQ(cam.fNarrowAngle, 0.39269909f);
  EXPECT_NEAR(cam.fInvZoomSpan, 1.0f / (1.5707964f - 0.39269909f), 1e-6f);
  EXPECT_EQ(cam.GetViewMode(), CameraViewMode::Observer);
  EXPECT_TRUE(cam.view.view.IsIdentity());
  // The plain camera stays where it was put.
  TTransform target = TTransform::Identity();
  target.origin.Set(5, 5, 5);
  cam.UpdateCamera(target, 0.1f, nullptr, nullptr, nullptr, nullptr);
  EXPECT_TRUE(cam.view.view.IsIdentity());
}

TEST(GenericCam, ZoomAnglesKeepTheirSpanWhenEqual) {
  CGenericCam cam;
  cam.SetZoomAngles(1.0f, 0.5f);
  EXPECT_FLOAT_EQ(cam.fInvZoomSpan, 2.0f);
  cam.SetZoomAngles(0.8f, 0.8f);  // no span: the last inverse stays
  EXPECT_FLOAT_EQ(cam.fWideAngle, 0.8f);
  EXPECT_FLOAT_EQ(cam.fNarrowAngle, 0.8f);
  EXPECT_FLOAT_EQ(cam.fInvZoomSpan, 2.0f);
}
