/*
 * Loads small levels from a temporary folder into a probe world and checks what the world holds
 * afterwards. Each test gets its own registry file, so search settings do not carry over from one
 * to the next. FindLevelDataFile tries the given folder, then the configured roots, then asks the
 * user; the folder it finds is left in the world's sLevelFolder.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "platform/PlatformRegistry.h"
#include "platform/prompt/PlatformPrompt.h"
#include "scene/instance/MeshInstance.h"
#include "scene/mesh/MeshWriter.h"
#include "scene/texture/Texture.h"
#include "spatial/octree/Octree.h"
#include "support/PhysicsMeshes.h"
#include "support/TempDir.h"
#include "support/WorldTestObjects.h"
#include "world/GameActionLayer.h"
#include "world/level/LevelFiles.h"

namespace {

class CLevelTest : public ::testing::Test {
protected:
  void SetUp() override {
    plat::SetRegistryFile(dir.File("registry.txt"));
    world.Reset();
  }
  // The prompt handler and the registry path outlive the fixture, so they are put back for the
  // tests that follow.
  void TearDown() override {
    plat::SetPromptHandler(nullptr);
    plat::SetRegistryFile("");
  }
  std::unique_ptr<ShadedMesh> Load(const std::string& file) {
    auto m = std::make_unique<ShadedMesh>();
    EXPECT_TRUE(m->Load(file.c_str(), nullptr, 0, false, true, false)) << file;
    return m;
  }
  size_t StaticTerrainInTree() {
    std::vector<CBoundedObject*> out;
    world.GetOctree()->QueryAll(&out, ObjectFlags::StaticTerrain);
    return out.size();
  }

  // Members are destroyed in reverse, so the world goes before the log it was given, and the
  // folder goes last.
  CTempDir dir;
  CWorldLog log;
  CProbeWorld world{log};
};

int gPrompts = 0;

}  // namespace

TEST_F(CLevelTest, ALevelFolderWithStaticMeshesSkyAndVisnodesLoadsIntoTheWorld) {
  const std::string level = dir.Path() + "/arena1/";
  std::filesystem::create_directories(level);
  ASSERT_TRUE(WriteMesh(phystest::Floor(4, 2.0f), level + "terrain.mesh"));
  MeshDescription sky = phystest::Floor(1, 100.0f, 50.0f, 0);
  sky.sName = "sky";
  sky.vTextures.push_back({"skytex", 8, 8, 0xff4080ffu, {}});
  ASSERT_TRUE(WriteMesh(sky, level + "sky.mesh"));
  {
    // The visibility data of an octree of the same root.
    COctree tree;
    tree.CreateRoot(TAabb{{-10, -10, -10}, {10, 10, 10}});
    std::vector<uint8_t> vis(tree.GetVisDataSize());
    tree.WriteVisData(vis.data());
    dir.Write("arena1/visnodes.bin", vis);
  }

  ASSERT_TRUE(FindLevelDataFile(level.c_str(), "SARVOK", "SETUP\\MED\\"));
  EXPECT_EQ(world.sLevelFolder, level);
  // The test owns both meshes, and they die at the end of the body while the fixture's world lives
  // on, so the world has to let go of them first, as EnvironmentNuke does below.
  auto terrain = Load(level + "terrain.mesh");
  auto skyMesh = Load(level + "sky.mesh");
  CMeshInstance* inst = world.AddStaticMesh(terrain.get(), TTransform::Identity(), true, false);
  ASSERT_NE(inst, nullptr);
  EXPECT_EQ(world.GetStaticMeshes().size(), 1u);
  // 32 entries fit a 4 by 4 floor with two triangles to a cell.
  EXPECT_EQ(StaticTerrainInTree(), 32u);
  // The octree grew to hold the level.
  EXPECT_TRUE(world.GetOctree()->GetRoot()->box.Contains(TAabb{{-4, -4, 0}, {4, 4, 0}}));

  CMeshInstance* skyInstance = world.SetSkyMesh(skyMesh.get());
  ASSERT_EQ(world.GetSky(), skyInstance);
  EXPECT_TRUE(skyInstance->bStaticLighting);
  ASSERT_NE(skyMesh->GetSlotTexture(0), nullptr);
  EXPECT_TRUE(skyMesh->GetSlotTexture(0)->uFlags & texflag::kSelfLit);

  EXPECT_FALSE(world.LoadVisibilityNodes((level + "missing.bin").c_str()));
  EXPECT_FALSE(world.bVisibilityLoaded);
  // A refusal names the file after the reader's reason.
  const std::string cut = dir.WriteText("cut.bin", "ab");
  testing::internal::CaptureStderr();
  EXPECT_FALSE(world.LoadVisibilityNodes(cut.c_str()));
  const std::string log = testing::internal::GetCapturedStderr();
  EXPECT_NE(log.find("visibility data too short (2 bytes)\nCGameWorld: the visibility nodes of '" + cut +
                     "' were refused"),
            std::string::npos)
      << log;
  EXPECT_FALSE(world.bVisibilityLoaded);
  // No path is given here, so the file comes from the level folder found earlier, where
  // visnodes.bin was written.
  EXPECT_TRUE(world.LoadVisibilityNodes(nullptr));
  EXPECT_TRUE(world.bVisibilityLoaded);

  // The level's content leaves with the environment.
  world.EnvironmentNuke();
  EXPECT_TRUE(world.GetStaticMeshes().empty());
  EXPECT_EQ(world.GetSky(), nullptr);
  EXPECT_EQ(StaticTerrainInTree(), 0u);
}

TEST_F(CLevelTest, DataRootsFromOurSettingAreSearchedAfterTheFolder) {
  EXPECT_TRUE(GetLevelDataRoots().empty());
  const std::string found = dir.Path() + "/disc/SETUP/MED/arena2/";
  std::filesystem::create_directories(found);
  // The setting splits at the semicolon into two roots. The first does not exist and is passed
  // over; the second matches as root, then SETUP/MED, then arena2.
  ASSERT_TRUE(plat::RegistrySetString(kLevelDataKey, kLevelDataRootsValue,
                                      dir.Path() + "/nothing; " + dir.Path() + "/disc"));
  EXPECT_EQ(GetLevelDataRoots().size(), 2u);
  ASSERT_TRUE(FindLevelDataFile("arena2", "SARVOK", "SETUP\\MED\\"));
  EXPECT_EQ(world.sLevelFolder, found);
}

TEST_F(CLevelTest, RetryAtTheMissingDataPromptSearchesAgain) {
  // The handler captures nothing, so the path it needs and the count it keeps have static storage.
  static std::string late;
  late = dir.Path() + "/late/";
  gPrompts = 0;
  plat::SetPromptHandler([](const char*, const char*) {
    ++gPrompts;
    // The folder appears only while the prompt is up, so the first search fails and the one after
    // Retry succeeds, with exactly one prompt.
    std::filesystem::create_directories(late);
    return plat::PromptAnswer::Retry;
  });
  EXPECT_TRUE(FindLevelDataFile(late.c_str(), "SARVOK", nullptr));
  EXPECT_EQ(gPrompts, 1);
  EXPECT_EQ(CGameWorld::GetRequestedExitCode(), 0);
}

TEST_F(CLevelTest, AMissingLevelFolderEndsTheRunWithTheErrorExitCode) {
  // Gives the closing loop a layer to check.
  world.PushLayer(new CGameActionLayer);
  // Headless, the prompt answers Cancel.
  EXPECT_FALSE(FindLevelDataFile((dir.Path() + "/nowhere").c_str(), "SARVOK", "SETUP\\MED\\"));
  EXPECT_EQ(CGameWorld::GetRequestedExitCode(), kExitMissingLevelData);
  EXPECT_NE(CGameWorld::GetRequestedExitCode(), 0);
  // The normal shutdown follows: every layer is marked dead.
  for (CGameActionLayer* l : world.GetLayers()) EXPECT_TRUE(l->IsDead());
}
