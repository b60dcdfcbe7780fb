#include <gtest/gtest.h>

#include <algorithm>

#include "core/debug/DebugFlags.h"
#include "game/match/RootGameLogic.h"
#include "game/match/camera/ArenaCameras.h"
#include "platform/input/KeyState.h"
#include "platform/input/VirtualKeys.h"
#include "scene/render/RenderManager.h"
#include "support/RecordingRasterizer.h"
#include "world/GameWorld.h"
#include "world/camera/GenericCam.h"

namespace {
class CUnlockCountingRasterizer : public CRecordingRasterizer {
public:
  void UnlockBackBuffer() override { ++iUnlocks; }
  int iUnlocks = 0;
};
}  // namespace

// Before its first step the logic draws nothing, but it gives back a held
// back-buffer lock and asks for the step to run right after it; from then
// on it draws the world's scene from this frame's camera, frustum built.
TEST(RootGameLogic, RenderDrawsTheSceneFromTheCurrentCameraOnceItHasStepped) {
  CGameWorld world(nullptr, nullptr);
  auto* camera = new CGenericCam;
  camera->view.view.origin.Set(5, 6, 7);
  world.AddCamera(camera);
  world.SelectCameraIndex(0);
  CUnlockCountingRasterizer raster;
  CRenderManager rm;
  rm.Attach(&raster, CameraView(), nullptr, nullptr, 0);
  raster.calls.clear();
  auto has = [&](const char* s) { return std::find(raster.calls.begin(), raster.calls.end(), s) != raster.calls.end(); };
  {
    CRootGameLogic logic;
    SurfaceDesc locked;
    void* slot = &locked;
    logic.Render(&rm, &slot);
    EXPECT_EQ(slot, nullptr);
    EXPECT_EQ(raster.iUnlocks, 1);
    EXPECT_FALSE(world.bTickNow);  // the step stays with the frame tick
    EXPECT_FALSE(has("BeginFrame"));
    EXPECT_FALSE(HasMatchLogicDrawn());

    world.bTickNow = 0;
    logic.bUpdated = 1;
    logic.Render(&rm, &slot);
    EXPECT_EQ(raster.iUnlocks, 1);  // nothing was held
    EXPECT_FALSE(world.bTickNow);
    EXPECT_TRUE(has("BeginFrame"));
    EXPECT_TRUE(has("EndScene"));
    EXPECT_NE(rm.GetCamera().GetFrustum(), nullptr);
    EXPECT_FLOAT_EQ(rm.GetCamera().view.origin.z, 7.0f);
    EXPECT_TRUE(HasMatchLogicDrawn());
  }
  EXPECT_FALSE(HasMatchLogicDrawn());  // gone with the logic
}

namespace {
class CDebugOptionRasterizer : public CRecordingRasterizer {
public:
  void SetDebugOption(bool on) override { bDebug = on; }
  bool bDebug = false;
};
}  // namespace

// The first-person view without a living local fighter widens to 72
// degrees and leaves the scene's depth range as it was; other views keep
// their angles. Ctrl+Shift+F under game debugging switches on the
// rasterizer's debug mode.
TEST(RootGameLogic, RenderWidensAFirstPersonViewWithoutAFighterAndTakesTheDebugChord) {
  CGameWorld world(nullptr, nullptr);
  auto* eyes = new CSarvokCam;
  auto* overview = new CSarvokObserverCam;
  world.AddCamera(eyes);
  world.AddCamera(overview);
  CDebugOptionRasterizer raster;
  CRenderManager rm;
  rm.Attach(&raster, CameraView(), nullptr, nullptr, 0);
  CRootGameLogic logic;
  logic.bUpdated = 1;
  void* slot = nullptr;

  world.SetCurrentCamera(overview);
  const float wide = overview->fWideAngle;
  logic.Render(&rm, &slot);
  EXPECT_EQ(overview->fWideAngle, wide);

  world.SetCurrentCamera(eyes);
  const float nearWas = eyes->view.near, farWas = eyes->view.far;
  logic.Render(&rm, &slot);
  EXPECT_FLOAT_EQ(eyes->fWideAngle, MatchView::kNoAvatarAngle);
  EXPECT_FLOAT_EQ(eyes->fNarrowAngle, MatchView::kNoAvatarAngle);
  EXPECT_FLOAT_EQ(eyes->view.fov, MatchView::kNoAvatarAngle);
  EXPECT_EQ(eyes->view.near, nearWas);
  EXPECT_EQ(eyes->view.far, farWas);
  EXPECT_FALSE(raster.bDebug);

  for (int key : {plat::VKey::Control, plat::VKey::Shift, static_cast<int>('F')}) plat::NoteKeyTransition(key, true);
  logic.Render(&rm, &slot);
  EXPECT_FALSE(raster.bDebug);  // not without game debugging
  g_bGameDebugging = 1;
  logic.Render(&rm, &slot);
  EXPECT_TRUE(raster.bDebug);
  g_bGameDebugging = 0;
  plat::ResetKeyStates();
}
