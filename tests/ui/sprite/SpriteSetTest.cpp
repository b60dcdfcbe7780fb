/*
 * Loads sprite set files built by the test helpers from disk, through a mapping and from memory,
 * and checks lookup, drawing, reloading and closing. A set hands out players that point into its
 * loaded data, so a reload has to bind them to the new data and Close has to empty them. Damaged
 * input must be refused as a whole, and a failed reload must leave the old data in use. The global
 * pixel format decides when a reload happens, so the fixture sets it to 15 around each of its
 * tests.
 */
#include <gtest/gtest.h>

#include "support/TempDir.h"
#include "support/UITestSupport.h"
#include "core/ByteStream.h"
#include "platform/PlatformFile.h"
#include "ui/toolkit/sprite/SpriteSetFile.h"
#include "ui/toolkit/sprite/UIPixelFormat.h"
#include "ui/toolkit/sprite/UISpriteSet.h"

using namespace uitest;

namespace {

// Each colour fills one channel to the top of its 5 or 6 bits, so 16-bit pixels keep it exactly.
constexpr uint32_t kRed = 0xFFF80000, kGreen = 0xFF00FC00, kBlue = 0xFF0000F8;

// The sprites differ in size, place and frame count, so a mix-up between them shows. The second
// has one colour per frame, which tells from a pixel which frame was drawn.
std::vector<SpriteDesc> TwoSprites() {
  return {Sprite("Background", {kRed}, 8, 6, 2, 3), Sprite("OkButton", {kRed, kGreen, kBlue}, 5, 4, 10, 20)};
}

class SpriteSetTest : public ::testing::Test {
protected:
  void SetUp() override { SetUIPixelFormat(15); }
  void TearDown() override { SetUIPixelFormat(15); }
  CTempDir dir;
};

TEST_F(SpriteSetTest, GeneratedTwoSpriteFileLoadsReadAndMapped) {
  std::string path = dir.Write("ui/two.bin", BuildSpriteSetFile(TwoSprites()));
  // Reading the file and mapping it must give the same results, so both go through the same
  // checks.
  for (bool mapped : {false, true}) {
    SCOPED_TRACE(mapped ? "mapped" : "read");
    CUISpriteSet set;
    ASSERT_TRUE(mapped ? set.LoadMapped(path.c_str()) : set.Load(path.c_str()));
    // Progress reads -1 once the load has finished.
    EXPECT_EQ(set.GetLoadProgress(), -1);
    ASSERT_EQ(set.GetIndex().GetSpriteCount(), 2u);
    CSpriteAnimPlayer* bg = set.FindSprite("background");  // case ignored
    CSpriteAnimPlayer* ok = set.FindSprite("OKBUTTON");
    ASSERT_NE(bg, nullptr);
    ASSERT_NE(ok, nullptr);
    EXPECT_EQ(set.FindSprite("Missing"), nullptr);
    EXPECT_STREQ(ok->GetSpriteName(), "OkButton");
    EXPECT_EQ(bg->GetFrameCount(), 1);
    EXPECT_EQ(ok->GetFrameCount(), 3);
    EXPECT_EQ(bg->GetWidth(), 8);
    EXPECT_EQ(bg->GetHeight(), 6);
    EXPECT_EQ(ok->GetImageX(), 10);
    EXPECT_EQ(ok->GetImageY(), 20);
    ok->SetPosition(1, 2);
    ImageRect r = ok->GetScreenRect();
    // The position (1, 2) is added to the image's place (10, 20). Right and bottom lie one past
    // the image: 11 + 5 = 16 and 22 + 4 = 26.
    EXPECT_EQ(r.left, 11);
    EXPECT_EQ(r.top, 22);
    EXPECT_EQ(r.right, 16);
    EXPECT_EQ(r.bottom, 26);
    // Frame bounds are the placement of the frame's image.
    const SpriteFrameEntry* f = ok->GetCurrentFrame();
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->rBounds.left, 10);
    // Frame bounds include their last row, unlike the screen rectangle: 20 + 4 - 1 = 23.
    EXPECT_EQ(f->rBounds.bottom, 23);

    CPixelBuffer16 buf(32, 32, 15);
    bg->Draw(buf.target, 0, 0, false);
    EXPECT_EQ(buf.At(2, 3), Pixel16(kRed, 15));
    EXPECT_EQ(buf.At(9, 8), Pixel16(kRed, 15));
    EXPECT_EQ(buf.At(10, 8), 0);
    // 8 * 6 = 48 pixels and no more: nothing is drawn outside the image.
    EXPECT_EQ(buf.CountNot(0), 48);
  }
}

