/*
 * Loads small synthetic levels from a temporary folder through CSarvokLevelLoader and checks the
 * world that results, the loader's report and the files left on disk. Each test writes a terrain,
 * opens a Run whose world points at the folder, and calls Load with the world's match settings.
 * Loading twice shows which results were computed and which came from the cache files of the load
 * before. Other tests follow the level's markers to cameras, flags, start positions and pickups,
 * or replace the hooks, the rasterizer or the working directory, which are shared state and have
 * to be put back.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "core/FileLoad.h"
#include "game/match/camera/ArenaCameras.h"
#include "game/match/camera/MatchCameraDirector.h"
#include "scene/render/RenderManager.h"
#include "session/Player.h"
#include "session/SessionManager.h"
#include "session/SessionSettings.h"
#include "session/SessionTypes.h"
#include "session/Team.h"
#include "support/UITestSupport.h"
#include "ui/toolkit/element/UIManager.h"
#include "ui/toolkit/element/UISprite.h"
#include "ui/toolkit/sprite/SpriteAnimPlayer.h"
#include "ui/toolkit/sprite/SpriteSetWriter.h"
#include "game/match/level/LevelHooks.h"
#include "game/rules/GameRules.h"
#include "game/rules/tables/LevelInfo.h"
#include "game/fighters/avatar/SarvokAvatar.h"
#include "game/match/team/TeamSpawn.h"
#include "support/ItemTestWorld.h"
#include "objects/types/ItemTypeRegistry.h"
#include "game/match/level/LevelLoader.h"
#include "objects/camera/MeshAnimatedCam.h"
#include "scene/instance/MeshInstance.h"
#include "scene/light/LightManager.h"
#include "scene/mesh/MeshFlags.h"
#include "scene/mesh/ShadedMesh.h"
#include "scene/render/Fog.h"
#include "spatial/octree/Octree.h"
#include "support/SyntheticLevel.h"
#include "world/camera/GenericCam.h"
#include "world/level/LevelFiles.h"

namespace {

using leveltest::CSyntheticLevel;

// A file that cannot be opened yields an empty vector rather than an error, so tests check that
// the file exists before they compare contents.
std::vector<uint8_t> ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The fixture is made anew for each test, so each one has a level folder of its own and no caches
// from another test.
class CLevelLoaderTest : public ::testing::Test {
protected:
  // World and loader are new on each call, so whatever a second call reuses must have come from
  // the disk. The report is returned by value because the loader ends with this function. EXPECT
  // is used since ASSERT cannot stand in a function that returns a value.
  LevelLoadReport LoadOnce() {
    CSyntheticLevel::Run run(level.sFolder);
    CSarvokLevelLoader loader(run.world);
    EXPECT_TRUE(loader.Load(run.world.matchSettings));
    return loader.report;
  }
  CSyntheticLevel level;
};

// An opening fly-over: a child mesh named for it hanging from a marker.
void AddOpeningFlyOver(MeshDescription& terrain) {
  MeshDescription child = phystest::Floor(1, 1.0f);
  child.sName = "OpeningCamera";
  // The marker has to be added before its index is taken below: with two attributes already there,
  // it becomes number 2. vChildren and vChildAttachment run in parallel, so one entry goes into
  // each.
  terrain.vAttributes.push_back(leveltest::Marker(1, {}));
  terrain.vChildren.push_back(std::move(child));
  terrain.vChildAttachment.push_back(static_cast<uint32_t>(terrain.vAttributes.size() - 1));
}

}  // namespace

TEST_F(CLevelLoaderTest, ASyntheticLevelLoadsAndItsCachesAreWrittenOnceThenReused) {
  ASSERT_TRUE(level.WriteTerrain());
  level.WriteFile("terrain.ini", leveltest::Text("fog = { fogStartElevation = 0 fogEndElevation = 50 }"));
  {
    CSyntheticLevel::Run run(level.sFolder);
    CSarvokLevelLoader loader(run.world);
    ASSERT_TRUE(loader.Load(run.world.matchSettings));
    const LevelLoadReport& r = loader.report;
    EXPECT_TRUE(r.bLoaded);
    EXPECT_FALSE(r.bSkeletonFromCache);
    EXPECT_TRUE(r.bSkeletonWritten);
    EXPECT_FALSE(r.bLightsFromCache);
    EXPECT_TRUE(r.bLightsWritten);
    // The steps count from 0, so 6 is the last of the seven that the loading screen shows.
    EXPECT_EQ(r.iProgressShown, 6);
    // The terrain's minimum lies at (1000, 1000, 1000); the fog band moved
    // with it.
    ASSERT_EQ(run.world.GetStaticMeshes().size(), 1u);
    const TAabb& root = run.world.GetOctree()->GetRoot()->box;
    EXPECT_FLOAT_EQ(root.min.x, 1000.0f);
    EXPECT_FLOAT_EQ(root.min.z, 1000.0f);
    EXPECT_TRUE(run.world.GetFog()->bEnabled);
    // The elevations in the ini are relative to the terrain's floor at 0, which went to 1000: 0
    // becomes 1000 and 50 becomes 1050.
    EXPECT_FLOAT_EQ(run.world.GetFog()->settings.fStartElevation, 1000.0f);
    EXPECT_FLOAT_EQ(run.world.GetFog()->settings.fEndElevation, 1050.0f);
    // No light markers: one default light.
    EXPECT_EQ(run.world.GetLightManager()->GetEntries().size(), 1u);
    // Cameras: main, chase, flying, observer; the main one current; no
    // fly-overs in this level.
    EXPECT_EQ(run.world.GetCameraCount(), 4);
    EXPECT_EQ(run.world.GetCurrentCamera(), run.world.cameras.pMain);
    EXPECT_EQ(run.world.cameras.pOpening, nullptr);
    EXPECT_EQ(run.world.cameras.pExit, nullptr);
  }
  ASSERT_TRUE(level.Exists("skeleton.bin"));
  ASSERT_TRUE(level.Exists("vlights.bin"));
  // Kept from the first load; the comparison after the second shows that taking the file from the
  // cache left its bytes alone.
  const std::vector<uint8_t> skeleton = ReadAll(level.sFolder + "skeleton.bin");

  const LevelLoadReport second = LoadOnce();
  EXPECT_TRUE(second.bSkeletonFromCache);
  EXPECT_FALSE(second.bSkeletonWritten);
  EXPECT_TRUE(second.bLightsFromCache);
  EXPECT_FALSE(second.bLightsWritten);
  EXPECT_EQ(ReadAll(level.sFolder + "skeleton.bin"), skeleton);
}

TEST_F(CLevelLoaderTest, AStaleOrMisSizedSkeletonIsRebuiltAndWrittenAgain) {
  ASSERT_TRUE(level.WriteTerrain());
  LoadOnce();
  const std::vector<uint8_t> good = ReadAll(level.sFolder + "skeleton.bin");
  // The damage below writes to bytes 20 and 44 to 47, so the file has to reach past them.
  ASSERT_GE(good.size(), 52u);

  struct Case {
    const char* what;
    std::vector<uint8_t> bytes;
  };
  std::vector<uint8_t> boxBit = good;
  // Flips the lowest bit of a little-endian float, the smallest change there is. The stored box
  // must therefore match exactly, not within a tolerance.
  boxBit[20] ^= 1;  // one bit of the box's first float
  std::vector<uint8_t> cut(good.begin(), good.end() - 8);
  std::vector<uint8_t> padded = good;
  padded.resize(good.size() + 8, 0);
  std::vector<uint8_t> hugeCount = good;
  // A count of 0xffffffff: its size has to be checked against the file before anything is
  // allocated or read by it.
  hugeCount[44] = hugeCount[45] = hugeCount[46] = hugeCount[47] = 0xff;
  // 30 bytes end in the middle of the box, which fills bytes 20 to 43, ahead of the count.
  std::vector<uint8_t> header(good.begin(), good.begin() + 30);
  const Case cases[] = {{"box bit", boxBit}, {"cut", cut}, {"padded", padded}, {"count", hugeCount},
                        {"header", header}};
  // A refused file is written again with the same bytes as the first build, so each case starts
  // from a sound folder and the rebuild is shown to be repeatable.
  for (const Case& c : cases) {
    level.WriteFile("skeleton.bin", c.bytes);
    const LevelLoadReport r = LoadOnce();
    EXPECT_FALSE(r.bSkeletonFromCache) << c.what;
    EXPECT_TRUE(r.bSkeletonWritten) << c.what;
    EXPECT_EQ(ReadAll(level.sFolder + "skeleton.bin"), good) << c.what;
  }
}

TEST_F(CLevelLoaderTest, AnArenaIndexOutsideTheFolderListLoadsNothing) {
  ASSERT_TRUE(level.WriteTerrain());
  CSyntheticLevel::Run run(level.sFolder);
  // The real list has 13 entries; "-l" accepts up to 19.
  run.world.vArenaFolders.assign(13, level.sFolder);
  // 13 is the first index past the list, 19 the largest the command line takes, and 255 the
  // largest the one-byte field can hold.
  for (int index : {13, 19, 255}) {
    run.world.matchSettings.uLevelSet = static_cast<uint8_t>(index);
    CSarvokLevelLoader loader(run.world);
    EXPECT_FALSE(loader.Load(run.world.matchSettings)) << index;
    EXPECT_TRUE(run.world.GetStaticMeshes().empty()) << index;
  }
  // The last valid index loads in the same world, so the refusals before it left nothing behind
  // that gets in the way.
  run.world.matchSettings.uLevelSet = 12;
  CSarvokLevelLoader loader(run.world);
  EXPECT_TRUE(loader.Load(run.world.matchSettings));
}

// A terrain that is not there and one whose reader refused it both stop the
// load, each named for what it is; the end of the run is the caller's.
TEST_F(CLevelLoaderTest, AMissingOrDamagedTerrainStopsTheLoad) {
  // The missing case has to come first, because the damaged file stays in the folder once it is
  // written.
  for (bool damaged : {false, true}) {
    SCOPED_TRACE(damaged ? "damaged" : "missing");
    if (damaged) level.WriteFile("terrain.mesh", std::vector<uint8_t>(40, 0xEE));
    CSyntheticLevel::Run run(level.sFolder);
    CSarvokLevelLoader loader(run.world);
    testing::internal::CaptureStderr();
    EXPECT_FALSE(loader.Load(run.world.matchSettings));
    const std::string log = testing::internal::GetCapturedStderr();
    // The loader only returns false and requests no exit itself. The code is static, shared by all
    // worlds, so it is set to 0 again at the end of each round.
    EXPECT_EQ(CGameWorld::GetRequestedExitCode(), 0);
    EXPECT_FALSE(loader.report.bLoaded);
    // Each message must appear in its own case and be absent in the other, so a damaged file is
    // never reported as missing.
    EXPECT_EQ(log.find("is damaged and was refused") != std::string::npos, damaged) << log;
    EXPECT_EQ(log.find("Environment not found") != std::string::npos, !damaged) << log;
    run.world.RequestExit(0);
  }
}

// The challenge's start points: a file that is not there is skipped (the
// terrain may carry the starts), one its reader refuses stops the load,
// named, and leaves the end of the run to the caller.
TEST_F(CLevelLoaderTest, RefusedStartPointsStopTheLoadWhileMissingOnesAreSkipped) {
  ASSERT_TRUE(level.WriteTerrain());
  auto& pit = CGameRules::Get().vPitLevels;
  std::vector<std::unique_ptr<LevelInfo>> kept;
  // The rules are global, so their level list is set aside here and swapped back at the end. The
  // checks in between are EXPECTs, which do not leave the test, so the swap is reached even when
  // one fails.
  kept.swap(pit);
  auto challenge = std::make_unique<LevelInfo>();
  challenge->sName = "Marked";
  challenge->sStartPointMesh = "startpoints.mesh";
  pit.push_back(std::move(challenge));
  for (bool present : {false, true}) {
    SCOPED_TRACE(present ? "refused" : "missing");
    // An empty file exists, so it is not skipped as missing, but its reader cannot accept it.
    if (present) level.WriteFile("startpoints.mesh", {});
    CSyntheticLevel::Run run(level.sFolder);
    // Challenge 0 is the one entry just put in the list, which is how the loader comes to its
    // start point mesh.
    run.world.GetPlayerTeam()->record.uNextChallenge = 0;
    CSarvokLevelLoader loader(run.world);
    testing::internal::CaptureStderr();
    const bool loaded = loader.Load(run.world.matchSettings);
    const std::string log = testing::internal::GetCapturedStderr();
    // The two rounds differ only in the file: without it the load succeeds and the log does not
    // name it, with it the load fails and the log gives its path and the challenge.
    EXPECT_EQ(loaded, !present) << log;
    EXPECT_EQ(loader.report.bStartPointsRefused, present);
    EXPECT_EQ(loader.pStartPointMesh, nullptr);
    EXPECT_EQ(CGameWorld::GetRequestedExitCode(), 0);
    const std::string named = "the start points '" + level.sFolder + "startpoints.mesh' of challenge 'Marked'";
    EXPECT_EQ(log.find(named) != std::string::npos, present) << log;
  }
  pit.swap(kept);
}

TEST_F(CLevelLoaderTest, FlyOverCamerasComeFromCameraMarkersOfTheRightKind) {
  MeshDescription terrain = leveltest::Terrain();
  AddOpeningFlyOver(terrain);
  float zoom = 0.5f;
  std::vector<uint8_t> camera = leveltest::Words({3, 0});
  // The second word is replaced by the bits of a float, the zoom of 0.5; the first stays 3, the
  // kind that makes a camera.
  std::memcpy(camera.data() + 4, &zoom, 4);
  terrain.vAttributes.push_back(leveltest::Marker(107, camera));
  // Word 0 other than 3 makes no camera.
  terrain.vAttributes.push_back(leveltest::Marker(107, leveltest::Words({1, 0})));
  ASSERT_TRUE(level.WriteTerrain(terrain));
  CSyntheticLevel::Run run(level.sFolder);
  CSarvokLevelLoader loader(run.world);
  ASSERT_TRUE(loader.Load(run.world.matchSettings));
  ASSERT_NE(run.world.cameras.pOpening, nullptr);
  EXPECT_EQ(run.world.cameras.pExit, nullptr);
  // Four standard cameras and the opening one make five; the marker with word 1 adds none.
  EXPECT_EQ(run.world.GetCameraCount(), 5);
}

TEST_F(CLevelLoaderTest, TeamFlagMarkersPlaceTheFlagsWhateverTheirCase) {
  MeshDescription terrain = leveltest::Terrain();
  terrain.AddMarker("STRING,FLAG,TEAM=2", {3, 4, 0});
  terrain.AddMarker("string,flag,team=1", {1, 1, 0});
  // The later of two markers for a team counts: x = 2 gives 1022, where the first would have given
  // 1021.
  terrain.AddMarker("string,flag,team=1", {2, 2, 0});
  ASSERT_TRUE(level.WriteTerrain(terrain));
  CSyntheticLevel::Run run(level.sFolder);
  CSarvokLevelLoader loader(run.world);
  ASSERT_TRUE(loader.Load(run.world.matchSettings));
  // The markers moved with the level (minimum -20, -20, 0 to 1000).
  EXPECT_FLOAT_EQ(run.world.GetTeamFlagTransform(2).origin.x, 1023.0f);
  EXPECT_FLOAT_EQ(run.world.GetTeamFlagTransform(1).origin.x, 1022.0f);
  // Team 0 has no marker, so its transform stays the identity and did not move with the level.
  EXPECT_TRUE(run.world.GetTeamFlagTransform(0).IsIdentity());
}

TEST(TextureBudget, ClassesAndSlotsFollowTheDetailSettings) {
  struct Case {
    float shadow, texture;
    bool glow;
    size_t standardClasses;
    int class6, class7, class8;
    size_t glowSizes;
    int shadows;  // 128-texel shadow pools; no other class has any
  };
  // The columns follow the struct. More texture detail adds standard classes, from 9 at 0.0 to 11
  // at 1.0, and more shadow detail adds shadow pools, from none at 0.2 to 10 at 1.0. The glow flag
  // alone is not enough: the first row sets it and still gets no glow size.
  const Case cases[] = {
      {0.2f, 0.0f, true, 9, 2, 0, 0, 0, 0},   // no shadow slots, no glow
      {0.3f, 0.5f, true, 10, 0, 4, 0, 1, 2},  // two shadow slots and the glow
      {1.0f, 1.0f, false, 11, 0, 14, 4, 0, 10},
  };
  for (const Case& c : cases) {
    const TextureBudget b = ComputeTextureBudget(c.shadow, c.texture, c.glow, 0);
    ASSERT_EQ(b.vShadows.size(), 9u);
    // Class k stands for an edge of 2 to the power k, so 128 texels are class 7 and the other
    // eight must stay at 0.
    for (size_t k = 0; k < 9; ++k) EXPECT_EQ(b.vShadows[k], k == 7 ? c.shadows : 0) << c.shadow << " class " << k;
    EXPECT_EQ(b.vStandard.size(), c.standardClasses);
    ASSERT_EQ(b.vProcedural.size(), 9u);
    EXPECT_EQ(b.vProcedural[6], c.class6);
    EXPECT_EQ(b.vProcedural[7], c.class7);
    EXPECT_EQ(b.vProcedural[8], c.class8);
    EXPECT_EQ(b.vGlow.size(), c.glowSizes);
  }
  // With both details at zero, the 3 in class 8 can come only from the last argument.
  EXPECT_EQ(ComputeTextureBudget(0.0f, 0.0f, false, 3).vProcedural[8], 3);
}

TEST_F(CLevelLoaderTest, TheMatchCamerasRunTheOpeningThenTheChaseAndCopeWithoutAnExit) {
  MeshDescription terrain = leveltest::Terrain();
  AddOpeningFlyOver(terrain);
  terrain.vAttributes.push_back(leveltest::Marker(107, leveltest::Words({3, 0})));
  ASSERT_TRUE(level.WriteTerrain(terrain));
  CSyntheticLevel::Run run(level.sFolder);
  CSarvokLevelLoader loader(run.world);
  ASSERT_TRUE(loader.Load(run.world.matchSettings));
  ASSERT_NE(run.world.cameras.pOpening, nullptr);

  CMatchCameraDirector director(run.world);
  // Begin must come before any Step: it makes the opening camera current and sets the phase that
  // Step then moves on.
  director.Begin();
  EXPECT_EQ(director.GetPhase(), CMatchCameraDirector::Phase::Opening);
  EXPECT_EQ(run.world.GetCurrentCamera(), run.world.cameras.pOpening);
  // The fly-over has no clip: it is over at its first step.
  director.Step(TTransform::Identity(), 0.033f, nullptr, nullptr);
  EXPECT_EQ(director.GetPhase(), CMatchCameraDirector::Phase::Match);
  EXPECT_EQ(run.world.GetCurrentCamera(), run.world.cameras.pChase);
  // Further steps without target or input must leave the director in the match with the chase
  // camera.
  for (int i = 0; i < 5; ++i) director.Step(TTransform::Identity(), 0.033f, nullptr, nullptr);
  // The level has no exit camera: the match ends at once.
  EXPECT_FALSE(director.PlayExit());
  EXPECT_TRUE(director.IsDone());
  // A refused exit does not touch the current camera, so the last picture of the match stays in
  // view.
  EXPECT_EQ(run.world.GetCurrentCamera(), run.world.cameras.pChase);
}

TEST_F(CLevelLoaderTest, TheLoadingScreenShowsEachStepTwiceAndHoldsItsLastFrame) {
  ASSERT_TRUE(level.WriteTerrain());
  // The layout is looked for under the working directory.
  const std::filesystem::path previous = std::filesystem::current_path();
  // The working directory belongs to the whole process, so the old one is kept and set again at
  // the end; otherwise later tests would resolve relative paths in a folder that is gone.
  std::filesystem::current_path(level.dir.Path());
  std::filesystem::create_directories("data/ui/LOADINGSCREEN");
  ASSERT_TRUE(WriteSpriteSetFile("data/ui/LOADINGSCREEN/LoadingScreen.bin",
                                 {uitest::Sprite("Progress", {0xff0000ffu, 0xff00ff00u, 0xffff0000u}, 40, 8)}));
  uitest::CMemoryRasterizer raster(640, 480, 16);
  // Declared before the run, so the render manager outlives the world that points to it; the world
  // is also detached before it ends.
  CRenderManager rm;
  rm.Attach(&raster, CameraView(), nullptr, nullptr, 0);
  {
    CSyntheticLevel::Run run(level.sFolder);
    run.world.SetRenderManager(&rm);
    CSarvokLevelLoader loader(run.world);
    ASSERT_TRUE(loader.Load(run.world.matchSettings));
    auto* bar = dynamic_cast<CUISprite*>(loader.GetUIManager()->FindById(CSarvokLevelLoader::kProgressElementId));
    ASSERT_NE(bar, nullptr);
    // Seven steps on a bar of three frames: the later steps show the last.
    EXPECT_EQ(bar->GetPlayer()->GetFrameIndex(), 2);
    // Seven steps drawn twice each make 14 locks, and the equal count of unlocks shows that no
    // surface stays locked.
    EXPECT_EQ(raster.iLocks, 14);
    EXPECT_EQ(raster.iUnlocks, 14);
    run.world.SetRenderManager(nullptr);
  }
  std::filesystem::current_path(previous);
}

namespace {
// The exit hook is a lambda without captures, so it needs a variable outside the test to store the
// code in. -1 means that it was not called.
int gJobExitCode = -1;
}

TEST_F(CLevelLoaderTest, APrecomputeRunWritesTheVisibilityThatTheNextLoadUses) {
  ASSERT_TRUE(level.WriteTerrain());
  const std::filesystem::path previous = std::filesystem::current_path();
  std::filesystem::current_path(level.dir.Path());
  gJobExitCode = -1;
  // The hook receives the job's exit code and here only stores it, so the test runs on and can
  // look at the files the job wrote.
  SetVisibilityJobExit([](int code) { gJobExitCode = code; });
  {
    CSyntheticLevel::Run run(level.sFolder);
    auto* job = new VisibilityJob;
    job->iLevelIndex = 0;
    job->iDepth = 2;
    job->iRays = 0;
    run.world.pVisibilityJob = job;  // the world deletes it
    CSarvokLevelLoader loader(run.world);
    // The return value is not checked, since this run is there for the job; its outcome is the
    // exit code.
    loader.Load(run.world.matchSettings);
  }
  SetVisibilityJobExit(nullptr);
  EXPECT_EQ(gJobExitCode, 0);
  // The name carries the job's settings: level 0, depth 2 and no rays. It has no folder, so the
  // file lands in the working directory, which is why that was changed.
  const std::string merged = "visnodes_map0_depth2_rays0_Nodes88.bin";
  ASSERT_TRUE(std::filesystem::exists(merged));
  // The whole result becomes the level's visnodes.bin: the next load takes
  // it into the tree it was computed for.
  std::filesystem::copy_file(merged, level.sFolder + "visnodes.bin");
  const LevelLoadReport r = LoadOnce();
  // Visibility belongs to one particular tree. The precompute run also left the skeleton on disk,
  // and reading it back gives the next load the same tree.
  EXPECT_TRUE(r.bSkeletonFromCache);
  EXPECT_TRUE(r.bVisibilityLoaded);
  std::filesystem::current_path(previous);
}

TEST_F(CLevelLoaderTest, SessionTeamsGetStartPositionsAndRosterNamesAndTheirFightersSpawn) {
  MeshDescription terrain = leveltest::Terrain();
  // Starts far enough apart that a spawned fighter does not block the next.
  terrain.vAttributes.push_back(leveltest::Marker(1001, leveltest::Words({1}), {1, 1, 0}));
  terrain.vAttributes.push_back(leveltest::Marker(1001, leveltest::Words({1}), {1, 5, 0}));
  terrain.vAttributes.push_back(leveltest::Marker(1001, leveltest::Words({2}), {5, 1, 0}));
  terrain.vAttributes.push_back(leveltest::Marker(1001, leveltest::Words({2}), {5, 5, 0}));
  terrain.vAttributes.push_back(leveltest::Marker(1001, {}, {4, 4, 0}));                     // no team word
  terrain.vAttributes.push_back(leveltest::Marker(1001, leveltest::Words({9}), {5, 5, 0}));  // no such team
  ASSERT_TRUE(level.WriteTerrain(terrain));
  RegisterSessionObjectTypes();
  CSyntheticLevel::Run run(level.sFolder);
  run.world.Reset();
  run.world.SetNetworkMode(NetworkMode::Local);
  auto* session = dynamic_cast<CSessionManager*>(run.world.GetSessionManager());
  ASSERT_NE(session, nullptr);
  SessionSettings s;
  // Three teams are numbered 0 to 2, so the marker for team 9 finds none. It and the marker
  // without a team word must not show up in any team's start positions.
  s.iTeamCount = 3;
  s.iMaxPlayers = 1;
  s.bAcceptingJoins = true;
  s.bAutoTeam = true;
  session->StartSession(s);
  run.world.roster.EnsureSlot(2);
  CSarvokTeamSettings* ravens = run.world.roster.GetTeam(1);
  std::strcpy(ravens->record.szTeamName, "Ravens");
  // Three fighters are alive but two are chosen, and the choice decides: team 1 gets two members.
  ravens->record.uLiveFighters = 3;
  ravens->SelectedFighters = {2, 0};  // the chosen fighters replace the plain order
  run.world.roster.GetTeam(2)->record.uLiveFighters = 2;
  run.world.SetPlayerName("Cmdline");  // as "-name" sets it
  CSarvokLevelLoader loader(run.world);
  const bool loaded = loader.Load(run.world.matchSettings);
  ASSERT_TRUE(loaded);
  // The local player joined under the default fighter record's name.
  ASSERT_NE(session->GetLocalPlayer(), nullptr);
  EXPECT_EQ(session->GetLocalPlayer()->sName, "Default Zub");
  // Two chosen fighters of team 1 and the two live ones of team 2 make four.
  EXPECT_EQ(run.world.GetFighterIds().size(), 4u);
  EXPECT_EQ(session->GetTeam(1)->GetMemberCount(), 2u);
  EXPECT_EQ(session->GetTeam(2)->GetMemberCount(), 2u);
  ASSERT_NE(session->GetTeam(1), nullptr);
  ASSERT_NE(session->GetTeam(2), nullptr);
  EXPECT_EQ(session->GetTeam(1)->vStartPositions.size(), 2u);
  EXPECT_EQ(session->GetTeam(2)->vStartPositions.size(), 2u);
  EXPECT_EQ(session->GetTeam(0)->vStartPositions.size(), 0u);
  EXPECT_EQ(session->GetTeam(1)->sTeamName, "Ravens");
  // The chosen fighters' records, by their slots.
  for (size_t m = 0; m < session->GetTeam(1)->GetMemberCount(); ++m) {
    auto* fighter = dynamic_cast<CSarvokAvatar*>(session->GetTeam(1)->GetMember(m));
    ASSERT_NE(fighter, nullptr);
    // Either chosen slot may come first, but slot 1 is alive and was not chosen, so it must not
    // appear.
    EXPECT_TRUE(fighter->record.iSlotIndex == 2 || fighter->record.iSlotIndex == 0);
  }
}

TEST_F(CLevelLoaderTest, TheArenaCamerasOfALoadedLevelKeepToItsCameraBounds) {
  MeshDescription terrain = leveltest::Terrain();
  // Marker data as FindCameraBounds reads it: the name from byte 0 and six floats from byte 64, 88
  // bytes in all.
  std::vector<uint8_t> bounds(88, 0);
  std::memcpy(bounds.data(), "camerabounds", 12);
  const float box[6] = {-5, -5, 0, 5, 5, 10};
  std::memcpy(bounds.data() + 64, box, sizeof(box));
  terrain.vAttributes.push_back(leveltest::Marker(50003, bounds));
  ASSERT_TRUE(level.WriteTerrain(terrain));
  CSyntheticLevel::Run run(level.sFolder);
  CSarvokLevelLoader loader(run.world);
  ASSERT_TRUE(loader.Load(run.world.matchSettings));
  auto* chase = dynamic_cast<CSarvokChaseCam*>(run.world.cameras.pChase);
  ASSERT_NE(chase, nullptr);
  // The marker moved with the level: the terrain's minimum (-20, -20, 0)
  // went to (1000, 1000, 1000).
  EXPECT_FLOAT_EQ(chase->bounds.min.x, 1015.0f);
  // Both axes moved by 1000 - (-20) = 1020, so -5 becomes 1015 and 5 becomes 1025.
  EXPECT_FLOAT_EQ(chase->bounds.max.y, 1025.0f);
  for (int i = 0; i < 300; ++i) chase->Pan(1.0f, 0.9f, 0.033f, 0);
  const TVector3& p = chase->tPanFrame.origin;
  EXPECT_GE(p.x, 1015.0f);
  EXPECT_LE(p.x, 1025.0f);
  // Held at the right edge with heading 0, the pan runs along +y and ends exactly on the upper
  // bound, while x only has to stay between its limits.
  EXPECT_FLOAT_EQ(p.y, 1025.0f);
  auto* observer = dynamic_cast<CSarvokObserverCam*>(run.world.cameras.pObserver);
  ASSERT_NE(observer, nullptr);
  EXPECT_FLOAT_EQ(observer->bounds.min.x, 1015.0f);
}

namespace {
// The pickup hook is a lambda without captures, so what it is handed is collected here. The test
// clears it before each use.
std::vector<PickupSetup> gPickups;
}

TEST_F(CLevelLoaderTest, PickupMarkersAreCheckedBeforeTheirPickupsAreMade) {
  MeshDescription terrain = leveltest::Terrain();
  auto pickup = [](int32_t type) {
    // Five words of 4 bytes: word 1 is the item type, and words 3 and 4 are overwritten below, at
    // bytes 12 and 16, with the bits of two floats.
    std::vector<uint8_t> d = leveltest::Words({0, static_cast<uint32_t>(type), 5, 0, 0});
    const float fraction = 0.25f, respawn = 9.0f;
    std::memcpy(d.data() + 12, &fraction, 4);
    std::memcpy(d.data() + 16, &respawn, 4);
    return d;
  };
  // A marker without data still makes a pickup, with a respawn time of 20 s. It is the first of
  // the two recorded; the negative type and the short marker are dropped.
  terrain.vAttributes.push_back(leveltest::Marker(1002, {}));
  terrain.vAttributes.push_back(leveltest::Marker(1002, pickup(14)));
  terrain.vAttributes.push_back(leveltest::Marker(1002, pickup(-3)));               // negative type
  terrain.vAttributes.push_back(leveltest::Marker(1002, leveltest::Words({0, 1})));  // short
  ASSERT_TRUE(level.WriteTerrain(terrain));
  CSyntheticLevel::Run run(level.sFolder);
  gPickups.clear();
  GetLevelLoaderHooks().pfnRegisterItemTypes = [] {
    // Six slots, as the game's item types leave them.
    RegisterItemType(5, new CTestItem);
  };
  GetLevelLoaderHooks().pfnCreatePickup = [](const MeshAttribute&, const PickupSetup& s) -> CGameObject* {
    // Records the checked setup and returns null, so no object enters the world and the test sees
    // only what the loader decided.
    gPickups.push_back(s);
    return nullptr;
  };
  CSarvokLevelLoader loader(run.world);
  const bool loaded = loader.Load(run.world.matchSettings);
  // The hooks are global and are reset before the first ASSERT, so a failed load cannot leave them
  // in place for the next test.
  GetLevelLoaderHooks() = LevelLoaderHooks{};
  ASSERT_TRUE(loaded);
  ASSERT_EQ(gPickups.size(), 2u);
  EXPECT_FLOAT_EQ(gPickups[0].fRespawnTime, 20.0f);
  // Type 14 is past the six slots, 0 to 5, and comes out as the remainder: 14 - 2 * 6 = 2.
  EXPECT_EQ(gPickups[1].iItemType, 2);
  EXPECT_FLOAT_EQ(gPickups[1].fRespawnTime, 9.0f);

  // A client makes none of them.
  gPickups.clear();
  GetLevelLoaderHooks().pfnCreatePickup = [](const MeshAttribute&, const PickupSetup& s) -> CGameObject* {
    gPickups.push_back(s);
    return nullptr;
  };
  run.world.SetNetworkMode(NetworkMode::Client);
  // Called directly on the level that is already loaded, so the same markers are walked again and
  // only the network mode differs.
  loader.CreateLevelObjects();
  GetLevelLoaderHooks() = LevelLoaderHooks{};
  EXPECT_TRUE(gPickups.empty());
  run.world.SetNetworkMode(NetworkMode::Local);
  ClearItemTypeRegistry();  // the program's reset does this through its services
}

namespace {

// Records what the level load tells the device and how many textures it is asked to prepare.
// iBlocked has to be set before the load, because the preload asks for it on the way.
class CPreloadRasterizer : public uitest::CMemoryRasterizer {
public:
  CPreloadRasterizer() : uitest::CMemoryRasterizer(640, 480, 16) {}
  int SetLevelTextureDetail(const char* levelFolder, int detailLevel) override {
    sLevel = levelFolder ? levelFolder : "";
    iDetail = detailLevel;
    return 0;
  }
  int IsTexturePreloadBlocked() override { return iBlocked; }
  // As the device does: the terrain goes into the octree in sections, which
  // is what the preload walks.
  bool UseHardwareTnL() override { return true; }
  // Counts the requests and reports success, so the count shows how often the preload reached the
  // device.
  bool PrepareTexture(CTexture*) override {
    ++iPrepared;
    return true;
  }
  std::string sLevel;
  // iDetail starts at -1, so a device that was never told the detail differs from one told 0, full
  // detail.
  int iDetail = -1, iBlocked = 0, iPrepared = 0;
};

// The terrain's mesh as the preload sees it: the top of the first static mesh.
ShadedMesh* TerrainMesh(CSarvokWorld& world) {
  // Null when there is no static mesh or the first has no mesh data; the caller checks for it
  // before it reads the flags.
  const auto& statics = world.GetStaticMeshes();
  return statics.empty() || !statics[0]->GetMesh() ? nullptr : statics[0]->GetMesh()->GetTop();
}

}  // namespace

// The level's textures go to the device once per mesh, after the device has
// been told the level and the detail; a device that blocks the preload gets
// none of them.
TEST_F(CLevelLoaderTest, TheTexturePreloadHandsEachMeshToTheDeviceOnceUnlessItIsBlocked) {
  ASSERT_TRUE(level.WriteTerrain());
  // The world, loader and rasterizer are made anew in each round, so counts and flags from the
  // open device do not reach the blocked one.
  for (int blocked : {0, 1}) {
    SCOPED_TRACE(blocked ? "blocked" : "open");
    CPreloadRasterizer raster;
    raster.iBlocked = blocked;
    CRenderManager rm;
    rm.Attach(&raster, CameraView(), nullptr, nullptr, 0);
    CSyntheticLevel::Run run(level.sFolder);
    run.world.SetRenderManager(&rm);
    CSarvokLevelLoader loader(run.world);
    ASSERT_TRUE(loader.Load(run.world.matchSettings));
    EXPECT_EQ(raster.sLevel, run.world.sLevelFolder);
    EXPECT_EQ(raster.iDetail, 0);  // full detail without settings
    ShadedMesh* terrain = TerrainMesh(run.world);
    ASSERT_NE(terrain, nullptr);
    // The flag marks a mesh whose textures were handed over. It must stay clear on a blocked
    // device, or the mesh would count as done though nothing was sent.
    EXPECT_EQ((terrain->uFlags & meshflag::kTexturesPreloaded) != 0, blocked == 0);
    if (blocked) {
      EXPECT_EQ(raster.iPrepared, 0);
    }
    const int prepared = raster.iPrepared;
    // A second preload must add nothing: on the open device the meshes are already marked, and on
    // the blocked one the block still holds.
    run.world.PreloadLevelTextures();
    EXPECT_EQ(raster.iPrepared, prepared);
    run.world.SetRenderManager(nullptr);
  }
}
