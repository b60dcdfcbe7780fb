/*
 * Feeds CObserverCam input events, key states and targets and compares the view after one or two
 * updates. HandleInput changes the zoom rate and the mode, which a later UpdateCamera acts on. An
 * update then works by mode: it moves by held keys, turns towards the target, keeps an offset from
 * it, or sets the field of view to fit it. The key states are shared by the whole process, so the
 * test that presses keys clears them before and after.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "CameraTestUtil.h"
#include "core/input/InputMan.h"
#include "objects/camera/ObserverCam.h"
#include "platform/input/KeyState.h"
#include "platform/input/VirtualKeys.h"

using namespace camtest;

namespace {
InputEvent Action(int action) {
  InputEvent e;
  e.iAction = action;
  return e;
}

// Works by scope, so the keys are let go even when an assertion ends the test early.
struct KeysUp {
  KeysUp() { plat::ResetKeyStates(); }
  ~KeysUp() { plat::ResetKeyStates(); }
};
}  // namespace

TEST(ObserverCam, ZoomKeysSetTheRateAndModeKeyCycles) {
  CObserverCam cam;
  cam.Setup(TTransform::Identity(), ObserverMode::Free, 0.9f, false);
  EXPECT_EQ(cam.GetViewMode(), CameraViewMode::Observer);
  // 15 and 16 set a rate of 1/1.02 or 1.02 per update, and their releases set it back to 1. In the
  // last pair the release of 16 ends a rate begun by 15.
  struct Case {
    int action;
    float rate;
  } cases[] = {{15, 0.980392f}, {-15, 1.0f}, {16, 1.02f}, {-16, 1.0f}, {15, 0.980392f}, {-16, 1.0f}};
  for (const Case& c : cases) {
    cam.HandleInput(Action(c.action));
    EXPECT_FLOAT_EQ(cam.fZoomRate, c.rate) << c.action;
  }
  cam.HandleInput(Action(-18));  // a release does not cycle
  EXPECT_EQ(cam.iMode, ObserverMode::Free);
  // The mode wraps from 3 to 0, and each change drops the zoom gathered so far.
  for (int expected : {1, 2, 3, 0, 1}) {
    cam.fZoomFactor = 0.5f;
    cam.HandleInput(Action(18));
    EXPECT_EQ(cam.iMode, expected);
    EXPECT_EQ(cam.fZoomFactor, 1.0f);
  }
}

TEST(ObserverCam, SetupTakesTheTransformAndResetsMotionAndZoom) {
  CObserverCam cam;
  cam.vVelocity.Set(1, 2, 3);
  cam.fZoomFactor = 3.0f;
  cam.fZoomRate = 1.02f;
  // Setup puts the default angles, π/2 and π/8, back over the ones set here.
  cam.SetZoomAngles(1.0f, 0.5f);
  TTransform t = At({4, 5, 6}, {0, 1, 0});
  cam.Setup(t, ObserverMode::Watch, 0.8f, true);
  ExpectNear(cam.view.view.origin, {4, 5, 6});
  ExpectNear(cam.view.view.rot.rows[0], {0, 1, 0});
  EXPECT_TRUE(cam.vVelocity.IsZero());
  EXPECT_EQ(cam.fZoomFactor, 1.0f);
  EXPECT_EQ(cam.fZoomRate, 1.0f);
  EXPECT_FLOAT_EQ(cam.fWideAngle, 1.5707964f);
  EXPECT_FLOAT_EQ(cam.fNarrowAngle, 0.39269909f);
  EXPECT_EQ(cam.iMode, ObserverMode::Watch);
  EXPECT_TRUE(cam.bMouseNeedsButton);
}

TEST(ObserverCam, FramingModeFitsTheTargetWithinTheZoomRange) {
  auto mesh = Build(Square("target"));
  CMeshInstance target;
  Init(target, mesh.get());
  const float radius = mesh->GetRadius();
  ASSERT_GT(radius, 0.0f);
  const float wide = 1.5707964f, narrow = 0.39269909f;
  // The cases need a mesh radius between 1 and 3. At distance 1 a smaller one would fit in less
  // than the wide angle of π/2, and at distance 3 a larger one would need more than it.
  struct Case {
    float distance;
    float fov;
  } cases[] = {
      {3.0f, 2.0f * std::atan(radius / 3.0f)},  // fits inside the range
      {1.0f, wide},                              // too close: held at the wide angle
      {40.0f, narrow},                           // too far: held at the narrow angle
      {0.0f, wide},                              // on the camera: no distance to frame at
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.distance);
    CObserverCam cam;
    cam.Setup(At({c.distance, 0, 0}, {-1, 0, 0}), ObserverMode::Frame, 0.0f, false);
    cam.UpdateCamera(TTransform::Identity(), 0.1f, nullptr, nullptr, &target, nullptr);
    EXPECT_NEAR(cam.view.fov, c.fov, 1e-5f);
    EXPECT_NEAR(cam.view.tanHalfFov, std::tan(cam.view.fov * 0.5f), 1e-5f);
  }
  // The zoom rate compounds on the zoom factor each update of the mode.
  CObserverCam cam;
  cam.Setup(At({3, 0, 0}, {-1, 0, 0}), ObserverMode::Frame, 0.0f, false);
  // Without a release the rate stays, so two updates give a factor of 0.980392² ≈ 0.9612.
  cam.HandleInput(Action(15));
  for (int i = 0; i < 2; ++i) cam.UpdateCamera(TTransform::Identity(), 0.1f, nullptr, nullptr, &target, nullptr);
  const float zoom = 0.980392f * 0.980392f;
  EXPECT_NEAR(cam.fZoomFactor, zoom, 1e-6f);
  EXPECT_NEAR(cam.view.fov, 2.0f * std::atan(radius * zoom / 3.0f), 1e-5f);
  // Other modes show the wide angle.
  cam.HandleInput(Action(18));
  cam.UpdateCamera(TTransform::Identity(), 0.1f, nullptr, nullptr, &target, nullptr);
  EXPECT_FLOAT_EQ(cam.view.fov, wide);
}

TEST(ObserverCam, WatchAndFollowModes) {
  auto mesh = Build(Square("target"));
  CMeshInstance target;
  Init(target, mesh.get());
  Place(target, {0, 0, 0});
  CObserverCam cam;
  cam.Setup(At({-5, 0, 2}), ObserverMode::Watch, 0.0f, false);
  // Watching turns the view onto the target transform's origin, level.
  const TTransform aim = At({0, 5, 2});
  cam.UpdateCamera(aim, 0.1f, nullptr, nullptr, &target, nullptr);
  ExpectNear(cam.view.view.rot.rows[0], TVector3(5, 5, 0) * (1.0f / std::sqrt(50.0f)));
  ExpectNear(cam.view.view.rot.rows[2], {0, 0, 1});
  // The offset is measured from the mesh instance at (0, 0, 0), although the view turned to the
  // aim transform. Added to the instance's next place it gives (10, 20, 0) + (−5, 0, 2) = (5, 20,
  // 2).
  ExpectNear(cam.vOffset, {-5, 0, 2});
  // Following keeps the last offset as the target moves.
  cam.iMode = ObserverMode::Follow;
  Place(target, {10, 20, 0});
  cam.UpdateCamera(aim, 0.1f, nullptr, nullptr, &target, nullptr);
  ExpectNear(cam.view.view.origin, {5, 20, 2});
}

TEST(ObserverCam, KeysPushAlongTheViewAxesAtTheHeldSpeed) {
  KeysUp keys;
  CInputMan input;
  struct Case {
    int key;
    int modifier;
    TVector3 move;  // per unit of speed × dt
  } cases[] = {
      {'F', 0, {0, 1, 0}},  {'R', 0, {0, -1, 0}}, {'A', 0, {-1, 0, 0}}, {'D', 0, {1, 0, 0}},
      {'W', 0, {0, 0, 1}},  {'S', 0, {0, 0, -1}}, {'F', plat::VKey::Shift, {0, 1, 0}},
      {'F', plat::VKey::Control, {0, 1, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key);
    plat::ResetKeyStates();
    plat::NoteKeyTransition(c.key, true);
    if (c.modifier) plat::NoteKeyTransition(c.modifier, true);
    const float speed = c.modifier == plat::VKey::Shift ? 100.0f : c.modifier == plat::VKey::Control ? 3.0f : 30.0f;
    CObserverCam cam;
    // Facing +y makes right +x. At 30 units a second the velocity is 30 × 0.1 × 0.5 = 1.5 and the
    // move 0.15; Shift gives 5 and 0.5, Control 0.15 and 0.015.
    cam.Setup(At({0, 0, 0}, {0, 1, 0}), ObserverMode::Free, 0.5f, true);  // mouse look needs a button
    cam.UpdateCamera(TTransform::Identity(), 0.1f, &input, nullptr, nullptr, nullptr);
    // velocity = speed × dt, damped by half, then moved for dt.
    ExpectNear(cam.vVelocity, c.move * (speed * 0.1f * 0.5f));
    ExpectNear(cam.view.view.origin, c.move * (speed * 0.1f * 0.5f * 0.1f));
  }
  // Without an input manager no key is read.
  CObserverCam cam;
  // The last case's F and Control are still noted as down, so standing still here comes from the
  // absent manager.
  cam.Setup(TTransform::Identity(), ObserverMode::Free, 0.5f, false);
  cam.UpdateCamera(TTransform::Identity(), 0.1f, nullptr, nullptr, nullptr, nullptr);
  EXPECT_TRUE(cam.view.view.origin.IsZero());
}
