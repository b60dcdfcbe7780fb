/*
 * Parses text descriptions of sprites and checks the result at three depths: the parsed frames,
 * the set built and loaded from them, and the exact error messages. Bounds that the text leaves
 * out come from the image's place and size, with the last row and column included.
 */
#include <gtest/gtest.h>

#include "support/TempDir.h"
#include "support/UITestSupport.h"
#include "ui/toolkit/sprite/SpriteLayout.h"
#include "ui/toolkit/sprite/UIPixelFormat.h"
#include "ui/toolkit/sprite/UISpriteSet.h"

using namespace uitest;

namespace {

TEST(SpriteLayoutTest, DescriptionBuildsALoadableSet) {
  const char* text = R"(# a dialog
sprite background
  frame
    image fill=40x20 color=FF102030 at=0,0
sprite yes_button
  frame duration=50 hit=pixels
    image frame=10x6 color=FFFFFFFF at=5,10
  frame bounds=1,2,3,4
    image fill=10x6 color=FF00FF00 at=5,10
  frame bounds=none
    image fill=10x6 color=00FF0000 at=5,10 pack
)";
  SpriteLayoutResult r;
  ASSERT_TRUE(ParseSpriteLayout(text, "", r)) << r.sError;
  ASSERT_EQ(r.vSprites.size(), 2u);
  const SpriteDesc& yes = r.vSprites[1];
  ASSERT_EQ(yes.vFrames.size(), 3u);
  // No bounds are given for this frame, so they come from its image, 10 x 6 at (5, 10): the bottom
  // is 10 + 6 - 1 = 15.
  EXPECT_EQ(yes.vFrames[0].rBounds.left, 5);
  EXPECT_EQ(yes.vFrames[0].rBounds.bottom, 15);
  EXPECT_FLOAT_EQ(yes.vFrames[0].fDuration, 50.0f);
  EXPECT_TRUE(yes.vFrames[0].bPixelHit);
  EXPECT_EQ(yes.vFrames[1].rBounds.right, 3);
  // bounds=none is stored as a left edge of -1, which hit tests take as no bounds.
  EXPECT_EQ(yes.vFrames[2].rBounds.left, -1);

  SetUIPixelFormat(16);
  CUISpriteSet set;
  ASSERT_TRUE(set.LoadFromMemory(BuildSpriteSetFile(r.vSprites), "layout"));
  // Names are found without regard to case.
  CSpriteAnimPlayer* p = set.FindSprite("YES_BUTTON");
  ASSERT_NE(p, nullptr);
  EXPECT_TRUE(p->HitTest(5.0f, 10.0f));   // the outline
  EXPECT_FALSE(p->HitTest(8.0f, 12.0f));  // its clear inside
  CPixelBuffer16 buf(64, 32, 16);
  set.FindSprite("background")->Draw(buf.target, 0, 0, false);
  // (39, 19) is the last pixel of the 40 x 20 fill, so the whole area was drawn.
  EXPECT_EQ(buf.At(39, 19), Pixel16(0x102030, 16));
  SetUIPixelFormat(15);
}

TEST(SpriteLayoutTest, ReadsTargaPicturesBesideTheDescription) {
  CTempDir dir;
  // A 2 x 1 uncompressed 24-bit Targa picture, bottom-up: blue, red.
  std::vector<uint8_t> tga(18, 0);
  // The header fields set here are the type, 2 for uncompressed true colour, the width, the height
  // and the bits per pixel. Both sizes fit in their low bytes, and the rest stays 0.
  tga[2] = 2;
  tga[12] = 2;
  tga[14] = 1;
  tga[16] = 24;
  // Targa stores blue, green, red, so the first triple is blue and the second is red.
  for (uint8_t b : {0xF8, 0x00, 0x00, 0x00, 0x00, 0xF8}) tga.push_back(b);
  dir.Write("art/pic.tga", tga);
  SpriteLayoutResult r;
  // The picture is looked up in the folder passed as the second argument. The statements work
  // without indentation.
  ASSERT_TRUE(ParseSpriteLayout("sprite pic\nframe\nimage tga=pic.tga at=3,4\n", dir.File("art"), r)) << r.sError;
  // Two pixels from x 3 end at 3 + 2 - 1 = 4.
  EXPECT_EQ(r.vSprites[0].vFrames[0].rBounds.right, 4);
}

TEST(SpriteLayoutTest, MistakesNameTheirLine) {
  struct {
    const char* text;
    const char* error;
  } cases[] = {
      {"frame\n", "line 1: frame before any sprite"},
      {"sprite a\nimage fill=2x2\n", "line 2: image before any frame"},
      {"sprite a\nframe duration=-4\n", "line 2: duration wants a positive number"},
      {"sprite a\nframe\nimage fill=0x3\n", "line 3: size wants WxH"},
      {"sprite a\nframe\nimage tga=missing.tga\n", "line 3: cannot read missing.tga"},
      {"sprite a\nframe\nimage\n", "line 3: image wants tga=, fill= or frame="},
      {"sprite a b\n", "line 1: sprite wants one name"},
      {"button\n", "line 1: unknown statement 'button'"},
      {"sprite a\nframe\nimage fill=2x2 at=1\n", "line 3: at wants X,Y"},
  };
  // Messages are compared whole, so their wording and the line count from 1 are part of what
  // callers may rely on.
  for (auto& c : cases) {
    SpriteLayoutResult r;
    EXPECT_FALSE(ParseSpriteLayout(c.text, "", r)) << c.text;
    EXPECT_EQ(r.sError, c.error);
  }
}

}  // namespace