TEST_F(SpriteSetTest, EveryRequestGivesAnIndependentPlayer) {
  CUISpriteSet set;
  ASSERT_TRUE(set.LoadFromMemory(BuildSpriteSetFile(TwoSprites()), "two"));
  CSpriteAnimPlayer* a = set.FindSprite("OkButton");
  CSpriteAnimPlayer* b = set.FindSprite("okbutton");
  // The same name gives a new player each time, so two users of a sprite do not move each other's
  // animation.
  ASSERT_NE(a, b);
  a->Advance(150.0f);
  EXPECT_EQ(a->GetFrameIndex(), 1);
  EXPECT_EQ(b->GetFrameIndex(), 0);
  EXPECT_EQ(set.GetPlayerCount(), 2u);
}

TEST_F(SpriteSetTest, MissingFileLeavesTheSetEmpty) {
  CUISpriteSet set;
  EXPECT_FALSE(set.Load(dir.File("none.bin").c_str()));
  // A null path fails like a missing file.
  EXPECT_FALSE(set.Load(nullptr));
  EXPECT_EQ(set.FindSprite("Background"), nullptr);
  EXPECT_FALSE(set.LoadMapped(dir.File("none.bin").c_str()));
}

// Each case damages one count, offset or name of a valid file.
TEST_F(SpriteSetTest, DamagedFilesAreRefusedWhole) {
  const std::vector<uint8_t> good = BuildSpriteSetFile(TwoSprites());
  // The offsets count from the start of the file. The sprite count is at 84 and the sprite offsets
  // follow from 88, four bytes each, so 92 belongs to the second sprite. In a sprite record the
  // 64-byte name comes first, then the frame count at 64 and the frame offset at 68. A change to
  // the file layout must be carried over to these numbers.
  const size_t sprite1 = ReadU32(good.data() + 92);
  const size_t frame0 = ReadU32(good.data() + sprite1 + 68);
  const size_t image0 = ReadU32(good.data() + frame0 + 28);
  struct Case {
    const char* what;
    size_t at;
    uint32_t value;
  } cases[] = {
      {"negative sprite count", 84, 0xFFFFFFFFu},
      {"sprite count past the file", 84, 0x10000000u},
      {"sprite offset at the size", 92, static_cast<uint32_t>(good.size())},
      {"sprite offset near the end", 92, static_cast<uint32_t>(good.size() - 10)},
      {"frame count past the file", sprite1 + 64, 0x01000000u},
      {"negative frame count", sprite1 + 64, 0x80000000u},
      {"frame offset past the file", sprite1 + 68, 0xFFFFFFF0u},
      {"image count past the file", frame0 + 20, 0x00FFFFFFu},
      {"image offset at the size", frame0 + 28, static_cast<uint32_t>(good.size())},
      {"image data past the file", image0 + 24, static_cast<uint32_t>(good.size() - 64)},
      {"image data offset wrapping", image0 + 24, 0xFFFFFFF0u},
      {"image y near the int limit", image0 + 20, static_cast<uint32_t>(-2147483646)},
      {"image x past a million pixels", image0 + 16, 0x00200000u},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case starts from a fresh valid copy, so exactly one field is wrong.
    std::vector<uint8_t> bad = good;
    WriteU32(bad.data() + c.at, c.value);
    CUISpriteSet set;
    EXPECT_FALSE(set.LoadFromMemory(bad, c.what));
    // Even the first sprite must be missing when the damage is in the second: a set is loaded
    // whole or not at all.
    EXPECT_EQ(set.FindSprite("Background"), nullptr);
  }
  // The cuts fall on an empty file, inside the header, one byte short of the sprite count's end at
  // 88, one byte short of the second offset's end at 96, and inside the second sprite's name.
  for (size_t cut : {size_t(0), size_t(50), size_t(87), size_t(95), sprite1 + 30}) {
    CUISpriteSet set;
    EXPECT_FALSE(set.LoadFromMemory(std::vector<uint8_t>(good.begin(), good.begin() + cut), "short")) << cut;
  }
}

