// The loose textures the game's code and particle tables name are all in
// the generated data and load as Targa textures; the spectators carry the
// three-frame "multitexture" skins the crowd picks from; each arena's
// navflags.bin is one the level accepts.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "app/content/GeneratedData.h"
#include "core/FileLoad.h"
#include "core/resource/ResourceCache.h"
#include "game/fighters/combat/FloatingText.h"
#include "game/fighters/render/FighterTextures.h"
#include "game/fighters/special/PaintGrenade.h"
#include "game/fighters/special/SarvokLion.h"
#include "game/match/world/NavFlagsFile.h"
#include "objects/items/Item.h"
#include "platform/PlatformFile.h"
#include "scene/instance/MeshInstance.h"
#include "scene/mesh/MeshFlags.h"
#include "scene/texture/ImageFiles.h"
#include "scene/texture/Texture.h"
#include "screens/tactics/TacticsScreen.h"
#include "tools/gendata/Arena.h"
#include "tools/gendata/Builder.h"
#include "tools/gendata/Sprites.h"

namespace {

using gendatatest::ContentData;
using gendatatest::GeneratedData;
using gendatatest::Lower;

// Names the code holds in its sources rather than in a header.
const char* const kSourceNamed[] = {
    "data/textures/particles/fireball*.tga",  // smoke manager
    "data/textures/particles/smoke*.tga",
    "data/textures/particles/dust.tga",
    "data/textures/glow.tga",  // level glow
    "data/textures/dust.tga",  // weather
    "data/textures/rain.tga",
    "data/textures/rain_gust.tga",
    "data/textures/distortion.tga",
};

std::vector<std::string> CodeNamedTextures() {
  std::vector<std::string> names(std::begin(kSourceNamed), std::end(kSourceNamed));
  for (const char* n :
       {FighterTextures::kMarkerSheet, FighterTextures::kTruceMarker, FighterTextures::kHealthBar,
        FighterTextures::kHitGlyphs, FighterTextures::kShadow, FighterTextures::kTrail, kFloatingTextTexture,
        CTacticsScreen::kMarkerTexture, CItem::kBasicCrosshair, CItem::kHotCrosshair, CPaintGrenade::kRedSpray,
        CPaintGrenade::kBlueSpray, CSarvokLion::kChainTexture})
    names.push_back(n);
  return names;
}

// The "SourceArt = " lines of the particle tables.
std::vector<std::string> TableNamedTextures() {
  std::vector<std::string> names;
  std::error_code ec;
  for (const auto& e : std::filesystem::recursive_directory_iterator(ContentData() + "/particles", ec)) {
    if (Lower(e.path().extension().string()) != ".psys") continue;
    std::ifstream in(e.path());
    std::string line;
    while (std::getline(in, line)) {
      const size_t at = Lower(line).find("sourceart");
      const size_t eq = line.find('=');
      if (at == std::string::npos || eq == std::string::npos) continue;
      std::string v = line.substr(eq + 1);
      v.erase(0, v.find_first_not_of(" \t"));
      v.erase(v.find_last_not_of(" \t\r") + 1);
      names.push_back(v);
    }
  }
  return names;
}

// The generated file(s) a game name stands for: a name with '*' is a run
// of numbered frames.
std::vector<std::string> Files(const std::string& gameName, const std::string& dataFolder) {
  const std::string rel = gameName.substr(std::strlen("data/"));
  if (gameName.find('*') == std::string::npos) return {dataFolder + "/" + rel};
  return FindNumberedFiles((dataFolder + "/" + rel).c_str());
}

TEST_F(GeneratedData, EveryTextureTheCodeAndTheTablesNameIsThereAndLoads) {
  ASSERT_TRUE(result->vFailed.empty()) << result->vFailed.front();
  const std::vector<std::string> tables = TableNamedTextures();
  ASSERT_GE(tables.size(), 6u);  // blood, dust, fireball, rain, smoke, sparks
  std::vector<std::string> names = CodeNamedTextures();
  names.insert(names.end(), tables.begin(), tables.end());
  const std::string data = dir->File("data");
  for (const std::string& name : names) {
    SCOPED_TRACE(name);
    ASSERT_EQ(name.rfind("data/", 0), 0u);
    const std::vector<std::string> files = Files(name, data);
    ASSERT_FALSE(files.empty());
    // Animated particles play their frames in order; one frame is no animation.
    if (name.find('*') != std::string::npos) {
      EXPECT_GE(files.size(), 2u);
    }
    for (const std::string& f : files) {
      SCOPED_TRACE(f);
      CTexture t;
      testing::internal::CaptureStderr();
      const bool loaded = t.LoadTarga(FileSource(f.c_str(), -1), 275);
      const std::string log = testing::internal::GetCapturedStderr();
      ASSERT_TRUE(loaded) << log;
      EXPECT_EQ(Lower(log).find("error"), std::string::npos) << log;
      ASSERT_NE(t.GetBitmap(), nullptr);
      const uint32_t w = t.GetBitmap()->uWidth, h = t.GetBitmap()->uHeight;
      EXPECT_TRUE(w >= 8 && (w & (w - 1)) == 0 && h >= 8 && (h & (h - 1)) == 0) << w << "x" << h;
    }
  }
}

TEST_F(GeneratedData, SpritesHaveAShapeInTheirAlpha) {
  // A sprite that is all clear or all solid would draw nothing or a square.
  for (const gendata::TextureFile& f : gendata::TextureFiles()) {
    SCOPED_TRACE(f.sPath);
    std::vector<uint8_t> bytes;
    ASSERT_TRUE(plat::ReadWholeFile(Path(f.sPath), bytes));
    TargaImage img;
    ASSERT_EQ(ReadTarga(bytes.data(), bytes.size(), img), ImageReadResult::kOk);
    ASSERT_EQ(img.uBytesPerPixel, 4u);
    std::set<uint8_t> alphas;
    for (size_t i = 0; i < size_t(img.uWidth) * img.uHeight; ++i) alphas.insert(img.pPixels[4 * i + 3]);
    if (f.recipe.kind == gendata::Sprite::kNoise) {
      EXPECT_EQ(alphas, std::set<uint8_t>{255});
      continue;
    }
    EXPECT_GT(alphas.size(), 1u);
    EXPECT_TRUE(alphas.count(0)) << "no clear border";
  }
}

// The health bar sheet as the game reads it (rows as stored, v up from the
// first): in the frame's band a dark outline with a clear inside, in each
// fill's band its team's colour inside the outline and nothing over it, so
// that the frame and its fill, drawn at one depth in either order, show
// both.
TEST(GendataSprites, TheHealthSheetHoldsAFrameAndTwoTeamFillsInTheirBands) {
  const gendata::TextureFile* bar = nullptr;
  for (const gendata::TextureFile& f : gendata::TextureFiles())
    if ("data/" + f.sPath == FighterTextures::kHealthBar) bar = &f;
  ASSERT_NE(bar, nullptr);
  const std::vector<uint8_t> file = gendata::EncodeTarga(gendata::MakeSprite(bar->sPath, bar->recipe));
  TargaImage img;
  ASSERT_EQ(ReadTarga(file.data(), file.size(), img), ImageReadResult::kOk);
  ASSERT_EQ(img.uBytesPerPixel, 4u);
  // B, G, R, A of the texel at (u, v).
  auto texel = [&](float u, float v) {
    const uint32_t x = uint32_t(u * float(img.uWidth)), y = uint32_t(v * float(img.uHeight));
    return img.pPixels + (size_t(y) * img.uWidth + x) * 4;
  };
  auto at = [](const FighterTextures::VBand& b, float across) { return b.fLow + across * (b.fHigh - b.fLow); };
  const FighterTextures::VBand& frame = FighterTextures::kHealthFrameBand;
  for (float across : {0.05f, 0.95f}) {
    const uint8_t* edge = texel(0.5f, at(frame, across));
    EXPECT_EQ(edge[3], 255) << across;
    EXPECT_LT(std::max({edge[0], edge[1], edge[2]}), 40) << across;
  }
  for (float u : {0.005f, 0.995f}) EXPECT_EQ(texel(u, at(frame, 0.5f))[3], 255) << u;
  EXPECT_EQ(texel(0.5f, at(frame, 0.5f))[3], 0) << "the frame covers its fill";
  struct Fill {
    FighterTextures::VBand band;
    int channel;  // the team colour's strongest: 0 blue, 2 red
  } fills[] = {{FighterTextures::kHealthOwnFillBand, 0}, {FighterTextures::kHealthOtherFillBand, 2}};
  for (const Fill& f : fills) {
    SCOPED_TRACE(f.channel);
    for (float u : {0.1f, 0.5f, 0.9f})
      for (float across : {0.3f, 0.7f}) {
        const uint8_t* p = texel(u, at(f.band, across));
        EXPECT_EQ(p[3], 255);
        EXPECT_GT(p[f.channel], 150);
        EXPECT_LT(p[2 - f.channel], 80);
      }
    EXPECT_EQ(texel(0.5f, at(f.band, 0.05f))[3], 0);
    EXPECT_EQ(texel(0.5f, at(f.band, 0.95f))[3], 0);
    EXPECT_EQ(texel(0.005f, at(f.band, 0.5f))[3], 0);
    EXPECT_EQ(texel(0.995f, at(f.band, 0.5f))[3], 0);
  }
}

TEST(GendataSprites, TargaKeepsRowOrderChannelsAndAlpha) {
  MeshDescription::Texture t;
  t.uWidth = 2;
  t.uHeight = 2;
  t.vPixels = {0x80ff0000u, 0xff00ff00u, 0x000000ffu, 0x40123456u};
  const std::vector<uint8_t> file = gendata::EncodeTarga(t);
  CTexture tex;
  testing::internal::CaptureStderr();
  const bool loaded = tex.LoadTargaFromMemory(file.data(), file.size(), "t.tga", 275);
  testing::internal::GetCapturedStderr();
  ASSERT_TRUE(loaded);
  TargaImage img;
  ASSERT_EQ(ReadTarga(file.data(), file.size(), img), ImageReadResult::kOk);
  ASSERT_EQ(img.uBytesPerPixel, 4u);
  // Blue, green, red, alpha a pixel, the bottom row first: the game takes
  // the rows as stored, and v runs up the picture.
  const uint8_t want[16] = {0xff, 0x00, 0x00, 0x00, 0x56, 0x34, 0x12, 0x40,
                            0x00, 0x00, 0xff, 0x80, 0x00, 0xff, 0x00, 0xff};
  EXPECT_EQ(std::memcmp(img.pPixels, want, 16), 0);
  EXPECT_EQ(file[17], 0x08) << "bottom-up, eight alpha bits";
  // Pixels that do not fill the picture make no file.
  t.vPixels.pop_back();
  EXPECT_TRUE(gendata::EncodeTarga(t).empty());
}

TEST_F(GeneratedData, SpectatorsCarryThreeClothingSkins) {
  for (const gendata::ArenaStyle& st : gendata::ArenaStyles())
    for (char look = 'A'; look <= 'D'; ++look) {
      const std::string rel = "terrain/" + st.sFolder + "/audience/Audience" + look + ".MESH";
      SCOPED_TRACE(rel);
      auto mesh = Load(rel);
      ASSERT_TRUE(mesh);
      CMeshInstance inst;
      ASSERT_TRUE(inst.InitFromMesh(mesh.get(), false, false, false, 0.0f, 0.0f, nullptr, true, nullptr));
      const int anim = inst.FindTextureAnimation("multitexture");
      ASSERT_GE(anim, 0);
      const MeshTextureAnimation& a = inst.vTextureAnimations[size_t(anim)];
      ASSERT_EQ(a.GetFrameCount(), 3u);
      const uint32_t driven = a.GetFaceTexture();
      ASSERT_LT(driven, mesh->uFaceTextureCount);
      EXPECT_EQ(a.GetFrameSlot(0), driven);
      std::set<CTexture*> skins;
      for (uint32_t f = 0; f < 3; ++f) {
        CTexture* frame = mesh->GetSlotTexture(a.GetFrameSlot(f));
        ASSERT_NE(frame, nullptr) << "frame " << f;
        skins.insert(frame);
        // A frame drawn in place of the clothing is sized by its coverage.
        ASSERT_LT(a.GetFrameSlot(f), mesh->vCoverage.size());
        EXPECT_GT(mesh->vCoverage[a.GetFrameSlot(f)], 0.0f);
        inst.SetTextureAnimationFrame(anim, f, true);
        EXPECT_EQ(inst.GetTexture(driven), frame);
      }
      EXPECT_EQ(skins.size(), 3u);
    }
}

TEST(GendataBuilder, PruningKeepsAndRenumbersTextureAnimationFrames) {
  MeshDescription d;
  for (int i = 0; i < 4; ++i) {
    MeshDescription::Texture t;
    t.sName = "t" + std::to_string(i);
    d.vTextures.push_back(t);
  }
  d.AddVertex(0, 0, 0);
  d.AddVertex(1, 0, 0);
  d.AddVertex(0, 1, 0);
  d.AddUv(0, 0);
  d.AddFace(0, 1, 2, 1, 0, 0, 0);  // texture 0 unused; 1 driven, 3 a frame
  MeshDescription::Attribute anim;
  anim.iType = meshattr::kTextureAnimation;
  anim.vData.assign(meshattr::kTexAnimFramesAt + 8, 0);
  auto put = [&](size_t at, uint32_t w) { std::memcpy(anim.vData.data() + at, &w, 4); };
  put(meshattr::kTexAnimFrameCountAt, 2);
  put(meshattr::kTexAnimFaceTextureAt, 1);
  put(meshattr::kTexAnimFramesAt, 1);
  put(meshattr::kTexAnimFramesAt + 4, 3);
  d.vAttributes.push_back(anim);
  gendata::PruneUnusedTextures(d);
  ASSERT_EQ(d.vTextures.size(), 2u);
  EXPECT_EQ(d.vTextures[0].sName, "t1");
  EXPECT_EQ(d.vTextures[1].sName, "t3");
  EXPECT_EQ(d.vFaces[0].iTexture, 0);
  auto word = [&](size_t at) {
    uint32_t w;
    std::memcpy(&w, d.vAttributes[0].vData.data() + at, 4);
    return w;
  };
  EXPECT_EQ(word(meshattr::kTexAnimFaceTextureAt), 0u);
  EXPECT_EQ(word(meshattr::kTexAnimFramesAt), 0u);
  EXPECT_EQ(word(meshattr::kTexAnimFramesAt + 4), 1u);
}

TEST_F(GeneratedData, NavFlagsCarryTheStampsOfTheirTerrain) {
  for (const gendata::ArenaStyle& st : gendata::ArenaStyles()) {
    const std::string folder = "terrain/" + st.sFolder + "/";
    SCOPED_TRACE(folder);
    auto terrain = Load(folder + "terrain.mesh");
    ASSERT_TRUE(terrain);
    const int ref = terrain->FindAttributeByType(meshattr::kReference);
    ASSERT_GE(ref, 0);
    uint32_t words[4];
    for (int i = 0; i < 4; ++i) words[i] = terrain->vAttributes[size_t(ref)].GetDataWord(size_t(4 * i));
    std::vector<uint8_t> bytes;
    ASSERT_TRUE(plat::ReadWholeFile(Path(folder + "navflags.bin"), bytes));
    NavFlagsFile file;
    ASSERT_TRUE(ReadNavFlagsFile(bytes.data(), bytes.size(), file));
    // The world stamps a new grid with the level's words, so both match them.
    EXPECT_TRUE(NavFlagsMatch(file, words, words));
    EXPECT_TRUE(file.vEntries.empty());
  }
}

}  // namespace
