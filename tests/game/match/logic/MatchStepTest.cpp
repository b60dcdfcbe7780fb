#include <gtest/gtest.h>

#include <cstring>

#include "core/debug/DebugFlags.h"
#include "core/input/InputMan.h"
#include "game/match/audience/Audience.h"
#include "objects/camera/MeshAnimatedCam.h"
#include "platform/input/KeyState.h"
#include "platform/input/VirtualKeys.h"
#include "scene/anim/AnimationClip.h"
#include "scene/anim/KeyTrack.h"
#include "support/MatchTestWorld.h"

namespace {

using matchtest::MatchTest;

constexpr float kFlyOverSeconds = 1.0f;

// The match arena with an opening fly-over: a camera node under the
// terrain rides its track through the terrain's clip "Idle".
MeshDescription FlyOverTerrain() {
  MeshDescription terrain = leveltest::Terrain();
  const float z = combattest::CombatWorldTest::kStandHeight;
  for (float y : {-10.0f, -13.0f}) {
    terrain.vAttributes.push_back(leveltest::Marker(levelmarker::kStartPosition, leveltest::Words({1}), {-3, y, z}));
    terrain.vAttributes.push_back(leveltest::Marker(levelmarker::kStartPosition, leveltest::Words({2}), {3, y, z}));
  }
  const float zoom = 1.0f;
  uint32_t zoomBits = 0;
  std::memcpy(&zoomBits, &zoom, 4);
  terrain.vAttributes.push_back(leveltest::Marker(
      levelmarker::kCameraMarker, leveltest::Words({static_cast<uint32_t>(levelmarker::kFlyOverCamera), zoomBits})));
  terrain.vClips.push_back(AnimationClip::Make("Idle", AnimationClip::kKeyTrackRange, AnimationClip::kClamp, 0, 10,
                                               10.0f, kFlyOverSeconds, 0));
  MeshDescription camera = phystest::Floor(1, 1.0f, 0.0f, 0);
  camera.sName = "OpeningCamera";
  KeyTrack t;
  t.SetName("OpeningCamera");
  t.fFrameTime = 0.1f;
  t.vPositionKeys = {{0, 0, {0, 0, 30}}, {1, 0, {10, 0, 30}}};
  t.RecomputeSpans();
  camera.vTracks.push_back(t);
  terrain.vChildren.push_back(std::move(camera));
  terrain.vChildAttachment.push_back(0);
  return terrain;
}

class MatchStep : public MatchTest {
public:
  void TearDown() override {
    plat::ResetKeyStates();
    g_bCheats = 0;
    MatchTest::TearDown();
  }
  bool StartWithFlyOver() {
    matchtest::AddChallenge(matchtest::OneJackal());
    EXPECT_TRUE(level.WriteTerrain(FlyOverTerrain()));
    run = std::make_unique<leveltest::CSyntheticLevel::Run>(level.sFolder);
    MakePlayerTeam({0});
    return Start();
  }
};

}  // namespace

// The level's meshes play their clips one step at a time, and the opening
// fly-over, a clip of the terrain, is not moved a second time by its
// camera: it takes its own length, then the match camera takes over.
TEST_F(MatchStep, TheOpeningFlyOverPlaysAtItsOwnSpeed) {
  ASSERT_TRUE(StartWithFlyOver());
  CRootGameLogic* logic = World().GetCurrentGameLogic();
  CMeshAnimatedCam* opening = World().cameras.pOpening;
  ASSERT_NE(logic, nullptr);
  ASSERT_NE(opening, nullptr);
  ASSERT_NE(opening->pRootInstance, nullptr);
  EXPECT_EQ(opening->pRootInstance, World().GetStaticMeshes()[0]);
  EXPECT_TRUE(logic->bOpeningPlaying);
  EXPECT_EQ(World().GetCurrentCamera(), opening);

  const float startX = opening->view.view.origin.x;
  const int half = 15;
  for (int i = 0; i < half; ++i) World().Tick(kDt);
  EXPECT_NEAR(opening->pRootInstance->operations.GetClipTime(), half * kDt, 1e-4f);
  EXPECT_NEAR(opening->view.view.origin.x - startX, 5.0f, 0.05f);  // half of the track
  EXPECT_TRUE(logic->bOpeningPlaying);
  EXPECT_EQ(World().GetCurrentCamera(), opening);

  for (int i = half; i < 32; ++i) World().Tick(kDt);
  EXPECT_FALSE(logic->bOpeningPlaying);
  EXPECT_TRUE(logic->bOpeningDone);
  EXPECT_EQ(World().GetCurrentCamera(), World().cameras.pChase);
}

