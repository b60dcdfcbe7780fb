#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "device/d3d/D3DRasterizer.h"
#include "game/match/audience/CrowdBake.h"
#include "game/match/audience/CrowdBakeDevice.h"
#include "game/match/audience/CrowdReactions.h"
#include "game/match/audience/CrowdSpriteCache.h"
#include "game/match/audience/CrowdSpriteSet.h"
#include "scene/instance/MeshInstance.h"
#include "scene/light/Light.h"
#include "scene/mesh/MeshWriter.h"
#include "scene/render/Fog.h"
#include "scene/texture/Texture.h"
#include "support/BakeDisplay.h"
#include "support/TempDir.h"
#include "CrowdTestSupport.h"

namespace {

const TVector3 kCentre(1000, 1000, 1000);

float Width(const SpriteFrameRecord& r) { return r.fX1 - r.fX0; }
float Height(const SpriteFrameRecord& r) { return r.fY1 - r.fY0; }

// A level folder holding the spectator as AudienceA.MESH, and a terrain:
// a 40 by 30 by 10 block authored far from the level's origin.
std::string SpectatorLevel(const CTempDir& dir) {
  std::string level = dir.Path() + "/arena/";
  std::filesystem::create_directories(level + "audience");
  EXPECT_TRUE(WriteMesh(crowdtest::Spectator(), level + "audience/AudienceA.MESH"));
  MeshDescription terrain;
  terrain.sName = "terrain";
  MeshDescription::Texture t;
  t.sName = "ground";
  terrain.vTextures.push_back(t);
  for (float z : {-5.0f, 5.0f}) {
    terrain.AddVertex(-320.0f, 75.0f, z);
    terrain.AddVertex(-280.0f, 75.0f, z);
    terrain.AddVertex(-280.0f, 105.0f, z);
  }
  uint32_t uv = terrain.AddUv(0.5f, 0.5f);
  terrain.AddFace(0, 2, 1, 0, uv, uv, uv);
  terrain.AddFace(3, 4, 5, 0, uv, uv, uv);
  EXPECT_TRUE(WriteMesh(terrain, level + "terrain.mesh"));
  return level;
}

TAabb RootBox(const std::string& level) {
  TAabb box;
  EXPECT_TRUE(ReadLevelRootBox(level, box));
  return box;
}

TEST(CrowdBake, ASpectatorDrawnOnTheDeviceBakesIntoASetTheAudienceLoads) {
  CBakeDisplayScope display;
  CCrowdBakeDevice device;
  if (!display.OpenGl(device)) GTEST_SKIP() << "no display for OpenGL";
  CTempDir dir;
  std::string level = SpectatorLevel(dir);
  std::vector<CrowdBakeReport> reports;
  ASSERT_TRUE(BakeCrowdSpriteSets(device.GetRenderManager(), level, {{level + "audience/AudienceA.MESH", 0}},
                                  RootBox(level), true, reports));
  ASSERT_EQ(reports.size(), 1u);
  ASSERT_TRUE(reports[0].bBaked);
  EXPECT_EQ(reports[0].uFrames, 10u);
  EXPECT_EQ(reports[0].uSprites, 7u * kCrowdDirections);

  CrowdSpriteSet set;
  ASSERT_TRUE(LoadCrowdSpriteSet(CrowdSpriteFolder(level, 0), set));
  ASSERT_EQ(set.uFrameCount, 10u);
  EXPECT_EQ(set.vPages.size(), reports[0].uPages);
  EXPECT_TRUE(std::ifstream(CrowdSpriteFolder(level, 0) + "spritealpha.tga").good());
  for (int d = 0; d < kCrowdDirections; ++d) {
    EXPECT_NEAR(set.aDirections[d].Length(), 1.0f, 1e-4f);
    for (uint32_t f = 0; f < 10; ++f) {
      const SpriteFrameRecord& r = set.avTables[d][f];
      EXPECT_NEAR(r.fTime, 0.1f * float(f), 1e-5f);
      if (f > 6) {
        EXPECT_EQ(Width(r), 1.0f) << d << " " << f;  // the unused frame's mark
        continue;
      }
      // About 0.4 to 0.75 units wide and 1.8 to 2.8 tall, at 0.015 a texel.
      EXPECT_GT(Width(r), 20.0f) << d;
      EXPECT_LT(Width(r), 60.0f) << d;
      EXPECT_GT(Height(r), 100.0f) << d;
      // The model's origin (its feet) is the middle of the view.
      EXPECT_NEAR(r.fAnchorX, 0.5f * Width(r), 0.5f * Width(r));
      EXPECT_GT(r.fAnchorY, 0.8f * Height(r));
    }
    // The arm rises: the last used frame is taller than the first.
    EXPECT_GT(Height(set.avTables[d][6]), Height(set.avTables[d][0])) << d;
  }
  // Directions 0 and 3 see the box from sides 90 degrees apart.
  EXPECT_GT(std::fabs(Width(set.avTables[0][0]) - Width(set.avTables[3][0])), 8.0f);

  // Every page as loaded is the page the bake wrote (its Targa), texel for
  // texel: opaque where the model was drawn, in its lit coat colour.
  CCrowdSpriteCache cache;
  cache.Init(1);
  int opaqueTexels = 0;
  for (size_t p = 0; p < set.vPages.size(); ++p) {
    CTexture* page = cache.GetPageTexture(0, set, int(p), nullptr);
    ASSERT_NE(page, nullptr);
    CTexture written;
    std::string tga = CrowdSpriteFolder(level, 0) + "Tex" + std::to_string(p) + "/Texture.tga";
    ASSERT_TRUE(written.LoadTarga(FileSource(tga, -1), 0)) << tga;
    for (int y = 0; y < kCrowdPageSize; y += 3)
      for (int x = 0; x < kCrowdPageSize; x += 3) {
        float u = (float(x) + 0.5f) / 256.0f, v = (float(y) + 0.5f) / 256.0f;
        uint32_t got = page->GetTexel(u, v, 0), want = written.GetTexel(u, v, 0);
        ASSERT_EQ(got >> 24 != 0, want >> 24 != 0) << p << " " << x << "," << y;
        if (!(got >> 24)) continue;
        ++opaqueTexels;
        // The model's few lit shades fit the palette whole.
        EXPECT_EQ(got, want) << std::hex << got << " " << want;
        EXPECT_GT(got & 0xFF, (got >> 16) & 0xFF) << std::hex << got;  // the coat: blue above red
      }
  }
  EXPECT_GT(opaqueTexels, 500);
  // A sprite's bottom middle is the model's body.
  const SpriteFrameRecord& r = set.avTables[2][3];
  CTexture* page = cache.GetPageTexture(0, set, int(r.uPage), nullptr);
  ASSERT_NE(page, nullptr);
  EXPECT_EQ(page->GetTexel(0.5f * (r.fX0 + r.fX1) / 256.0f, (r.fY1 - 3.0f) / 256.0f, 0) >> 24, 0xFFu);
}

// On the null device nothing is drawn: every used view comes back empty and
// is not packed, the unused frames keep their 2 by 2 marks, and the render
// manager, its lights and the device's vertex processing are as before.
TEST(CrowdBake, OnTheNullDeviceNothingIsPackedAndTheSceneIsLeftAsItWas) {
  CCrowdBakeDevice device;
  ASSERT_TRUE(device.OpenNull());
  CRenderManager& rm = device.GetRenderManager();
  CAmbientLight own(TVector3(0.2f, 0.2f, 0.2f), TAabb(TVector3(-10, -10, -10), TVector3(10, 10, 10)), lightflag::kOn,
                    0.0f);
  device.GetLightManager().AddLight(&own);
  CFog fog;
  rm.SetFog(&fog);
  CameraView view;
  view.view.origin.Set(5, 6, 7);
  rm.SetCamera(view, nullptr);
  const bool hardware = device.GetRasterizer()->UseHardwareTnL();

  CTempDir dir;
  std::string level = SpectatorLevel(dir);
  std::vector<CrowdBakeReport> reports;
  ASSERT_TRUE(BakeCrowdSpriteSets(rm, level, {{level + "audience/AudienceA.MESH", 0}, {level + "missing.MESH", 0}},
                                  RootBox(level), false, reports));
  ASSERT_EQ(reports.size(), 2u);
  ASSERT_TRUE(reports[0].bBaked);
  EXPECT_FALSE(reports[1].bBaked);
  EXPECT_EQ(reports[0].uSprites, 0u);
  EXPECT_EQ(reports[0].uPages, 1u);

  CrowdSpriteSet set;
  ASSERT_TRUE(LoadCrowdSpriteSet(CrowdSpriteFolder(level, 0), set));
  for (int d = 0; d < kCrowdDirections; ++d)
    for (uint32_t f = 0; f < set.uFrameCount; ++f) {
      const SpriteFrameRecord& r = set.avTables[d][f];
      EXPECT_EQ(r.uPage, 0u);
      EXPECT_EQ(Width(r), f > 6 ? 1.0f : 0.0f) << d << " " << f;
      EXPECT_EQ(r.fAnchorX, 0.0f);
    }
  EXPECT_FALSE(std::filesystem::exists(CrowdSpriteFolder(level, 1)));

  ASSERT_EQ(device.GetLightManager().GetEntries().size(), 1u);
  EXPECT_EQ(device.GetLightManager().GetEntries()[0].pLight, &own);
  EXPECT_TRUE(own.uLightFlags & lightflag::kOn);
  EXPECT_EQ(rm.GetFog(), &fog);
  EXPECT_EQ(rm.GetCamera().view.origin.y, 6.0f);
  EXPECT_FALSE(rm.GetCamera().orthographic);
  EXPECT_EQ(device.GetRasterizer()->UseHardwareTnL(), hardware);
}

TEST(CrowdBake, FramesOutsideEveryReactionClipAreUnused) {
  auto mesh = std::make_unique<ShadedMesh>();
  ASSERT_TRUE(BuildMesh(crowdtest::Spectator(), *mesh));
  CMeshInstance instance;
  ASSERT_TRUE(instance.InitFromMesh(mesh.get(), false, false, false, 0, 0, nullptr, true, nullptr));
  ReactionTable table;
  FillReactionClips(table);
  for (int f = 0; f <= 6; ++f) EXPECT_TRUE(IsFrameUsedByReactions(instance, table, f)) << f;
  for (int f : {7, 9, -1}) EXPECT_FALSE(IsFrameUsedByReactions(instance, table, f)) << f;
}

// The spectator stands where a match's octree has its middle: the terrain
// moved to begin at (1000, 1000, 1000).
TEST(CrowdBake, TheLevelsRootBoxIsTheMovedTerrainsBox) {
  CTempDir dir;
  std::string level = SpectatorLevel(dir);
  TAabb box = RootBox(level);
  EXPECT_EQ(box.min, TVector3(1000, 1000, 1000));
  EXPECT_EQ(box.max, TVector3(1040, 1030, 1010));
  EXPECT_EQ(box.GetCentre(), TVector3(1020, 1015, 1005));
  TAabb none;
  EXPECT_FALSE(ReadLevelRootBox(dir.Path() + "/nowhere/", none));
}

TEST(CrowdBake, DirectionCamerasCircleTheCentre) {
  for (int d = 0; d < kCrowdDirections; ++d) {
    TTransform cam = PlaceDirectionCamera(d, kCentre);
    EXPECT_NEAR((cam.origin - kCentre).Length(), 10.0f, 1e-3f);
    EXPECT_NEAR(cam.rot.rows[0].z, -std::sin(0.349066f), 1e-5f);
    TVector3 toCentre = kCentre - cam.origin;
    toCentre.Normalize();
    EXPECT_GT(toCentre.Dot(cam.rot.rows[0]), 0.9999f);
  }
  EXPECT_NEAR(PlaceDirectionCamera(0, kCentre).rot.rows[0].y, std::cos(0.349066f), 1e-5f);
  EXPECT_NEAR(PlaceDirectionCamera(3, kCentre).rot.rows[0].x, -std::cos(0.349066f), 1e-5f);
}

}  // namespace
