#include <gtest/gtest.h>

#include <filesystem>

#include "core/resource/ResourceCache.h"
#include "core/resource/ResourceTypes.h"
#include "game/match/audience/Audience.h"
#include "game/match/audience/CrowdBake.h"
#include "game/match/audience/CrowdBakeDevice.h"
#include "scene/instance/MeshInstance.h"
#include "scene/mesh/MeshResource.h"
#include "scene/mesh/ShadedMesh.h"
#include "spatial/octree/Octree.h"
#include "support/TempDir.h"
#include "support/TestMeshes.h"
#include "support/WorldTestObjects.h"
#include "CrowdTestSupport.h"

namespace {

// An arena folder with two of the four spectator meshes (A and C), their
// baked sets, and a terrain whose start markers seat team 0 in a stand.
class CAudienceLevelTest : public ::testing::Test {
protected:
  void SetUp() override {
    RegisterResourceType(kResourceTypeMesh, CreateMeshResource, FreeMeshResource);
    world.Reset();
    world.SetResourceCache(&cache);
    level = dir.Path() + "/arena/";
    std::filesystem::create_directories(level + "audience");
    for (const char* name : {"AudienceA.MESH", "AudienceC.MESH"})
      ASSERT_TRUE(WriteMesh(crowdtest::Spectator(), level + "audience/" + name));
    // Sets of the right shape are enough here: the null device draws none
    // of the views. The match draws through the same device.
    ASSERT_TRUE(device.OpenNull());
    std::vector<CrowdBakeReport> reports;
    ASSERT_TRUE(BakeCrowdSpriteSets(device.GetRenderManager(), level,
                                    {{level + "audience/AudienceA.MESH", 0}, {level + "audience/AudienceC.MESH", 0}},
                                    TAabb{{1000, 1000, 1000}, {1040, 1040, 1020}}, false, reports));
    world.sLevelFolder = level;

    MeshDescription d = testmesh::Square("terrain");
    for (int i = 0; i < 120; ++i) {
      TVector3 at(1002.0f + float(i % 30), 1005.0f + float(i / 30), 1003.0f + 0.5f * float(i / 30));
      testmesh::AddAttribute(d, 1001, {uint8_t(i % 6 == 5 ? 1 : 0), 0, 0, 0}, at);
    }
    terrain = testmesh::Build(d);
    world.GetOctree()->CreateRoot(TAabb{{1000, 1000, 1000}, {1040, 1040, 1020}});
    ASSERT_NE(world.AddStaticMesh(terrain.get(), TTransform::Identity(), false, false), nullptr);
  }
  void TearDown() override { world.EnvironmentNuke(); }

  CTempDir dir;
  CCrowdBakeDevice device;
  CResourceCache cache;
  CWorldLog log;
  CProbeWorld world{log};
  std::string level;
  std::unique_ptr<ShadedMesh> terrain;
};

TEST_F(CAudienceLevelTest, TheLevelsMeshesSetsAndSeatsMakeTheCrowd) {
  AudienceSetup setup;
  CAudience::GatherSetup(setup, 0.5f);  // six entries: A, B, C, D, A, B
  ASSERT_EQ(setup.vModels.size(), 3u);  // A, C, A: a type counts only meshes found
  EXPECT_EQ(setup.vSpriteSets[0].uFrameCount, 10u);
  EXPECT_EQ(setup.vSpriteSets[1].uFrameCount, 10u);
  EXPECT_TRUE(setup.vSpriteSets[2].IsEmpty());  // type 2 was never baked
  EXPECT_EQ(setup.vSeatMarkers.size(), 100u);   // team 1's markers are no seats
  EXPECT_EQ(setup.levelBox.max.x, 1040.0f);
  EXPECT_NE(setup.sSoundsIni.find("arena/Audience/sounds.ini"), std::string::npos);

  auto* audience = new CAudience();
  audience->SetSound(std::make_unique<CRecordingCrowdSound>());
  // The match draws through the device the sets were baked on.
  world.SetRenderManager(&device.GetRenderManager());
  world.CreateObjectLocal(audience, -1);
  world.SetRenderManager(nullptr);
  ASSERT_EQ(world.GetUpdatedLocalObjects().size(), 1u);
  // Without settings the texture detail is full: twelve entries, six found.
  EXPECT_EQ(audience->GetCrowdTypeCount(), 6);
  // Every page texture has a 16-bit surface of its own on the device.
  EXPECT_EQ(audience->GetSpriteCache().GetOwnSurfaceCount(), 12);
  size_t seats = 0;
  for (const auto& g : audience->GetGroups())
    for (int t = 0; t < kMaxCrowdTypes; ++t) seats += g->GetSeats(t).size();
  EXPECT_NEAR(double(seats), 75.0, 15.0);
  std::vector<CBoundedObject*> drawn;
  world.GetOctree()->QueryAll(&drawn, ObjectFlags::Renderable);
  size_t groupsInTree = 0;
  for (CBoundedObject* o : drawn)
    for (const auto& g : audience->GetGroups()) groupsInTree += o == g.get();
  EXPECT_EQ(groupsInTree, audience->GetGroups().size());

  // The object pass steps it; the match start lets the happiness move.
  audience->SetMatchNotStarted(true);
  world.UpdateObjects(0.1f);
  EXPECT_EQ(audience->GetHappiness(), 0.0f);
  audience->SetMatchNotStarted(false);
  world.UpdateObjects(0.1f);
  EXPECT_LT(audience->GetHappiness(), 0.0f);
}

}  // namespace
