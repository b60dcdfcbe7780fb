// The loose screenshot comparison: it must pass what a font or driver
// changes and fail what a broken screen shows.
#include <gtest/gtest.h>

#include "support/ScreenshotCompare.h"
#include "support/TempDir.h"

namespace {

// A 64 by 48 picture: a grey field with a dark panel and a bright button.
shotcmp::Image Screen() {
  shotcmp::Image img;
  img.iWidth = 64, img.iHeight = 48;
  img.vRgb.assign(size_t(64 * 48 * 3), 120);
  auto fill = [&](int x0, int y0, int x1, int y1, uint8_t r, uint8_t g, uint8_t b) {
    for (int y = y0; y < y1; ++y)
      for (int x = x0; x < x1; ++x) {
        uint8_t* p = &img.vRgb[size_t((y * 64 + x) * 3)];
        p[0] = r, p[1] = g, p[2] = b;
      }
  };
  fill(6, 6, 30, 40, 30, 20, 10);
  fill(40, 30, 60, 40, 230, 200, 40);
  return img;
}

TEST(ScreenshotCompare, ToleratesNoiseAndShiftedTextButNotMissingParts) {
  const shotcmp::Image ref = Screen();
  EXPECT_TRUE(shotcmp::Compare(ref, ref).bMatch);

  shotcmp::Image noisy = ref;  // dithering, rounding: a few levels everywhere
  for (size_t i = 0; i < noisy.vRgb.size(); ++i) noisy.vRgb[i] = uint8_t(noisy.vRgb[i] + (i % 7) - 3);
  EXPECT_TRUE(shotcmp::Compare(noisy, ref).bMatch) << shotcmp::Compare(noisy, ref).sWhy;

  shotcmp::Image text = ref;  // a word drawn a pixel to the side
  for (int x = 6; x < 20; x += 2) text.vRgb[size_t((10 * 64 + x) * 3)] = 255;
  EXPECT_TRUE(shotcmp::Compare(text, ref).bMatch);

  shotcmp::Image noButton = ref;  // a small part gone: the mean hides it, the grid does not
  for (int y = 30; y < 40; ++y)
    for (int x = 40; x < 60; ++x)
      for (int c = 0; c < 3; ++c) noButton.vRgb[size_t((y * 64 + x) * 3 + c)] = 120;
  const shotcmp::Result r = shotcmp::Compare(noButton, ref);
  EXPECT_FALSE(r.bMatch);
  EXPECT_LT(r.fMean[0], 10.0);
  EXPECT_EQ(r.iWorstRow, 4);

  shotcmp::Image blank = ref;
  blank.vRgb.assign(blank.vRgb.size(), 0);
  EXPECT_FALSE(shotcmp::Compare(blank, ref).bMatch);

  EXPECT_FALSE(shotcmp::Compare(shotcmp::Reduce(ref.vRgb.data(), 64, 48, 2), ref).bMatch);  // sizes differ
  EXPECT_FALSE(shotcmp::Compare(shotcmp::Image(), ref).bMatch);
}

TEST(ScreenshotCompare, ThumbnailsAverageBlocksAndRoundTripThroughTga) {
  const shotcmp::Image ref = Screen();
  const shotcmp::Image half = shotcmp::Reduce(ref.vRgb.data(), 64, 48, 4);
  ASSERT_EQ(half.iWidth, 16);
  ASSERT_EQ(half.iHeight, 12);
  EXPECT_EQ(half.At(1, 1)[0], (120 * 12 + 30 * 4) / 16);  // the block over the panel's corner
  EXPECT_EQ(half.At(3, 3)[2], 10);
  EXPECT_FALSE(shotcmp::Reduce(ref.vRgb.data(), 64, 48, 0).Ok());
  EXPECT_FALSE(shotcmp::Reduce(ref.vRgb.data(), 3, 3, 4).Ok());

  CTempDir dir;
  ASSERT_TRUE(shotcmp::WriteTga(dir.File("a.tga"), ref));
  const shotcmp::Image back = shotcmp::ReadTga(dir.File("a.tga"));
  ASSERT_TRUE(back.Ok());
  EXPECT_EQ(back.vRgb, ref.vRgb);

  // A cut file or another kind of TGA is refused, not read past its end.
  std::vector<uint8_t> bytes;
  ASSERT_TRUE(plat::ReadWholeFile(dir.File("a.tga"), bytes));
  bytes.resize(bytes.size() - 1);
  ASSERT_TRUE(plat::WriteWholeFileAtomic(dir.File("cut.tga"), bytes.data(), bytes.size()));
  EXPECT_FALSE(shotcmp::ReadTga(dir.File("cut.tga")).Ok());
  bytes[2] = 10;  // run-length coded
  ASSERT_TRUE(plat::WriteWholeFileAtomic(dir.File("rle.tga"), bytes.data(), bytes.size()));
  EXPECT_FALSE(shotcmp::ReadTga(dir.File("rle.tga")).Ok());
  EXPECT_FALSE(shotcmp::ReadTga(dir.File("none.tga")).Ok());
}

}  // namespace
