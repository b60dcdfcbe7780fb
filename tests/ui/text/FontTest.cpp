/*
 * Covers text measuring and drawing, from the bare wrap rule up to rendered glyphs. The wrap rule,
 * the font cache and the shadow defaults are tested without looking for a font file, while the
 * tests on InstalledFontTest look for Arial first. There, measured advances are the yardstick for
 * wrapping, and drawing is judged by the pixels left in a small 16-bit buffer.
 */
#include <gtest/gtest.h>

#include "platform/font/FontFace.h"
#include "support/UITestSupport.h"
#include "ui/toolkit/text/TextWrap.h"
#include "ui/toolkit/text/TrueTypeFont.h"
#include "ui/toolkit/text/UIResourceCache.h"
#include "support/RequireAll.h"

using namespace uitest;

namespace {

// A newline takes no width, so it cannot push a line over the limit by itself.
int Fixed6(uint8_t c) { return c == '\n' ? 0 : 6; }

// The result is the index of the last character that stays on the line, or -1 when no break is
// needed. For "abcdefgh" at 24, 'e' at index 4 is the first to pass the limit (30), yet it stays
// and 'f' starts the next line. A space further back takes precedence: "a b c d e" at 24 overflows
// at index 4 and breaks at the space at 3.
TEST(TextWrapTest, BreakRule) {
  struct {
    const char* text;
    int width;
    int want;
  } cases[] = {
      {"", 100, -1},
      {"abc", 100, -1},
      {"abcd", 18, -1},        // too wide only with its last character: fits
      {"abc defg", 30, 3},     // the space after the first word
      {"abcdefgh", 24, 4},     // a word of which four letters fit keeps five
      {"ab\ncd", 100, 2},      // newline
      {"abcdef\ng", 12, 2},    // the width break comes first
      {"abcd\nef", 24, 4},
      {"abcd\nef", 20, 4},     // a newline at the breaking point wins
      {" abcdefgh", 12, 2},    // a space at 0 does not count
      {"a b c d e", 24, 3},
      {"abc", 0, 0},
      {"abc", -5, -1},
  };
  for (auto& c : cases) EXPECT_EQ(FindWrapIndexByAdvance(c.text, c.width, Fixed6), c.want) << c.text << " " << c.width;
}

// The face name is compared without regard to case, and the shadow values matter just when the
// shadow flag is on. The four fonts counted at the end are a, its two variants and plain; the
// failed FindFont adds none.
TEST(UIResourceCacheTest, FontsAreSharedByTheirArguments) {
  CUIResourceCache cache;
  CTrueTypeFont* a = cache.GetFont("Arial", 12, 0xCB0707, true, false, true, 1, 1, 0);
  EXPECT_EQ(cache.GetFont("Arial", 12, 0xCB0707, true, false, true, 1, 1, 0), a);
  EXPECT_EQ(cache.GetFont("arial", 12, 0xCB0707, true, false, true, 1, 1, 0), a);
  EXPECT_NE(cache.GetFont("arial", 12, 0xCB0707, true, true, true, 1, 1, 0), a);
  EXPECT_NE(cache.GetFont("arial", 12, 0xCB0707, true, false, true, 2, 1, 0), a);
  CTrueTypeFont* plain = cache.GetFont("arial", 10, 0xFFFFFF, false, false, false, 3, 4, 5);
  EXPECT_EQ(cache.GetFont("ARIAL", 10, 0xFFFFFF, false, false, false, 0, 0, 0), plain);
  EXPECT_EQ(cache.FindFont("times", 10, 0xFFFFFF, false, false), -1);
  EXPECT_EQ(cache.GetFontCount(), 4u);
}

// An offset of 0 asks for a default taken from the height: 2 and 2 at height 20, but 1 and 0 at
// height 12. A given offset is kept, and without the shadow flag the x offset stays 0.
TEST(TrueTypeFontTest, ShadowOffsetsDefaultFromTheHeight) {
  CTrueTypeFont big("arial", 20, 0, false, false, true, 0, 0, 0);
  EXPECT_EQ(big.GetShadowX(), 2);
  EXPECT_EQ(big.GetShadowY(), 2);
  CTrueTypeFont small("arial", 12, 0, false, false, true, 0, 0, 0);
  EXPECT_EQ(small.GetShadowX(), 1);
  EXPECT_EQ(small.GetShadowY(), 0);
  CTrueTypeFont given("arial", 20, 0, false, false, true, 3, 0, 0);
  EXPECT_EQ(given.GetShadowX(), 3);
  CTrueTypeFont none("arial", 20, 0, false, false, false, 0, 0, 0);
  EXPECT_EQ(none.GetShadowX(), 0);
  // A face name past 30 characters makes a font that draws nothing.
  CTrueTypeFont longName("a face name that is far too long to use", 12, 0, false, false, false, 0, 0, 0);
  EXPECT_FALSE(longName.HasFace());
  EXPECT_EQ(longName.GetLineHeight(), 0);
  CPixelBuffer16 buf(8, 8);
  longName.DrawTextEx(buf.target, 0, 0, "abc", ImageRect{0, 0, 8, 8}, -1);
  EXPECT_EQ(buf.CountNot(0), 0);
}

class InstalledFontTest : public ::testing::Test {
protected:
  // A skip or fatal failure raised here keeps the test body from running, so the tests below can
  // count on a font file.
  void SetUp() override {
    if (plat::CFontFace::FindFontFile("arial", false, false).empty()) SARVOK_SKIP_OR_FAIL() << "no font files installed";
  }
};

TEST_F(InstalledFontTest, MetricsAreSumsOfAdvances) {
  CTrueTypeFont f("arial", 12, 0xFFFFFF, false, false, false, 0, 0, 0);
  ASSERT_TRUE(f.HasFace());
  EXPECT_EQ(f.GetLineHeight(), 14);  // the Windows ascent 11 and descent 3
  EXPECT_EQ(f.GetTextHeight(""), 14);
  int a = f.GetTextWidth("A", -1, false), v = f.GetTextWidth("V", -1, false);
  EXPECT_GT(a, 0);
  EXPECT_EQ(f.GetTextWidth("AV", -1, false), a + v);  // no kerning
  // The last argument tells whether trailing blanks and newlines count. Without them the width
  // ends after 'V'.
  EXPECT_EQ(f.GetTextWidth("AV \n", -1, false), a + v);
  EXPECT_GT(f.GetTextWidth("AV \n", -1, true), a + v);
  EXPECT_EQ(f.GetTextWidth("AVAV", 2, false), a + v);
  EXPECT_EQ(f.GetTextWidth("", -1, false), 0);
  // Bold is wider, and Times maps to the serif face.
  CTrueTypeFont b("arial", 12, 0xFFFFFF, true, false, false, 0, 0, 0);
  EXPECT_GT(b.GetTextWidth("mmmm", -1, false), f.GetTextWidth("mmmm", -1, false));
  EXPECT_NE(plat::CFontFace::FindFontFile("Times New Roman", false, false).find("Serif"), std::string::npos);
  // The wrap index follows the same advances.
  int word = f.GetTextWidth("Hello ", -1, true);
  // The 2 spare pixels are too few for 'w', so the line overflows at index 6 and falls back to the
  // space at 5.
  EXPECT_EQ(f.FindWrapIndex("Hello world", word + 2), 5);
}

TEST_F(InstalledFontTest, DrawsAClippedLineWhereItWouldStandUnclipped) {
  CTrueTypeFont f("arial", 16, 0xFFFFFF, true, false, false, 0, 0, 0);
  CPixelBuffer16 whole(120, 30, 16), clipped(120, 30, 16);
  f.DrawTextEx(whole.target, 10, 5, "HHHH", ImageRect{0, 0, 120, 30}, -1);
  // Without this check two blank buffers would pass the comparison below.
  ASSERT_GT(whole.CountNot(0), 40);
  f.DrawTextEx(clipped.target, 10, 5, "HHHH", ImageRect{25, 0, 120, 30}, -1);
  for (int y = 0; y < 30; ++y)
    for (int x = 0; x < 120; ++x) EXPECT_EQ(clipped.At(x, y), x < 25 ? 0 : whole.At(x, y)) << x << "," << y;
  // Nothing is drawn outside the measured line or for an empty text.
  CPixelBuffer16 none(120, 30, 16);
  f.DrawTextEx(none.target, 10, 5, "\n\n", ImageRect{0, 0, 120, 30}, -1);
  f.DrawTextEx(none.target, 10, 5, "HHHH", ImageRect{0, 0, 120, 30}, 0);
  EXPECT_EQ(none.CountNot(0), 0);
}

TEST_F(InstalledFontTest, ShadowGoesUnderTheTextAtItsOffset) {
  CTrueTypeFont f("arial", 20, 0xFFFFFF, true, false, true, 0, 0, 0x000080);
  CPixelBuffer16 buf(80, 40, 16);
  f.DrawTextEx(buf.target, 5, 5, "I", ImageRect{0, 0, 80, 40}, -1);
  const uint16_t white = Pixel16(0xFFFFFF, 16), navy = Pixel16(0x000080, 16);
  int whites = 0, navies = 0;
  for (uint16_t p : buf.vPixels) {
    whites += p == white;
    navies += p == navy;
  }
  EXPECT_GT(whites, 10);
  EXPECT_GT(navies, 0);  // the shadow shows at the bottom and right edges
}

TEST_F(InstalledFontTest, MultiLineTextStacksLines) {
  CTrueTypeFont f("arial", 12, 0xFFFFFF, false, false, false, 0, 0, 0);
  CPixelBuffer16 buf(60, 40, 15);
  f.DrawText(buf.target, "H\nH", ImageRect{2, 2, 60, 40}, -1);
  bool firstRow = false, secondRow = false;
  for (int x = 0; x < 60; ++x) {
    // The text starts at y 2, so row 8 cuts the first H. One line height (14) further down, the
    // same cut meets the second.
    firstRow |= buf.At(x, 8) != 0;
    secondRow |= buf.At(x, 8 + 14) != 0;
  }
  EXPECT_TRUE(firstRow);
  EXPECT_TRUE(secondRow);
}

TEST_F(InstalledFontTest, GlyphsAreRasterisedOnceAndKept) {
  auto face = plat::CFontFace::Acquire("arial", 13, false, false);
  ASSERT_TRUE(face->IsOpen());
  // g refers to the slot inside the face. Clearing the cache resets bReady in that slot, so a
  // reference kept across a clear no longer stands for a ready glyph.
  const plat::GlyphCoverage& g = face->GetGlyph('W');
  EXPECT_TRUE(g.bReady);
  EXPECT_GT(g.iWidth, 0);
  EXPECT_EQ(&face->GetGlyph('W'), &g);
  EXPECT_EQ(plat::CFontFace::Acquire("Arial", 13, false, false), face);  // shared per file and size
  face->ClearGlyphCache();
  EXPECT_FALSE(g.bReady);
}

}  // namespace
