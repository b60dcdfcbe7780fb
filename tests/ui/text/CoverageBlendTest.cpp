/*
 * Checks the pixels that BlendCoverage writes when it lays a coverage mask in one colour over 15,
 * 16, 24 and 32-bit targets. Mix5 recomputes the table-driven mix of the 16-bit formats on its
 * own, and BuildBlendTables runs before the first such blend. The 24 and 32-bit cases set up their
 * target by hand, because pitch and width together decide how many bytes a pixel takes.
 */
#include <gtest/gtest.h>

#include "image/BlendTables.h"
#include "scene/render/Draw2DTarget.h"
#include "support/UITestSupport.h"
#include "ui/toolkit/text/CoverageBlend.h"

using namespace uitest;

namespace {

// Coverage 0, 64, 128, 255 over one row.
const uint8_t kCoverage[4] = {0, 64, 128, 255};

// The two products are truncated separately, and that shows in the result. Blue at level 8 with s
// 10 and d 25 gives 25 + 2 - 6 = 21, while 8 * (10 - 25) / 32 in one go would give 22.
unsigned Mix5(unsigned level, unsigned s, unsigned d) {
  int v = int(d) + int(level * s / 32) - int(level * d / 32);
  return static_cast<unsigned>(std::clamp(v, 0, 31));
}

TEST(CoverageBlendTest, FifteenAndSixteenBitsMixThroughTheBlendTable) {
  BuildBlendTables();
  const uint32_t colour = 0xF0A050;  // r 30, g 20, b 10 in 5 bits
  for (int format : {15, 16}) {
    SCOPED_TRACE(format);
    // Bit 5, the low green bit of 5-6-5, is set here: it survives where coverage is 0, but the
    // mixed pixels expected below have it clear.
    const uint16_t under = format == 16 ? static_cast<uint16_t>((4 << 11) | (13 << 6) | (1 << 5) | 25)
                                        : static_cast<uint16_t>((4 << 10) | (13 << 5) | 25);
    CPixelBuffer16 buf(6, 1, format, under);
    BlendCoverage(buf.target, 1, 0, kCoverage, 4, 1, 4, colour);
    EXPECT_EQ(buf.At(0, 0), under);
    EXPECT_EQ(buf.At(1, 0), under);  // coverage 0
    for (int i : {1, 2}) {
      unsigned L = kCoverage[i] / 8;
      unsigned r = Mix5(L, 30, 4), g = Mix5(L, 20, 13), b = Mix5(L, 10, 25);
      uint16_t want = format == 16 ? static_cast<uint16_t>((r << 11) | (g << 6) | b)
                                   : static_cast<uint16_t>((r << 10) | (g << 5) | b);
      EXPECT_EQ(buf.At(1 + i, 0), want) << i;
    }
    EXPECT_EQ(buf.At(4, 0), Pixel16(colour, format));  // full coverage
    EXPECT_EQ(buf.At(5, 0), under);
  }
}

TEST(CoverageBlendTest, ThirtyTwoBitsMixPerChannelAndClipToTheTarget) {
  std::vector<uint32_t> px(4 * 2, 0x00204080);
  Draw2DTarget t;
  t.pPixels = reinterpret_cast<uint8_t*>(px.data());
  t.uWidth = 4;
  t.uHeight = 2;
  t.iPitch = 16;
  t.uBitsPerPixel = 24;  // with a pitch of four bytes a pixel: 32-bit
  BlendCoverage(t, -1, 1, kCoverage, 4, 1, 4, 0xFF0000);
  auto ch = [](uint32_t c, int s) { return (c >> s) & 0xFF; };
  // Coverage 64 lands on x 0.
  EXPECT_EQ(ch(px[4], 16), (64u * 255 + 191u * 0x20) / 256);
  EXPECT_EQ(ch(px[4], 8), (191u * 0x40) / 256);
  EXPECT_EQ(ch(px[4], 0), (191u * 0x80) / 256);
  // Full coverage stores the plain colour. The mix used for the other pixels would give 255 * 255
  // / 256 = 254.
  EXPECT_EQ(px[6] & 0xFFFFFF, 0xFF0000u);
  EXPECT_EQ(px[7], 0x00204080u);
  EXPECT_EQ(px[0], 0x00204080u);  // row 0 untouched
  BlendCoverage(t, 10, 10, kCoverage, 4, 1, 4, 0xFF0000);
  BlendCoverage(t, -10, 0, kCoverage, 4, 1, 4, 0xFF0000);
  EXPECT_EQ(px[0], 0x00204080u);
}

TEST(CoverageBlendTest, TwentyFourBitRowsAreBlueGreenRed) {
  std::vector<uint8_t> px(12, 0);  // pitch 12: true 24-bit rows
  Draw2DTarget t;
  t.pPixels = px.data();
  t.uWidth = 2;
  t.uHeight = 1;
  t.iPitch = 12;
  t.uBitsPerPixel = 24;
  const uint8_t cov[2] = {255, 255};
  BlendCoverage(t, 0, 0, cov, 2, 1, 2, 0x102030);
  EXPECT_EQ(px[0], 0x30);
  EXPECT_EQ(px[1], 0x20);
  EXPECT_EQ(px[2], 0x10);
  EXPECT_EQ(px[5], 0x10);
  // First padding byte: two pixels fill 6 of the 12 bytes.
  EXPECT_EQ(px[6], 0);
}

}  // namespace
