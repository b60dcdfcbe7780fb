#include <gtest/gtest.h>

#include "CameraTestUtil.h"
#include "objects/camera/MeshAnimatedCam.h"
#include "scene/anim/AnimationClip.h"
#include "scene/anim/KeyTrack.h"

using namespace camtest;

namespace {
// A stand with a camera child hung 5 units up. Clip "flyover" plays one
// second of the camera's track, which runs from x 0 to x 10.
MeshDescription FlyoverStand() {
  MeshDescription d = Square("stand");
  d.vAttributes.push_back(Marker(1, {0, 0, 5}));
  d.vClips.push_back(
      AnimationClip::Make("flyover", AnimationClip::kKeyTrackRange, AnimationClip::kClamp, 0, 10, 10.0f, 1.0f, 0));
  MeshDescription camera = Square("Cam_Opening");
  camera.vTextures.clear();
  for (auto& f : camera.vFaces) f.iTexture = 0;
  KeyTrack t;
  t.SetName("Cam_Opening");
  t.fFrameTime = 0.1f;  // 10 frames a second: track time = clip time
  t.vPositionKeys = {{0, 0, {0, 0, 0}}, {1, 0, {10, 0, 0}}};
  t.RecomputeSpans();
  camera.vTracks.push_back(t);
  d.vChildren.push_back(std::move(camera));
  d.vChildAttachment.push_back(0);
  return d;
}

InputEvent Action(int action) {
  InputEvent e;
  e.iAction = action;
  return e;
}
}  // namespace

TEST(MeshAnimatedCam, RidesTheCameraNodeThroughItsClip) {
  auto mesh = Build(FlyoverStand());
  CMeshInstance stand;
  Init(stand, mesh.get());
  Place(stand, {100, 0, 0});
  CMeshAnimatedCam cam;
  EXPECT_EQ(cam.GetViewMode(), CameraViewMode::Scripted);
  ASSERT_TRUE(cam.AttachToMesh(&stand, "cam_open", 1.2f));
  EXPECT_EQ(cam.pRootInstance, &stand);
  EXPECT_FLOAT_EQ(cam.fWideAngle, 1.2f);
  ExpectNear(cam.view.view.origin, {100, 0, 5});

  cam.PlayAnimation("flyover", 0.25f);
  EXPECT_FLOAT_EQ(cam.GetAnimationLength(), 1.0f);
  ExpectNear(cam.view.view.origin, {102.5f, 0, 5});
  EXPECT_FALSE(cam.IsAnimationFinished());
  // The clip is the stand's: the camera follows what the stand's owner
  // advances and never moves the clip itself.
  cam.UpdateCamera(TTransform::Identity(), 0.5f, nullptr, nullptr, nullptr, nullptr);
  ExpectNear(cam.view.view.origin, {102.5f, 0, 5});
  EXPECT_FLOAT_EQ(stand.operations.GetClipTime(), 0.25f);
  stand.AdvanceOperations(0.5f);
  cam.UpdateCamera(TTransform::Identity(), 0.5f, nullptr, nullptr, nullptr, nullptr);
  ExpectNear(cam.view.view.origin, {107.5f, 0, 5});
  EXPECT_FALSE(cam.IsAnimationFinished());
  stand.AdvanceOperations(0.25f);
  cam.Update(0.25f);
  ExpectNear(cam.view.view.origin, {109, 0, 5});  // a clamped clip holds its last frame from its start
  EXPECT_TRUE(cam.IsAnimationFinished());

  // An unknown clip leaves the one that played, and its time, alone.
  cam.PlayAnimation("nothing", 0.0f);
  EXPECT_FLOAT_EQ(stand.operations.GetClipTime(), 1.0f);
  EXPECT_STREQ(stand.operations.GetCurrentClip()->GetName(), "flyover");
}

TEST(MeshAnimatedCam, AKeyPressSkipsButMouseMotionDoesNot) {
  auto mesh = Build(FlyoverStand());
  CMeshInstance stand;
  Init(stand, mesh.get());
  CMeshAnimatedCam cam;
  ASSERT_TRUE(cam.AttachToMesh(&stand, "opening", 1.0f));
  cam.PlayAnimation("flyover", 0.0f);
  for (int action : {27, 28, -5, -27, 0}) {
    cam.HandleInput(Action(action));
    EXPECT_FALSE(cam.IsAnimationFinished()) << action;
  }
  cam.HandleInput(Action(5));
  EXPECT_TRUE(cam.IsAnimationFinished());
}

TEST(MeshAnimatedCam, AMissingNodeAnswersFalseAndKeepsTheView) {
  CMeshAnimatedCam none;
  EXPECT_TRUE(none.IsAnimationFinished());  // nothing to play
  EXPECT_EQ(none.GetAnimationLength(), 0.0f);
  none.PlayAnimation("flyover", 0.0f);
  none.Update(1.0f);

  auto mesh = Build(FlyoverStand());
  CMeshInstance stand;
  Init(stand, mesh.get());
  CMeshAnimatedCam cam;
  cam.view.view = At({1, 2, 3}, {0, 1, 0});
  EXPECT_FALSE(cam.AttachToMesh(&stand, "exit", 1.0f));
  ExpectNear(cam.view.view.origin, {1, 2, 3});
  ExpectNear(cam.view.view.rot.rows[0], {0, 1, 0});
  cam.Update(0.5f);
  ExpectNear(cam.view.view.origin, {1, 2, 3});
  // The instance itself counts when its own mesh carries the name.
  EXPECT_TRUE(cam.AttachToMesh(&stand, "STAND", 1.0f));
  EXPECT_EQ(cam.pCameraNode, &stand);
}