TEST_F(SpriteSetTest, NameFillingAllSixtyFourBytesStaysInsideItsRecord) {
  std::vector<uint8_t> bytes = BuildSpriteSetFile(TwoSprites());
  const size_t sprite0 = ReadU32(bytes.data() + 88);
  // All 64 bytes are letters and no zero ends the name, so a reader that looks for one would run
  // on into the frame count.
  std::memset(bytes.data() + sprite0, 'A', 64);
  CUISpriteSet set;
  ASSERT_TRUE(set.LoadFromMemory(bytes, "long name"));
  EXPECT_EQ(set.GetIndex().GetSprite(0).sName, std::string(64, 'A'));
  EXPECT_NE(set.FindSprite(std::string(64, 'a').c_str()), nullptr);
}

TEST_F(SpriteSetTest, FormatChangeReloadsOnceAndRebindsPlayers) {
  std::string path = dir.Write("two.bin", BuildSpriteSetFile(TwoSprites()));
  CUISpriteSet set;
  ASSERT_TRUE(set.Load(path.c_str()));
  CSpriteAnimPlayer* ok = set.FindSprite("OkButton");
  // A frame other than 0 is chosen so that the check after the reload can tell a kept frame from a
  // reset one.
  ok->SetFrame(2);
  CPixelBuffer16 b15(32, 32, 15);
  ok->Draw(b15.target, 0, 0, false);
  EXPECT_EQ(b15.At(10, 20), Pixel16(kBlue, 15));

  SetUIPixelFormat(16);
  set.ReloadIfFormatChanged();
  // The same player pointer is used before and after the reload; it must now draw from the new
  // data without being asked for again.
  EXPECT_EQ(set.GetLoadedPixelFormat(), 16);
  EXPECT_EQ(ok->GetFrameIndex(), 2);
  CPixelBuffer16 b16(32, 32, 16);
  ok->Draw(b16.target, 0, 0, false);
  EXPECT_EQ(b16.At(10, 20), Pixel16(kBlue, 16));
  // (14, 23) is the last pixel: 10 + 5 - 1 and 20 + 4 - 1.
  EXPECT_EQ(b16.At(14, 23), Pixel16(kBlue, 16));

  // Back to 15 bits reads the file afresh: the palette was converted in the
  // old copy, which never converts back.
  SetUIPixelFormat(15);
  set.ReloadIfFormatChanged();
  // Without clearing, the blue from the first draw would pass the check by itself.
  b15.Fill(0);
  ok->Draw(b15.target, 0, 0, false);
  EXPECT_EQ(b15.At(10, 20), Pixel16(kBlue, 15));
}

// Content is replaced the way the tools write it: a new file renamed over
// the old one, which a mapping of the old one does not see.
void Replace(const std::string& path, const std::vector<uint8_t>& bytes) {
  // ASSERT macros need a function that returns void, and a failure here leaves only this helper,
  // not the test that called it.
  ASSERT_TRUE(plat::WriteWholeFileAtomic(path, bytes.data(), bytes.size()));
}

