// The interface pictures baked from meshes through the OpenGL device, and
// spritepack fitting them into a layout (or its stand-in without them).
#include <gtest/gtest.h>

#include <cstdlib>
#include <set>
#include <string>

#include "game/match/audience/CrowdBakeDevice.h"
#include "platform/PlatformFile.h"
#include "scene/mesh/MeshWriter.h"
#include "support/BakeDisplay.h"
#include "support/TempDir.h"
#include "tools/artbake/ArtShot.h"
#include "tools/spritepack/GeneratedImages.h"
#include "tools/spritepack/PanelArt.h"

namespace {

constexpr uint32_t kCoat = 0xFF3080C0u;

// An upright block, 0.4 by 0.6 by 1.8, in one blue coat.
MeshDescription Block() {
  MeshDescription d;
  d.sName = "block";
  MeshDescription::Texture t;
  t.sName = "coat";
  t.uColor = kCoat;
  d.vTextures.push_back(t);
  const float x[2] = {-0.2f, 0.2f}, y[2] = {-0.3f, 0.3f}, z[2] = {0.0f, 1.8f};
  for (int k = 0; k < 2; ++k)
    for (int j = 0; j < 2; ++j)
      for (int i = 0; i < 2; ++i) d.AddVertex(x[i], y[j], z[k]);
  const uint32_t uv = d.AddUv(0.5f, 0.5f);
  auto v = [](int i, int j, int k) { return uint16_t(k * 4 + j * 2 + i); };
  auto quad = [&](uint16_t a, uint16_t b, uint16_t c, uint16_t e) {
    d.AddFace(a, c, b, 0, uv, uv, uv);
    d.AddFace(a, e, c, 0, uv, uv, uv);
  };
  quad(v(0, 0, 0), v(1, 0, 0), v(1, 0, 1), v(0, 0, 1));
  quad(v(1, 1, 0), v(0, 1, 0), v(0, 1, 1), v(1, 1, 1));
  quad(v(0, 1, 0), v(0, 0, 0), v(0, 0, 1), v(0, 1, 1));
  quad(v(1, 0, 0), v(1, 1, 0), v(1, 1, 1), v(1, 0, 1));
  quad(v(0, 0, 1), v(1, 0, 1), v(1, 1, 1), v(0, 1, 1));
  return d;
}

// The encoded pictures of a layout's generated images.
std::vector<uint8_t> Generated(const std::string& layout, const std::string& art) {
  GeneratedLayout out;
  EXPECT_TRUE(ExpandGeneratedImages(layout, out, art)) << out.sError;
  EXPECT_EQ(out.images.size(), 1u);
  return out.images.empty() ? std::vector<uint8_t>() : out.images.begin()->second;
}

TEST(ArtBake, ABlockBakesIntoAFramedShadedPictureThatSpritepackFits) {
  CBakeDisplayScope display;
  CCrowdBakeDevice device;
  if (!display.OpenGl(device)) GTEST_SKIP() << "no display for OpenGL";
  CTempDir dir;
  ASSERT_TRUE(WriteMesh(Block(), dir.File("block.mesh")));
  artbake::CArtBaker baker(device.GetRenderManager());
  ASSERT_TRUE(baker.Init());
  artbake::ArtShot shot;
  shot.sMesh = dir.File("block.mesh");
  shot.iWidth = 56;
  shot.iHeight = 54;
  shot.fYaw = 0.6f;
  artbake::ArtPicture picture;
  ASSERT_TRUE(baker.Bake(shot, picture));
  // The crop keeps the asked aspect; the block fills much of it (framed,
  // not lost in a corner) and stands in the middle.
  EXPECT_NEAR(double(picture.iWidth) / picture.iHeight, 56.0 / 54.0, 0.02);
  const int drawn = artbake::CountDrawnPixels(picture);
  EXPECT_GT(drawn, int(picture.vPixels.size()) / 5);
  EXPECT_LT(drawn, int(picture.vPixels.size()));
  EXPECT_NE(picture.vPixels[size_t(picture.iHeight / 2) * size_t(picture.iWidth) + size_t(picture.iWidth / 2)] >> 24,
            0u);
  // Lit, not a flat label: two sides of the block in different shades of
  // its blue coat.
  std::set<uint32_t> shades;
  for (uint32_t p : picture.vPixels)
    if (p >> 24) {
      EXPECT_GT(p & 0xFF, (p >> 16) & 0xFF) << std::hex << p;
      shades.insert(p & 0xF0F0F0u);
    }
  EXPECT_GE(shades.size(), 2u);

  // spritepack fits the baked picture into its box; without the picture
  // the layout still builds, the alt text standing there instead.
  plat::CreateDirectory(dir.File("art"));
  ASSERT_TRUE(artbake::WriteTarga(dir.File("art/block.tga"), picture));
  std::vector<uint32_t> fitted;
  ASSERT_TRUE(panelart::LoadFittedArt(dir.File("art/block.tga"), 52, 50, false, fitted));
  int blue = 0;
  for (uint32_t p : fitted) blue += (p >> 24) && (p & 0xFF) > ((p >> 16) & 0xFF) + 16;
  EXPECT_GT(blue, 52 * 50 / 6);
  const std::string layout = "sprite s\nframe\nimage art=block fit=52x50 alt=\"Block\" at=0,0\n";
  const std::vector<uint8_t> withArt = Generated(layout, dir.File("art"));
  const std::vector<uint8_t> standIn = Generated(layout, dir.File("none"));
  EXPECT_FALSE(withArt.empty());
  EXPECT_FALSE(standIn.empty());
  EXPECT_NE(withArt, standIn);
}

// The painted look: a translucent panel stays as translucent, lit from the
// top left; its rim is the edge colour's.
TEST(PanelArt, APanelKeepsItsAlphaAndIsLitFromTheTopLeft) {
  std::vector<uint32_t> px;
  panelart::PaintPanel(40, 30, 0xE0405060u, 0xFFBEA679u, panelart::Relief::kRaised, px);
  ASSERT_EQ(px.size(), 40u * 30u);
  for (int y = 1; y < 29; ++y)
    for (int x = 1; x < 39; ++x) ASSERT_EQ(px[size_t(y) * 40 + size_t(x)] >> 24, 0xE0u) << x << "," << y;
  auto green = [&](int x, int y) { return int((px[size_t(y) * 40 + size_t(x)] >> 8) & 0xFF); };
  EXPECT_GT(green(1, 15), green(38, 15));  // the lit left bevel, the right in shadow
  EXPECT_GT(green(20, 1), green(20, 28));
  EXPECT_GT(green(0, 0), 0x90);  // the rim, in the edge's gold
  std::vector<uint32_t> sunken;
  panelart::PaintPanel(40, 30, 0xE0405060u, 0u, panelart::Relief::kSunken, sunken);
  EXPECT_LT((sunken[40 + 1] >> 8) & 0xFF, (sunken[28 * 40 + 38] >> 8) & 0xFF);
}

}  // namespace
