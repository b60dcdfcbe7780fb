/*
 * Flies single shots step by step, without fighters or a world. A launch either homes on a target
 * or sends the shot off to fall, after which Fly moves it and reports the step in which it stops.
 * Aim is renewed before a step when the target moves, and the drawn position is worked out
 * separately from the flown one. The ground is supplied as a callback, which may be null.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "game/fighters/projectile/ArrowFlight.h"

namespace {

// The level is the plane z = 0.
bool GroundRay(void*, const TVector3& from, const TVector3& to, TVector3& hit) {
  if (from.z >= 0.0f && to.z < 0.0f) {
    // The fraction of the way at which the height reaches zero: from 1 to -3 it is 1 / 4. The
    // condition above keeps the divisor greater than zero.
    float t = from.z / (from.z - to.z);
    hit = from + (to - from) * t;
    return true;
  }
  return false;
}

TEST(ArrowFlight, LandedShotHomesOnAMovingTarget) {
  CArrowFlight f;
  TVector3 target(10, 0, 0);
  f.Launch(TVector3(0, 0, 0), TVector3(1, 0, 0), &target, true, 0, 0.5f);
  EXPECT_NEAR(f.vVelocity.Length(), 10.0f * 1.15f, 1e-4);  // a stone
  EXPECT_NEAR(f.fFlightDistance, 10.0f, 1e-5);
  EXPECT_FLOAT_EQ(f.transform.origin.z, 1.35f);

  bool arrived = false;
  int steps = 0;
  for (; steps < 200 && !arrived; ++steps) {
    // At speed 13 a step covers 0.26, so ten units take about 39 steps and the target drifts some
    // two units meanwhile. A shot that kept its first aim would miss the 0.3 tolerance.
    target.y += 0.05f;  // running sideways
    f.UpdateAim(&target);
    EXPECT_NEAR(f.vVelocity.Length(), 13.0f, 1e-4);  // the re-aimed speed, stones too
    arrived = f.Fly(0.02f, GroundRay, nullptr);
  }
  ASSERT_TRUE(arrived);
  EXPECT_TRUE(f.IsStopped());
  EXPECT_NEAR(f.transform.origin.x, target.x, 0.3f);
  EXPECT_NEAR(f.transform.origin.y, target.y, 0.3f);
  // Fly returns true only in the step that ends the flight, so a caller can act on the hit once.
  EXPECT_FALSE(f.Fly(0.02f, GroundRay, nullptr));  // stopped stays put
}

TEST(ArrowFlight, TargetLostTurnsTheShotIntoAFall) {
  CArrowFlight f;
  TVector3 target(10, 0, 0);
  f.Launch(TVector3(0, 0, 0), TVector3(1, 0, 0), &target, true, 1, 0.0f);
  // A null target ends the homing for good; from here the shot falls until the ray finds the
  // ground.
  f.UpdateAim(nullptr);
  EXPECT_FALSE(f.IsHoming());
  bool stopped = false;
  for (int i = 0; i < 500 && !stopped; ++i) stopped = f.Fly(0.02f, GroundRay, nullptr);
  EXPECT_TRUE(stopped);
  EXPECT_NEAR(f.transform.origin.z, 0.0f, 1e-4);
}

TEST(ArrowFlight, MissedArrowRisesAheadThenSticksInTheGround) {
  CArrowFlight f;
  // The shot is launched as a hit but without a target, and is treated as a miss.
  f.Launch(TVector3(0, 0, 0), TVector3(1, 0, 0), nullptr, true, 1, 0.0f);
  EXPECT_FALSE(f.IsHoming());
  TVector3 dir = f.vVelocity * (1.0f / 13.0f);
  // The climb is 0.4 up for each unit forward, within an unchanged speed of 13.
  EXPECT_NEAR(dir.z / dir.x, 0.4f, 1e-5);
  EXPECT_NEAR(f.vVelocity.Length(), 13.0f, 1e-4);
  float top = 0.0f;
  bool stopped = false;
  for (int i = 0; i < 1000 && !stopped; ++i) {
    stopped = f.Fly(0.01f, GroundRay, nullptr);
    top = std::fmax(top, f.transform.origin.z);
    TVector3 facing = f.transform.rot.rows[0];
    // The first row of the rotation is the direction the arrow points in. It is rebuilt as the
    // path bends and has to keep length 1.
    EXPECT_NEAR(facing.Length(), 1.0f, 1e-4);
  }
  ASSERT_TRUE(stopped);
  EXPECT_GT(top, 1.35f);
  EXPECT_NEAR(f.transform.origin.z, 0.0f, 1e-4);
  EXPECT_GT(f.transform.origin.x, 5.0f);
  // Without a ray test it keeps falling (it leaves the world's box instead).
  CArrowFlight g;
  g.Launch(TVector3(0, 0, 0), TVector3(1, 0, 0), nullptr, false, 1, 0.0f);
  for (int i = 0; i < 100; ++i) EXPECT_FALSE(g.Fly(0.05f, nullptr, nullptr));
  EXPECT_LT(g.transform.origin.z, -20.0f);
}

TEST(ArrowFlight, DrawnArcPeaksHalfwayAtATenth) {
  CArrowFlight f;
  TVector3 target(20, 0, 0);
  f.Launch(TVector3(0, 0, 0), TVector3(1, 0, 0), &target, true, 1, 0.0f);
  float peak = 0.0f, peakAt = 0.0f;
  for (int i = 0; i < 400 && !f.IsStopped(); ++i) {
    f.Fly(0.005f, nullptr, nullptr);
    // The last step is left out, so that only positions in flight are measured.
    if (f.IsStopped()) break;
    const TVector3& p = f.UpdateDisplay();
    // The flown path stays level at 1.35, so anything above that is the arc added for drawing. Its
    // peak is a tenth of the distance, 20 / 10 = 2, at x = 10.
    float lift = p.z - 1.35f;
    if (lift > peak) {
      peak = lift;
      peakAt = p.x;
    }
  }
  EXPECT_NEAR(peak, 2.0f, 1e-2);
  EXPECT_NEAR(peakAt, 10.0f, 0.2f);
}

TEST(ArrowFlight, ZeroFlightDistanceDrawsOnTheSpot) {
  CArrowFlight f;
  TVector3 target(0, 0, 0);  // on the shooter's own spot
  f.Launch(TVector3(0, 0, 0), TVector3(1, 0, 0), &target, true, 1, 0.0f);
  // With a distance of zero, the share of the way flown would be 0 / 0, so the drawn position is
  // checked for finite values.
  EXPECT_EQ(f.fFlightDistance, 0.0f);
  const TVector3& p = f.UpdateDisplay();
  EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z));
  EXPECT_TRUE(f.Fly(0.02f, nullptr, nullptr));  // already there
}

}  // namespace