TEST_F(SpriteSetTest, FailedReloadKeepsTheSetUsable) {
  std::string path = dir.Write("two.bin", BuildSpriteSetFile(TwoSprites()));
  for (bool mapped : {false, true}) {
    SCOPED_TRACE(mapped ? "mapped" : "read");
    // Each round begins with the good file, whatever the round before left on disk.
    Replace(path, BuildSpriteSetFile(TwoSprites()));
    SetUIPixelFormat(15);
    CUISpriteSet set;
    ASSERT_TRUE(mapped ? set.LoadMapped(path.c_str()) : set.Load(path.c_str()));
    CSpriteAnimPlayer* ok = set.FindSprite("OkButton");
    // Now a file of one sprite: the player of the second would lose its own.
    Replace(path, BuildSpriteSetFile({Sprite("Background", {kRed})}));
    // A different format is what makes the set look at the replaced file.
    SetUIPixelFormat(16);
    set.ReloadIfFormatChanged();
    ASSERT_NE(ok->GetCurrentFrame(), nullptr);
    // Three frames show that the player still has its old sprite; the new file has none for it.
    EXPECT_EQ(ok->GetFrameCount(), 3);
    EXPECT_NE(set.FindSprite("OkButton"), nullptr);
    // A damaged file and a missing one are refused the same way.
    std::vector<uint8_t> junk(40, 0xEE);
    Replace(path, junk);
    SetUIPixelFormat(15);
    set.ReloadIfFormatChanged();
    std::filesystem::remove(path);
    SetUIPixelFormat(16);
    set.ReloadIfFormatChanged();
    CPixelBuffer16 buf(32, 32, 16);
    // Another frame is drawn after all the refused reloads, so the kept data has to be intact
    // beyond the frame that was current.
    ok->SetFrame(1);
    ok->Draw(buf.target, 0, 0, false);
    EXPECT_NE(buf.At(10, 20), 0);
    EXPECT_EQ(set.FindSprite("OkButton")->GetFrameCount(), 3);
    Replace(path, BuildSpriteSetFile(TwoSprites()));
  }
}

TEST_F(SpriteSetTest, PackedImagesDrawLikePlainOnes) {
  SpriteDesc s;
  s.sName = "Packed";
  s.vFrames.push_back(Frame(SolidImage(6, 3, kGreen, true), 1, 1));
  CUISpriteSet set;
  ASSERT_TRUE(set.LoadFromMemory(BuildSpriteSetFile({s}), "packed"));
  CPixelBuffer16 buf(16, 8, 15);
  set.FindSprite("packed")->Draw(buf.target, 0, 0, false);
  // The corners (1, 1) and (6, 3) and the count 6 * 3 = 18 together prove that the packed image
  // unpacks to the full rectangle and nothing else.
  EXPECT_EQ(buf.At(1, 1), Pixel16(kGreen, 15));
  EXPECT_EQ(buf.At(6, 3), Pixel16(kGreen, 15));
  EXPECT_EQ(buf.CountNot(0), 18);
}

}  // namespace

namespace {

TEST(SpriteSetCloseTest, ClosingAMappedSetLeavesItsPlayersEmpty) {
  CTempDir dir;
  std::string path = dir.Write("two.bin", BuildSpriteSetFile(TwoSprites()));
  CUISpriteSet set;
  ASSERT_TRUE(set.LoadMapped(path.c_str()));
  CSpriteAnimPlayer* p = set.FindSprite("OkButton");
  // The mapping goes away here while p is still held. The player object stays valid but must no
  // longer point into the file's memory.
  set.Close();
  EXPECT_FALSE(set.IsLoaded());
  EXPECT_EQ(p->GetCurrentFrame(), nullptr);
  CPixelBuffer16 buf(32, 32, 15);
  p->Draw(buf.target, 0, 0, false);
  // The point lies inside the sprite's 10..14 by 20..23, so it misses only because the player is
  // empty.
  EXPECT_FALSE(p->HitTest(12.0f, 22.0f));
  EXPECT_EQ(p->GetWidth(), 0);
  EXPECT_EQ(set.FindSprite("OkButton"), nullptr);
}

}  // namespace
