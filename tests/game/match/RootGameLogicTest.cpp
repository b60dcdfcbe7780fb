#include <gtest/gtest.h>

#include <algorithm>

#include "game/match/RootGameLogic.h"
#include "scene/render/RenderManager.h"
#include "support/RecordingRasterizer.h"
#include "world/GameWorld.h"
#include "world/camera/GenericCam.h"

// The root game logic's drawing is the world's scene, from this frame's
// camera with its frustum built.
TEST(RootGameLogic, RenderDrawsTheSceneFromTheCurrentCamera) {
  CGameWorld world(nullptr, nullptr);
  auto* camera = new CGenericCam;
  camera->view.view.origin.Set(5, 6, 7);
  world.AddCamera(camera);
  world.SelectCameraIndex(0);
  CRecordingRasterizer raster;
  CRenderManager rm;
  rm.Attach(&raster, CameraView(), nullptr, nullptr, 0);
  CRootGameLogic logic;
  void* slot = nullptr;
  logic.Render(&rm, &slot);
  auto has = [&](const char* s) { return std::find(raster.calls.begin(), raster.calls.end(), s) != raster.calls.end(); };
  EXPECT_TRUE(has("BeginFrame"));
  EXPECT_TRUE(has("EndScene"));
  EXPECT_NE(rm.GetCamera().GetFrustum(), nullptr);
  EXPECT_FLOAT_EQ(rm.GetCamera().view.origin.z, 7.0f);
}