// The sky's clip plays as the level's do: one step of time per world step,
// also while the escape menu holds the match still, and neither the sky
// nor a level mesh is moved a second time by the object pass.
TEST_F(MatchStep, TheSkyAndTheLevelMeshesAdvanceOncePerStepAlsoUnderTheMenu) {
  MeshDescription sky = phystest::Floor(1, 1.0f);
  sky.sName = "sky";
  sky.vClips.push_back(AnimationClip::Make("Idle", AnimationClip::kKeyTrackRange, AnimationClip::kLoop, 0, 10, 10.0f,
                                           100.0f, 0));
  ASSERT_TRUE(WriteMesh(sky, level.sFolder + "sky.mesh"));
  ASSERT_TRUE(StartWithFlyOver());
  CMeshInstance* skyInstance = World().GetSky();
  ASSERT_NE(skyInstance, nullptr);
  CMeshInstance* terrain = World().GetStaticMeshes()[0];
  const float skyStart = skyInstance->operations.GetClipTime();
  const float terrainStart = terrain->operations.GetClipTime();

  const int steps = 6;
  for (int i = 0; i < steps; ++i) World().Tick(kDt);
  EXPECT_NEAR(skyInstance->operations.GetClipTime() - skyStart, steps * kDt, 1e-4f);
  EXPECT_NEAR(terrain->operations.GetClipTime() - terrainStart, steps * kDt, 1e-4f);

  static bool menuOpen = false;
  menuOpen = true;
  GetMatchLogicHooks().pfnIsEscapeMenuOpen = [](CSarvokWorld&) { return menuOpen; };
  for (int i = 0; i < steps; ++i) World().Tick(kDt);
  menuOpen = false;
  EXPECT_NEAR(skyInstance->operations.GetClipTime() - skyStart, 2 * steps * kDt, 1e-4f);
  EXPECT_NEAR(terrain->operations.GetClipTime() - terrainStart, 2 * steps * kDt, 1e-4f);
}

// Taking over the match: presses of J and L made before it do not reach
// its keys, and the crowd is made with it, networked for every peer.
TEST_F(MatchStep, TheLogicMakesTheCrowdAndDropsEarlierDebugPresses) {
  PrepareChallenge(matchtest::OneJackal(), {0});
  plat::NoteKeyTransition('J', true);
  plat::NoteKeyTransition('L', true);
  plat::NoteKeyTransition('J', false);
  plat::NoteKeyTransition('L', false);
  ASSERT_TRUE(Start());
  EXPECT_FALSE(plat::GetAsyncKeyState('J') & plat::kKeyPressedBit);
  EXPECT_FALSE(plat::GetAsyncKeyState('L') & plat::kKeyPressedBit);
  CAudience* audience = World().GetAudience();
  ASSERT_NE(audience, nullptr);
  EXPECT_NE(World().FindObject(audience->GetObjectId()), nullptr);
  EXPECT_TRUE(audience->GetFlags() & GameObjectFlags::Networked);
}

// Command input is held back while the escape menu is open and again once
// the match is over; in between it runs.
TEST_F(MatchStep, CommandInputIsSuspendedUnderTheMenuAndAfterTheDecision) {
  PrepareChallenge(matchtest::OneJackal(), {0});
  CInputMan input;
  World().SetInputManager(&input);
  ASSERT_TRUE(Start());
  static bool menuOpen = false;
  menuOpen = false;
  GetMatchLogicHooks().pfnIsEscapeMenuOpen = [](CSarvokWorld&) { return menuOpen; };
  CControlInterface& control = input;

  World().Tick(kDt);
  EXPECT_FALSE(control.IsPaused());
  menuOpen = true;
  World().Tick(kDt);
  EXPECT_TRUE(control.IsPaused());
  menuOpen = false;
  World().Tick(kDt);
  EXPECT_FALSE(control.IsPaused());

  g_bCheats = 1;
  for (int key : {plat::VKey::Control, plat::VKey::Shift, static_cast<int>('V')}) plat::NoteKeyTransition(key, true);
  World().Tick(kDt);  // decided
  plat::ResetKeyStates();
  World().Tick(kDt);
  EXPECT_EQ(Session()->GetState(), SessionState::GameOver);
  EXPECT_TRUE(control.IsPaused());
  World().SetInputManager(nullptr);
}
