#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "game/match/audience/CrowdBake.h"
#include "game/match/audience/CrowdReactions.h"
#include "game/match/audience/CrowdSpriteCache.h"
#include "game/match/audience/CrowdSpriteSet.h"
#include "game/match/audience/SpectatorRender.h"
#include "scene/instance/MeshInstance.h"
#include "scene/mesh/MeshWriter.h"
#include "scene/texture/Texture.h"
#include "support/TempDir.h"
#include "CrowdTestSupport.h"

namespace {

TEST(CrowdBake, ASpectatorBakesIntoASetTheAudienceLoads) {
  CTempDir dir;
  std::string level = dir.Path() + "/arena/";
  std::filesystem::create_directories(level + "audience");
  ASSERT_TRUE(WriteMesh(crowdtest::Spectator(), level + "audience/AudienceA.MESH"));
  CrowdBakeReport report;
  ASSERT_TRUE(BakeCrowdSpriteSet(level, level + "audience/AudienceA.MESH", 0, 0, true, &report));
  EXPECT_EQ(report.uFrames, 10u);
  EXPECT_GE(report.uPages, 1u);

  CrowdSpriteSet set;
  ASSERT_TRUE(LoadCrowdSpriteSet(CrowdSpriteFolder(level, 0), set));
  ASSERT_EQ(set.uFrameCount, 10u);
  EXPECT_EQ(set.vPages.size(), report.uPages);
  EXPECT_TRUE(std::ifstream(CrowdSpriteFolder(level, 0) + "spritealpha.tga").good());
  EXPECT_TRUE(std::ifstream(CrowdSpriteFolder(level, 0) + "Tex0/Texture.tga").good());
  for (int d = 0; d < kCrowdDirections; ++d) {
    EXPECT_NEAR(set.aDirections[d].Length(), 1.0f, 1e-4f);
    for (uint32_t f = 0; f < 10; ++f) {
      const SpriteFrameRecord& r = set.avTables[d][f];
      EXPECT_NEAR(r.fTime, 0.1f * float(f), 1e-5f);
      if (f > 6) {
        EXPECT_EQ(r.fX1 - r.fX0, 1.0f) << d << " " << f;  // the placeholder
        continue;
      }
      float w = r.fX1 - r.fX0, h = r.fY1 - r.fY0;
      // About 0.4 to 0.75 units wide and 1.8 to 2.8 tall, at 0.015 a texel.
      EXPECT_GT(w, 20.0f) << d;
      EXPECT_LT(w, 60.0f) << d;
      EXPECT_GT(h, 100.0f) << d;
      // The model's origin (its feet) is the middle of the view.
      EXPECT_NEAR(r.fAnchorX, 0.5f * w, 0.5f * w);
      EXPECT_GT(r.fAnchorY, 0.8f * h);
    }
    // The arm rises: the last used frame is taller than the first.
    EXPECT_GT(set.avTables[d][6].fY1 - set.avTables[d][6].fY0, set.avTables[d][0].fY1 - set.avTables[d][0].fY0);
  }
  // Directions 0 and 3 see the box from sides 90 degrees apart.
  float w0 = set.avTables[0][0].fX1 - set.avTables[0][0].fX0, w3 = set.avTables[3][0].fX1 - set.avTables[3][0].fX0;
  EXPECT_GT(std::fabs(w0 - w3), 8.0f);

  CCrowdSpriteCache cache;
  cache.Init(1);
  const SpriteFrameRecord& r = set.avTables[2][3];
  CTexture* page = cache.GetPageTexture(0, set, int(r.uPage), nullptr);
  ASSERT_NE(page, nullptr);
  float cu = 0.5f * (r.fX0 + r.fX1) / 256.0f, cv = (r.fY1 - 3.0f) / 256.0f;
  EXPECT_EQ(page->GetTexel(cu, cv, 0) >> 24, 0xFFu);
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

TEST(CrowdBake, DirectionCamerasCircleTheCentre) {
  TVector3 centre(1000, 1000, 1000);
  for (int d = 0; d < kCrowdDirections; ++d) {
    TTransform cam = PlaceDirectionCamera(d, centre);
    EXPECT_NEAR((cam.origin - centre).Length(), 10.0f, 1e-3f);
    EXPECT_NEAR(cam.rot.rows[0].z, -std::sin(0.349066f), 1e-5f);
    TVector3 toCentre = centre - cam.origin;
    toCentre.Normalize();
    EXPECT_GT(toCentre.Dot(cam.rot.rows[0]), 0.9999f);
  }
  EXPECT_NEAR(PlaceDirectionCamera(0, centre).rot.rows[0].y, std::cos(0.349066f), 1e-5f);
  EXPECT_NEAR(PlaceDirectionCamera(3, centre).rot.rows[0].x, -std::cos(0.349066f), 1e-5f);
}

}  // namespace
