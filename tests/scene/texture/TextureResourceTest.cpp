// Textures loaded through the resource cache's hooks: records follow the
// detail reduction and the texture option of the current settings; Targa
// files load whole or not at all.
#include <gtest/gtest.h>

#include "core/ByteStream.h"
#include "core/resource/ResourceCache.h"
#include "core/settings/Settings.h"
#include "scene/texture/TextureResource.h"
#include "support/TempDir.h"
#include "TextureTestUtil.h"

using namespace textest;

namespace {

// Every test runs with the texture types registered and with its own settings object installed as
// the current one.
class TextureResourceTest : public testing::Test {
protected:
  // Clearing first leaves only the types registered on the next line. The settings are passed by
  // pointer, so a test can change them in place and later loads see the new values.
  void SetUp() override {
    ClearResourceTypes();
    RegisterTextureResourceTypes();
    SetCurrentSettings(&settings);
  }
  // The settings object dies with the fixture, so the global pointer to it must be dropped here.
  void TearDown() override { SetCurrentSettings(nullptr); }

  CTempDir dir;
  CSettings settings;
};

TEST_F(TextureResourceTest, RecordsFollowTheDetailReductionAndTextureOption) {
  {
    // The source texture lives only inside this block; the loads below have nothing but the file
    // to work from.
    auto src = MakeArgb(Gradient(16, 16), 16, 16, 0x13);
    ASSERT_TRUE(src->SaveRecordFile(dir.File("d.tex"), 0));
  }
  // Reduction 2 still expects width 8 rather than 16 >> 2 = 4, so just one level of this picture
  // goes. Texture option 1 keeps the size but leaves the bitmap without pixels.
  struct Case {
    float detail;
    uint32_t option;
    int reduction;
    uint32_t width;
    bool pixels;
  };
  // The top level goes only once the reduction reaches 1 (detail 0.5 or
  // less); 0.75 still loads in full.
  const Case cases[] = {{1.0f, 0, 0, 16, true},
                        {0.75f, 0, 0, 16, true},
                        {0.5f, 0, 1, 8, true},
                        {0.0f, 0, 2, 8, true},
                        {1.0f, 1, 0, 16, false}};
  CResourceCache cache;
  int i = cache.GetIndex(dir.File("d.tex").c_str());
  ASSERT_GE(i, 0);
  EXPECT_EQ(cache.GetResourceType(i), kResourceTypeTexture);
  for (const Case& c : cases) {
    settings.display.fDetail[5] = c.detail;
    settings.display.uTextureOption = c.option;
    EXPECT_EQ(TextureDetailReduction(), c.reduction) << c.detail;
    auto* t = static_cast<CTexture*>(cache.GetResource(i));
    ASSERT_NE(t, nullptr);
    ASSERT_NE(t->GetBitmap(), nullptr);
    EXPECT_EQ(t->GetBitmap()->uWidth, c.width) << c.detail;
    EXPECT_EQ(t->GetBitmap()->HasPixels(), c.pixels) << c.option;
    EXPECT_EQ(t->GetSource().GetName(), dir.File("d.tex")) << "a reload reads the same file";
    EXPECT_EQ(t->GetSource().GetEntryIndex(), -1);
    // Unloading makes the next pass read the record again, under its own settings.
    cache.UnloadResource(i);
  }
}

TEST_F(TextureResourceTest, TargaLoadsOrGivesNothing) {
  CByteWriter tga;
  tga.U8(0);
  tga.U8(0);
  tga.U8(2);
  tga.Zeros(9);
  tga.U16(2);
  tga.U16(2);
  tga.U8(32);
  tga.U8(0);
  // The 18 header bytes above announce a 2 by 2 picture of 32 bits, so 2 * 2 * 4 = 16 pixel bytes
  // complete the file.
  tga.Zeros(16);
  dir.Write("Glow.tga", tga.Buffer());
  dir.WriteText("bad.tga", "not a picture");

  CResourceCache cache;
  int good = cache.GetIndex(dir.File("Glow.tga").c_str());
  int bad = cache.GetIndex(dir.File("bad.tga").c_str());
  auto* t = static_cast<CTexture*>(cache.GetResource(good));
  ASSERT_NE(t, nullptr);
  EXPECT_STREQ(t->GetName(), "Glow.tga");
  EXPECT_EQ(t->GetSource().GetName(), dir.File("Glow.tga"));
  testing::internal::CaptureStderr();
  EXPECT_EQ(cache.GetResource(bad), nullptr);
  testing::internal::GetCapturedStderr();
  // A failed load must not leave the entry marked as loaded.
  EXPECT_FALSE(cache.IsLoaded(bad));
}

TEST_F(TextureResourceTest, AnUnreadableRecordGivesNothing) {
  uint32_t type = kResourceTypeTexture;
  testing::internal::CaptureStderr();
  EXPECT_EQ(CreateTextureRecordResource(dir.File("gone.tex").c_str(), type), nullptr);
  testing::internal::GetCapturedStderr();
}

}  // namespace
