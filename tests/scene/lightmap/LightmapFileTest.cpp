/*
 * Follows light maps from generated files back onto instances. GenerateLightmaps writes a layout
 * file, which maps faces to pages and coordinates, and page images beside it; LoadLightmaps must
 * restore the same table and texels on another instance of the mesh. Further tests edit the layout
 * bytes to check what is refused and what loads in part, and call the brightness shift and the
 * corner matching on their own.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "platform/PlatformFile.h"
#include "scene/lightmap/LightmapPacker.h"
#include "scene/lightmap/Lightmaps.h"
#include "scene/render/RenderManager.h"
#include "scene/texture/Texture.h"
#include "support/TempDir.h"
#include "LightmapTestUtil.h"

using namespace lmtest;

namespace {
// Coordinates are compared as raw bytes, so a float that changed in its last bit on the way
// through the file fails. A failed ASSERT_EQ leaves only this helper; the calling test goes on.
void ExpectSameTable(CMeshInstance& a, CMeshInstance& b) {
  ASSERT_EQ(a.uLightmapFaceCount, b.uLightmapFaceCount);
  for (uint32_t f = 0; f < a.uLightmapFaceCount; ++f) {
    EXPECT_EQ(a.pLightmapTable[f].iPage, b.pLightmapTable[f].iPage);
    EXPECT_EQ(std::memcmp(a.pLightmapTable[f].afUV, b.pLightmapTable[f].afUV, sizeof a.pLightmapTable[f].afUV), 0);
  }
}

uint32_t FirstTexel(CTexture* t) { return reinterpret_cast<const uint32_t*>(t->GetBitmap()->GetMipData(0))[0]; }
}  // namespace

TEST(LightmapFiles, GeneratedFilesLoadBackOntoAFreshInstance) {
  CTempDir dir;
  const std::string base = dir.File("arena");
  auto mesh = Build(Floor());
  CMeshInstance made;
  Init(made, mesh.get());
  CLitScene scene(TVector3(1.5f, 2.0f, 2.0f));
  GenerateLightmaps(&made, &scene.rm, 0.5f, base.c_str(), true);
  ASSERT_EQ(made.vLightmapTextures.size(), 1u);
  EXPECT_TRUE(plat::FileExists(base + "_lightmaps.bin"));
  EXPECT_TRUE(plat::FileExists(base + "_LtMap_00.lit"));
  EXPECT_TRUE(plat::FileExists(base + "_LtMap_00.tga"));
  // A 12-byte header and 64 bytes for each of the two faces: 140 bytes.
  EXPECT_EQ(plat::GetFileSize(base + "_lightmaps.bin"), int64_t(12 + 64 * 2));
  // Both faces fit a small last page, which was shrunk.
  EXPECT_LT(made.vLightmapTextures[0]->GetBitmap()->uWidth, 256u);
  ASSERT_NE(mesh->pSections, nullptr);
  EXPECT_NE(mesh->uFlags & meshflag::kLightmapSections, 0u);

  CMeshInstance loaded;
  Init(loaded, mesh.get());
  ASSERT_TRUE(loaded.LoadLightmaps(base.c_str()));
  ExpectSameTable(made, loaded);
  ASSERT_EQ(loaded.vLightmapTextures.size(), 1u);
  EXPECT_EQ(loaded.GetFaceLightmapTexture(0), loaded.vLightmapTextures[0]);
  EXPECT_EQ(FirstTexel(loaded.vLightmapTextures[0]), FirstTexel(made.vLightmapTextures[0]));
  // The face texel reads the light map, not the corner colours.
  TColor texel;
  loaded.GetFaceTexel(texel, 0, 0.3f, 0.3f, false, true);
  EXPECT_LT(texel.r, 255);
}

TEST(LightmapFiles, RefusedAndPartialFiles) {
  CTempDir dir;
  const std::string base = dir.File("arena");
  auto mesh = Build(Floor());
  CMeshInstance inst;
  Init(inst, mesh.get());
  EXPECT_FALSE(inst.LoadLightmaps(base.c_str()));  // no file: silently nothing
  EXPECT_EQ(inst.pLightmapTable, nullptr);

  CLitScene scene(TVector3(2, 2, 2));
  GenerateLightmaps(&inst, &scene.rm, 0.5f, base.c_str(), true);
  std::vector<uint8_t> layout;
  ASSERT_TRUE(plat::ReadWholeFile(base + "_lightmaps.bin", layout));

  // An old version word is refused and the instance keeps what it had.
  std::vector<uint8_t> old = layout;
  // Byte 3 is the top byte of the little-endian version word.
  old[3] = 0x3f;
  dir.Write("arena_lightmaps.bin", old);
  CTexture* kept = inst.vLightmapTextures[0];
  testing::internal::CaptureStderr();
  EXPECT_FALSE(inst.LoadLightmaps(base.c_str()));
  const std::string log = testing::internal::GetCapturedStderr();
  EXPECT_NE(log.find("OLD VERSION OF LIGHTS.BIN*************** '" + base + "_lightmaps.bin'"), std::string::npos)
      << log;
  EXPECT_EQ(inst.vLightmapTextures[0], kept);

  // A record naming a page that did not load draws without a light map; a
  // layout cut short ends there.
  std::vector<uint8_t> more = layout;
  more[8] = 2;                              // two pages announced
  // The page number follows the six coordinate floats, 24 bytes into a record, so here it sits at
  // byte 100.
  int32_t page1 = 1;
  std::memcpy(&more[12 + 64 + 24], &page1, 4);  // the second face on page 1
  more.resize(more.size() - 10);            // the second record cut short
  dir.Write("arena_lightmaps.bin", more);
  CMeshInstance other;
  Init(other, mesh.get());
  ASSERT_TRUE(other.LoadLightmaps(base.c_str()));
  EXPECT_EQ(other.vLightmapTextures.size(), 1u);
  EXPECT_NE(other.GetFaceLightmapTexture(0), nullptr);
  EXPECT_EQ(other.pLightmapTable[1].iPage, -1);  // never read

  // Growing the vector again fills the tail with zeros, so the whole second record is copied back
  // before its page number is set to 1.
  more.resize(layout.size());
  std::memcpy(&more[12 + 64], &layout[12 + 64], 64);
  std::memcpy(&more[12 + 64 + 24], &page1, 4);
  dir.Write("arena_lightmaps.bin", more);
  CMeshInstance third;
  Init(third, mesh.get());
  ASSERT_TRUE(third.LoadLightmaps(base.c_str()));
  // The table keeps the page number as read, but there is no image for page 1, so the lookup gives
  // null.
  EXPECT_EQ(third.pLightmapTable[1].iPage, 1);
  EXPECT_EQ(third.GetFaceLightmapTexture(1), nullptr);
}

TEST(LightmapFiles, LoadedPagesFollowTheLightShift) {
  struct Case {
    int32_t shift;
    uint32_t before, after;
  };
  // Shift 1 halves the channels: C8, 80, 40 become 64, 40, 20. Shift -1 doubles them, 64 to C8 and
  // 20 to 40, while red would reach 400 and is held at FE; alpha stays FF.
  for (const Case& c : {Case{1, 0xFFC88040u, 0xFF644020u}, Case{-1, 0xFFC86420u, 0xFFFEC840u}}) {
    CTexture t;
    std::vector<uint32_t> pixels(16, c.before);
    ASSERT_TRUE(t.CreateFromPixels(pixels.data(), 4, 4, 4, 0xff0000, 0xff00, 0xff, 0, 259, "LightMap", true));
    AdjustLightmapShift(&t, c.shift);
    EXPECT_EQ(FirstTexel(&t), c.after) << c.shift;
  }
}

TEST(LightmapFiles, StoredFacesMatchByTheirCorners) {
  MeshDescription d = Floor();
  d.AddFace(0, 2, 1, 0, 0, 0, 0);  // face 2 coincides with face 0
  auto mesh = Build(d);
  CMeshInstance inst;
  Init(inst, mesh.get());
  const TVector3* p = mesh->GetPositions();
  auto corners = [&](uint32_t f, TVector3 out[3]) {
    for (uint32_t k = 0; k < 3; ++k) out[k] = p[mesh->GetFaceVertex(f, k)];
  };
  TVector3 c[3];
  corners(1, c);
  EXPECT_EQ(inst.MatchLightmapFace(c, 1), 1);   // through the hint
  EXPECT_EQ(inst.MatchLightmapFace(c, 0), 1);   // searched from 0
  EXPECT_EQ(inst.MatchLightmapFace(c, 99), 1);  // hint lowered to the last face
  // Face 1 at the hint does not match, so the search runs from face 0 and stops there; with hint 2
  // the match is immediate.
  corners(2, c);
  EXPECT_EQ(inst.MatchLightmapFace(c, 1), 0);  // of two coinciding faces the earlier
  EXPECT_EQ(inst.MatchLightmapFace(c, 2), 2);
  // Corners are matched without tolerance: a shift of 1e-6 is enough to find nothing.
  c[0].x += 1e-6f;
  EXPECT_EQ(inst.MatchLightmapFace(c, 0), -1);
}
