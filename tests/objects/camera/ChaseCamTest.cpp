/*
 * Drives CChaseCam through Setup and repeated UpdateCamera calls and compares the view with values
 * worked out by hand. Setup places the camera and its spring; an update then estimates the
 * target's velocity, mixes it with the target's forward axis into a lead direction, and pulls the
 * view towards an offset point behind the target. Mouse buttons go into a CInputMan and take
 * effect in the next update. Markers in a target mesh can replace the offsets, and a creature with
 * a mount marker replaces the chase by its own view. Many tests also write the camera's fields
 * directly.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "CameraTestUtil.h"
#include "core/input/InputMan.h"
#include "objects/camera/ChaseCam.h"
#include "objects/camera/FirstPersonViewSource.h"
#include "spatial/octree/BoundedObject.h"
#include "spatial/octree/Intersection.h"
#include "spatial/octree/ObjectFlags.h"
#include "spatial/octree/Octree.h"

using namespace camtest;

namespace {
const TVector3 kChaseOffset{-6.0f, 0.0f, 1.5f};  // the defaults without a target mesh
const TVector3 kLookOffset{2.0f, 0.0f, 1.0f};

// Critically damped (20² = 4 × 100): x(t) = (x0 + (v0 + 10 x0) t) e^(−10t).
void SetupCritical(CChaseCam& cam, const TVector3& position, float stretch = 10.0f, bool orbit = false) {
  // Stiffness 100 and damping 20 decay at rate 10. The two offsets lie about 8.016 apart, so the
  // default stretch of 10 allows some 80 units from the look point and the limit stays out of the
  // way unless a test lowers it.
  cam.Setup(position, kChaseOffset, kLookOffset, 100.0f, 20.0f, stretch, orbit);
}

// 200 steps of 0.05 are 10 seconds, which leaves about e^(−100) of the starting error. Without an
// input manager the mouse drives neither orbit nor zoom.
void Settle(CChaseCam& cam, const TTransform& target, int steps = 200, CInputMan* input = nullptr) {
  for (int i = 0; i < steps; ++i) cam.UpdateCamera(target, 0.05f, input, nullptr, nullptr, nullptr);
}

bool Finite(const TVector3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }
}  // namespace

TEST(ChaseCam, SetupRestartsTheCamera) {
  CChaseCam cam;
  EXPECT_EQ(cam.GetViewMode(), CameraViewMode::Chase);
  cam.fOrbitYaw = 1.0f;
  cam.fZoom = 0.3f;
  cam.bReturning = true;
  cam.vCameraVelocity.Set(1, 1, 1);
  cam.Setup({1, 2, 3}, {-4, 0, 2}, {1, 0, 1}, 50.0f, 10.0f, 2.0f, true);
  ExpectNear(cam.view.view.origin, {1, 2, 3});
  // With the history filled with the start position, the first update sees no jump from an older
  // place and so no false speed.
  for (const TVector3& h : cam.vTargetHistory) ExpectNear(h, {1, 2, 3});
  ExpectNear(cam.vPrevChasePoint, {1, 2, 3});
  EXPECT_TRUE(cam.vCameraVelocity.IsZero());
  ExpectNear(cam.GetLeadDirection(), {1, 0, 0});
  ASSERT_NE(cam.pSpring, nullptr);
  EXPECT_EQ(cam.fOrbitYaw, 0.0f);
  EXPECT_EQ(cam.fZoom, 1.0f);
  EXPECT_FALSE(cam.bReturning);
  EXPECT_TRUE(cam.bMouseOrbit);
  for (float z : {-0.5f, 0.4f, 2.0f}) {
    cam.SetZoom(z);
    EXPECT_EQ(cam.fZoom, std::fmin(std::fmax(z, 0.0f), 1.0f));
  }
}

TEST(ChaseCam, LeadFollowsForwardAndCapsTheTargetSpeed) {
  // A target standing still is led along its forward axis alone.
  CChaseCam still;
  const TTransform facingY = At({5, 5, 0}, {0, 1, 0});
  SetupCritical(still, facingY.origin);
  for (int i = 0; i < 3; ++i) still.UpdateCamera(facingY, 0.05f, nullptr, nullptr, nullptr, nullptr);
  EXPECT_TRUE(still.vTargetVelocity.IsZero());
  ExpectNear(still.GetLeadDirection(), {0, 1, 0});
  ExpectNear(still.tChaseFrame.rot.rows[1], {-1, 0, 0});
  ExpectNear(still.tChaseFrame.rot.rows[2], {0, 0, 1});
  ExpectNear(still.tChaseFrame.origin, {5, 5, 0});

  // At 30 units a second it is led as if it moved at 10: lead (10, 20, 0).
  CChaseCam moving;
  const float dt = 0.05f;
  TTransform t = At({0, 0, 0}, {0, 1, 0});
  SetupCritical(moving, t.origin);
  for (int i = 0; i < 3; ++i) {
    // That is 1.5 units a step. The estimate of 30 is cut to 10 along x and forward weighs 20
    // along y, which gives the direction (1, 2, 0) / √5.
    t.origin.x += 30.0f * dt;
    moving.UpdateCamera(t, dt, nullptr, nullptr, nullptr, nullptr);
  }
  ExpectNear(moving.vTargetVelocity, {10, 0, 0});
  ExpectNear(moving.GetLeadDirection(), TVector3(1, 2, 0) * (1.0f / std::sqrt(5.0f)));
  // Slower than the cap, the estimate is the target's own speed.
  CChaseCam slow;
  t = At({0, 0, 0}, {0, 1, 0});
  SetupCritical(slow, t.origin);
  for (int i = 0; i < 3; ++i) {
    t.origin.x += 4.0f * dt;
    slow.UpdateCamera(t, dt, nullptr, nullptr, nullptr, nullptr);
  }
  ExpectNear(slow.vTargetVelocity, {4, 0, 0});
}

TEST(ChaseCam, SpringSettlesBehindTheTargetAndFollowsItsClosedForm) {
  CChaseCam cam;
  const TTransform target = At({0, 0, 0});
  SetupCritical(cam, target.origin);
  Settle(cam, target);
  ExpectNear(cam.view.view.origin, kChaseOffset, 1e-3f);
  // It looks at the look point, level.
  TVector3 toLook = kLookOffset - cam.view.view.origin;
  toLook.Normalize();
  ExpectNear(cam.view.view.rot.rows[0], toLook, 1e-3f);
  ExpectNear(cam.view.view.rot.rows[1], {0, 1, 0}, 1e-3f);

  // Pushed 2 sideways from rest, one step of 0.1 follows x(t) = 2 (1 + 10t) e^(−10t).
  cam.view.view.origin = kChaseOffset + TVector3(0, 2, 0);
  cam.vCameraVelocity.Set(0, 0, 0);
  // The chase point is held still over the step, as the closed form assumes: x0 = 2 and v0 = 0 at
  // t = 0.1 give 2 × 2 × e^(−1) ≈ 1.47, with velocity −20 e^(−1) ≈ −7.36.
  cam.vPrevChasePoint = kChaseOffset;
  cam.UpdateCamera(target, 0.1f, nullptr, nullptr, nullptr, nullptr);
  const float e = std::exp(-1.0f);
  ExpectNear(cam.view.view.origin, kChaseOffset + TVector3(0, 4.0f * e, 0), 1e-4f);
  ExpectNear(cam.vCameraVelocity, {0, -20.0f * e, 0}, 1e-3f);  // x' = −2·100·t·e^(−10t)
}

TEST(ChaseCam, StaysWithinTheStretchOfTheLookPoint) {
  CChaseCam cam;
  const TTransform target = At({0, 0, 0});
  SetupCritical(cam, target.origin, 0.5f);
  Settle(cam, target);
  // Half of 8.016 is about 4.008. The spring alone would rest at the full distance, so after
  // settling it is the limit that holds the camera, at (−2, 0, 1.25).
  const float reach = (kChaseOffset - kLookOffset).Length() * 0.5f;
  EXPECT_NEAR((cam.view.view.origin - kLookOffset).Length(), reach, 1e-4f);
  // The point stays on the line from the look point towards the chase point.
  TVector3 along = kChaseOffset - kLookOffset;
  along.Normalize();
  ExpectNear(cam.view.view.origin, kLookOffset + along * reach, 1e-4f);
}

TEST(ChaseCam, MeshMarkersGiveTheOffsets) {
  MeshDescription d = Square("walker");
  d.vAttributes.push_back(Marker(CameraMarker::ChaseOffset, {-3, 0, 2}, {1}));
  d.vAttributes.push_back(Marker(CameraMarker::ChaseOffset, {-9, 0, 9}, {0}));  // not flagged: passed over
  d.vAttributes.push_back(Marker(CameraMarker::ChaseOffset, {-4, 0, 3}, {1}));  // the last flagged one wins
  d.vAttributes.push_back(Marker(CameraMarker::LookPoint, {1, 0, 2}));
  auto mesh = Build(d);
  CMeshInstance inst;
  Init(inst, mesh.get());
  CChaseCam cam;
  SetupCritical(cam, {0, 0, 0});
  cam.UpdateCamera(At({0, 0, 0}), 0.05f, nullptr, nullptr, &inst, nullptr);
  ExpectNear(cam.vChaseOffset, {-4, 0, 3});
  ExpectNear(cam.vLookOffset, {1, 0, 2});
  // A mesh without the markers keeps the chase offset and takes the default look point.
  auto plain = Build(Square("plain"));
  CMeshInstance other;
  Init(other, plain.get());
  // The same camera goes on, so (−4, 0, 3) is what the previous mesh left behind, while the look
  // point is set afresh.
  cam.UpdateCamera(At({0, 0, 0}), 0.05f, nullptr, nullptr, &other, nullptr);
  ExpectNear(cam.vChaseOffset, {-4, 0, 3});
  ExpectNear(cam.vLookOffset, kLookOffset);
  // Without a target mesh both are the defaults.
  cam.UpdateCamera(At({0, 0, 0}), 0.05f, nullptr, nullptr, nullptr, nullptr);
  ExpectNear(cam.vChaseOffset, kChaseOffset);
}

TEST(ChaseCam, OrbitYawSwingsTheChaseFrame) {
  CChaseCam cam;
  const TTransform target = At({0, 0, 0});
  SetupCritical(cam, target.origin);
  // A quarter turn about z carries (−6, 0) to (0, −6) and leaves the height at 1.5. No input is
  // passed, so nothing winds the yaw back.
  cam.fOrbitYaw = 1.5707964f;
  Settle(cam, target);
  ExpectNear(cam.view.view.origin, {0, -6, 1.5f}, 1e-3f);
  cam.fOrbitYaw = 0.0f;
  cam.fOrbitPitch = 0.3f;
  Settle(cam, target);
  // Pitch turns the view up about its own left axis after it looks at the target.
  TVector3 toLook = kLookOffset - cam.view.view.origin;
  toLook.Normalize();
  // The cosine fits a turn either way; the comparison of z below settles that a positive pitch
  // looks up.
  EXPECT_NEAR(cam.view.view.rot.rows[0].Dot(toLook), std::cos(0.3f), 1e-3f);
  EXPECT_GT(cam.view.view.rot.rows[0].z, toLook.z);
}

TEST(ChaseCam, ShortClickReturnsTheOrbitAndADragKeepsIt) {
  CInputMan input;
  const TTransform target = At({0, 0, 0});
  const float dt = 0.05f;
  // Presses the button, runs the given number of updates with it held, then releases it. The
  // camera learns of the release in its next update, which the caller has to run.
  auto press = [&](int button, int frames, CChaseCam& cam) {
    CInputMan::MouseHookProc(&input, button, false, 0, 0);
    for (int i = 0; i < frames; ++i) cam.UpdateCamera(target, dt, &input, nullptr, nullptr, nullptr);
    CInputMan::MouseHookProc(&input, button, true, 0, 0);
  };
  // Four held updates, 0.2 seconds at this step, still count as a click; five count as a drag.
  struct Case {
    int frames;
    bool returns;
  } cases[] = {{1, true}, {3, true}, {4, true}, {5, false}, {10, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.frames);
    CChaseCam cam;
    SetupCritical(cam, target.origin, 10.0f, true);
    cam.fOrbitYaw = 0.5f;
    cam.fOrbitPitch = -0.4f;
    press(1, c.frames, cam);
    EXPECT_EQ(cam.iDragFrames, c.frames);
    // This update sees the release: it tells click from drag by how long the button was held, then
    // clears the count.
    cam.UpdateCamera(target, dt, &input, nullptr, nullptr, nullptr);
    EXPECT_EQ(cam.bReturning, c.returns);
    EXPECT_EQ(cam.iDragFrames, 0);
    Settle(cam, target, 100, &input);
    if (c.returns) {
      EXPECT_LE(std::fabs(cam.fOrbitYaw), 0.001f);
      EXPECT_LE(std::fabs(cam.fOrbitPitch), 0.001f);
      EXPECT_GE(cam.fOrbitYaw, 0.0f);  // decays onto 0, never past it
      EXPECT_LE(cam.fOrbitPitch, 0.0f);
    } else {
      EXPECT_EQ(cam.fOrbitYaw, 0.5f);
      EXPECT_EQ(cam.fOrbitPitch, -0.4f);
    }
  }
  // Without mouse orbit the buttons do nothing.
  CChaseCam fixed;
  SetupCritical(fixed, target.origin, 10.0f, false);
  press(1, 3, fixed);
  EXPECT_EQ(fixed.iDragFrames, 0);
}

TEST(ChaseCam, SecondButtonZoomsInAndAClickZoomsBackOut) {
  CInputMan input;
  const TTransform target = At({0, 0, 0});
  const float dt = 0.1f, wide = 1.5707964f;
  CChaseCam cam;
  SetupCritical(cam, target.origin, 10.0f, true);
  CInputMan::MouseHookProc(&input, 2, false, 0, 0);
  for (int i = 0; i < 2; ++i) cam.UpdateCamera(target, dt, &input, nullptr, nullptr, nullptr);
  EXPECT_NEAR(cam.fZoom, 0.6f, 1e-5f);
  EXPECT_NEAR(cam.view.fov, wide * 0.6f, 1e-5f);
  // The two steps before took 0.2 off the zoom each. Eight more would reach −1, but it is held at
  // 0.2 exactly.
  for (int i = 0; i < 8; ++i) cam.UpdateCamera(target, dt, &input, nullptr, nullptr, nullptr);
  EXPECT_EQ(cam.fZoom, 0.2f);
  EXPECT_GE(cam.view.fov, wide * 0.2f - 1e-5f);
  CInputMan::MouseHookProc(&input, 2, true, 0, 0);
  cam.UpdateCamera(target, dt, &input, nullptr, nullptr, nullptr);
  EXPECT_EQ(cam.fZoom, 0.2f);  // a long drag: the zoom stays
  // One held update makes this a click. The update after the release adds 0.2 to the zoom, giving
  // 0.4, and later ones carry it on to 1 without further input.
  CInputMan::MouseHookProc(&input, 1, false, 0, 0);
  cam.UpdateCamera(target, dt, &input, nullptr, nullptr, nullptr);
  CInputMan::MouseHookProc(&input, 1, true, 0, 0);
  cam.UpdateCamera(target, dt, &input, nullptr, nullptr, nullptr);
  EXPECT_NEAR(cam.fZoom, 0.4f, 1e-5f);
  EXPECT_NEAR(cam.view.fov, wide * 0.4f, 1e-5f);
  for (int i = 0; i < 10; ++i) cam.UpdateCamera(target, dt, &input, nullptr, nullptr, nullptr);
  EXPECT_EQ(cam.fZoom, 1.0f);
  EXPECT_NEAR(cam.view.fov, wide, 1e-5f);
}

TEST(ChaseCam, StepsOfNoTimeAndRunawaySpringsLeaveAFiniteView) {
  CChaseCam cam;
  const TTransform target = At({0, 0, 0});
  SetupCritical(cam, target.origin);
  Settle(cam, target, 20);
  const CameraView before = cam.view;
  const TVector3 velocity = cam.vCameraVelocity;
  // The target has jumped to x 3, yet a step of zero or negative time must leave view and velocity
  // exactly as they were; a speed taken as distance over dt would not be finite at zero.
  for (float dt : {0.0f, -0.1f}) {
    cam.UpdateCamera(At({3, 0, 0}), dt, nullptr, nullptr, nullptr, nullptr);
    EXPECT_EQ(cam.view.view.origin, before.view.origin);
    EXPECT_EQ(cam.vCameraVelocity, velocity);
  }
  cam.UpdateCamera(target, 0.05f, nullptr, nullptr, nullptr, nullptr);
  EXPECT_TRUE(Finite(cam.view.view.origin));
  EXPECT_TRUE(Finite(cam.vCameraVelocity));

  // Negative damping makes the spring grow past float's range within the step.
  CChaseCam runaway;
  // With stiffness 1 and damping −20 the motion grows like e^(19.95 t). Over 5 seconds that is
  // about 10^43, past float's 3.4 × 10^38, so the result has to be caught before it reaches the
  // view.
  runaway.Setup({0, 0, 0}, kChaseOffset, kLookOffset, 1.0f, -20.0f, 2.0f, false);
  for (float dt : {5.0f, 5.0f, 100.0f}) {
    runaway.UpdateCamera(target, dt, nullptr, nullptr, nullptr, nullptr);
    EXPECT_TRUE(Finite(runaway.view.view.origin));
    EXPECT_TRUE(Finite(runaway.vCameraVelocity));
    EXPECT_LE((runaway.view.view.origin - kLookOffset).Length(),
              (kChaseOffset - kLookOffset).Length() * 2.0f + 1e-3f);
  }
}

namespace {
// A followed creature that lends its eye.
class CEyedBody : public CBoundedObject, public CFirstPersonViewSource {
public:
  void GetViewTransform(TTransform& out) override { out = eye; }
  bool IsViewOwnerAlive() const override { return alive; }
  TTransform eye = TTransform::Identity();
  bool alive = true;
};

// A sphere of static terrain.
class CTerrainBall : public CBoundedObject {
public:
  CTerrainBall(const TVector3& c, float r) : centre(c), radius(r) {
    // The box has to enclose the sphere, as the octree places the object by it; the flag marks it
    // as terrain for queries that ask for that kind.
    box = TAabb{c - TVector3(r, r, r), c + TVector3(r, r, r)};
    uObjectFlags = ObjectFlags::StaticTerrain;
  }
  bool Intersect(GenericIntersection* query) override { return query->IntersectSphere(centre, radius); }
  TVector3 centre;
  float radius;
};
}  // namespace

TEST(ChaseCam, ACreatureWithACameraMountLendsItsView) {
  MeshDescription d = Square("creature");
  d.vAttributes.push_back(Marker(CameraMarker::Mount, {0, 0, 3}));
  auto mesh = Build(d);
  CMeshInstance inst;
  Init(inst, mesh.get());
  Place(inst, {10, 0, 0});
  CEyedBody body;
  body.pMeshInstance = &inst;
  body.eye = At({10, 0, 1.5f}, {0, 1, 0});

  CChaseCam cam;
  SetupCritical(cam, {0, 0, 0});
  // A single update is enough: the mount at (10, 0, 0) + (0, 0, 3) is taken at once, with no
  // spring to settle. The direction comes from the eye, which faces +y.
  cam.UpdateCamera(At({10, 0, 0}), 0.05f, nullptr, nullptr, &inst, &body);
  ExpectNear(cam.view.view.origin, {10, 0, 3});  // alive: on the mount
  ExpectNear(cam.view.view.rot.rows[0], {0, 1, 0});

  // Terrain between the eye and the mount pulls the view in: the swept
  // sphere (radius 0.3, the near distance) meets the ball (0.1) at z 2.1.
  COctree octree;
  octree.CreateRoot(TAabb{{-50, -50, -50}, {50, 50, 50}});
  CTerrainBall ball({10, 0, 2.5f}, 0.1f);
  ASSERT_TRUE(octree.Insert(&ball));
  cam.view.near = 0.3f;
  // The sweep runs from the eye at z 1.5 up towards z 3 and stops when the centres are 0.3 + 0.1
  // apart, at 2.5 − 0.4 = 2.1.
  cam.UpdateCamera(At({10, 0, 0}), 0.05f, nullptr, &octree, &inst, &body);
  ExpectNear(cam.view.view.origin, {10, 0, 2.1f}, 1e-3f);

  body.alive = false;  // dead: the eye as the creature gives it
  cam.UpdateCamera(At({10, 0, 0}), 0.05f, nullptr, &octree, &inst, &body);
  ExpectNear(cam.view.view.origin, {10, 0, 1.5f});
  // The ball was declared after the octree and is destroyed before it, so it is taken out while
  // both exist.
  octree.Remove(&ball);

  // Without the mount the creature is chased like anything else.
  auto plain = Build(Square("plain"));
  CMeshInstance bare;
  Init(bare, plain.get());
  body.pMeshInstance = &bare;
  cam.UpdateCamera(At({10, 0, 0}), 0.05f, nullptr, nullptr, &bare, &body);
  // The body still offers its eye, so a distance from (10, 0, 1.5) shows that the mount marker is
  // what decides.
  EXPECT_GT((cam.view.view.origin - TVector3(10, 0, 1.5f)).Length(), 0.5f);
}
