/*
 * Checks the drawing of palettized images into raw pixel memory, along with hit testing and row
 * search. Most drawing cases run twice over identical targets: once through DrawToRaw and once
 * through a slow reference that decodes the picture and applies one pixel at a time, after which
 * whole rows are compared. The other tests number or colour their pixels so that the expected
 * value follows from the position. Rectangles include their right and bottom edges throughout.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "ImageTestUtil.h"
#include "image/PalettizedImage.h"

using namespace imgtest;

namespace {

const std::vector<uint16_t> kPal555{0x0000, 0x001F, 0x03E0, 0x7C00, 0x7FFF, 0x4210, 0x2D6B};

// Every code kind, levels 0 and 31 included, over 9 columns and 5 rows.
std::vector<uint8_t> AllCodes() {
  // Row 0 fills all 9 columns: 3 literal, 4 run, 1 skipped, 1 literal. Rows 1 and 4 stop after 6
  // columns and row 2 after 7, so the rest of each must stay untouched. Row 3 has no pixels at
  // all.
  return Coded(9, kPal555,
               {
                   {0xC3, 1, 2, 3, 0x84, 4, 0x01, 1, 0, 0xC1, 5, 0x00},
                   {0x02, 4, 0, 3, 0, 4, 31, 6, 17, 1, 1, 0x03, 2, 0, 5, 6, 0x00},
                   {0x04, 4, 0, 31, 0, 9, 30, 0x05, 3, 0, 12, 0x00},
                   {0x00},
                   {0x01, 3, 0, 0x82, 6, 0x02, 1, 0, 2, 8, 0x00},
               });
}

// For 16 bits, red and green move up one bit, blue stays, and the lowest green bit is 0: 0x7C00
// becomes 0xF800 and 0x03E0 becomes 0x07C0. Other depths use the 5-5-5 values as they are.
std::vector<uint16_t> PaletteFor(int bits) {
  std::vector<uint16_t> p = kPal555;
  if (bits == 16)
    for (auto& v : p) v = uint16_t(((v & 0x7FE0) << 1) | (v & 31));
  return p;
}

struct Target {
  int w, h, bits, bpp, pitch;
  std::vector<uint8_t> px;
  Target(int w_, int h_, int bits_) : w(w_), h(h_), bits(bits_) {
    // 15 / 8 would give one byte, so 15-bit pixels need their own case.
    bpp = bits == 15 ? 2 : bits / 8;
    pitch = w * bpp + 6;  // rows padded, as locked surfaces are
    px.resize(size_t(pitch) * size_t(h));
    // A varied fill gives blending different backgrounds and makes stray writes show, in the
    // padding too. It depends only on the position, so two targets of one size start equal.
    for (size_t i = 0; i < px.size(); ++i) px[i] = uint8_t(i * 37 + 11);
  }
  uint8_t* At(int x, int y) { return px.data() + size_t(y) * size_t(pitch) + size_t(x) * size_t(bpp); }
};

// The reference: every pixel on its own, scale 1 or 2, whole blocks only.
void Reference(Target& t, const std::vector<uint8_t>& img, int x0, int y0, int scale, int bits) {
  ImageHeader h;
  ReadImageHeader(img.data(), img.size(), h);
  auto pixels = Decode(img);
  auto pal = PaletteFor(bits);
  for (int y = 0; y < h.iHeight; ++y)
    for (int x = 0; x < h.iWidth; ++x) {
      int tx = x0 + scale * x, ty = y0 + scale * y;
      // A block that crosses an edge is left out whole. With scale 2 and x0 = -3, source column 1
      // lands at -1 and is dropped, so target column 0 stays untouched and column 2 starts at 1.
      if (tx < 0 || ty < 0 || tx + scale > t.w || ty + scale > t.h) continue;
      for (int dy = 0; dy < scale; ++dy)
        for (int dx = 0; dx < scale; ++dx) Apply(bits, t.At(tx + dx, ty + dy), pixels[size_t(y) * h.iWidth + x], pal);
    }
}

void DrawCase(const std::vector<uint8_t>& fixture, int bits, int x0, int y0, int scale, const char* what) {
  // A copy is needed because SetPixelFormat rewrites the palette inside the buffer given to
  // SetData. The reference reads the unchanged fixture and converts the palette itself.
  std::vector<uint8_t> data = fixture;
  CPalettizedImage img;
  ASSERT_TRUE(img.SetData(data.data(), data.size()));
  if (bits == 16) img.SetPixelFormat(16);
  int w = img.GetWidth(), h = img.GetHeight();
  Target got(12, 8, bits), want(12, 8, bits);
  ImageRect s{0, 0, w - 1, h - 1}, d{x0, y0, x0 + scale * w - 1, y0 + scale * h - 1};
  img.DrawToRaw(got.px.data(), s, d, got.w, got.h, got.pitch, bits);
  Reference(want, fixture, x0, y0, scale, bits);
  for (int y = 0; y < got.h; ++y)
    ASSERT_EQ(0, std::memcmp(got.At(0, y), want.At(0, y), size_t(got.pitch)))
        << what << " bits " << bits << " at (" << x0 << "," << y0 << ") scale " << scale << " row " << y;
}

TEST(PalettizedDraw, MatchesReferenceAtEveryDepthAndEdge) {
  const std::vector<uint8_t> plain = Plain(5, 3, kPal555, {1, 2, 3, 4, 5, 6, 0, 1, 2, 3, 4, 5, 6, 0, 1});
  // The target is 12 by 8. The list holds places inside it, places across each edge, (11, 7) where
  // one pixel shows, and (12, 0) where nothing does.
  const std::pair<int, int> positions[] = {{0, 0},  {2, 1},  {-3, -2}, {8, 5},  {-4, 4},
                                           {5, -3}, {11, 7}, {-8, 0},  {0, -4}, {12, 0}};
  for (int bits : {15, 16, 24, 32})
    for (auto [x, y] : positions) {
      DrawCase(AllCodes(), bits, x, y, 1, "coded");
      DrawCase(plain, bits, x, y, 1, "plain");
    }
}

TEST(PalettizedDraw, DoubledDrawingAndItsSelection) {
  for (int bits : {15, 16, 24, 32})
    for (auto [x, y] : {std::pair{0, 0}, {-3, -1}, {-4, -4}, {1, 0}, {5, 3}}) {
      DrawCase(AllCodes(), bits, x, y, 2, "coded 2x");
      DrawCase(Plain(2, 2, kPal555, {1, 2, 3, 4}), bits, x, y, 2, "plain 2x");
    }
  // One pixel more than twice the size draws at 1:1.
  std::vector<uint8_t> data = Plain(2, 2, kPal555, {1, 2, 3, 4});
  CPalettizedImage img;
  ASSERT_TRUE(img.SetData(data.data(), data.size()));
  uint16_t t[6 * 6] = {};
  // The target rectangle is 5 by 5 for a 2 by 2 source, so it is not exactly double. Four pixels
  // are drawn, and t[2], the third column, stays 0.
  img.DrawToRaw(t, {0, 0, 1, 1}, {0, 0, 4, 4}, 6, 6, 12, 15);
  EXPECT_EQ(t[0], kPal555[1]);
  EXPECT_EQ(t[1], kPal555[2]);
  EXPECT_EQ(t[6], kPal555[3]);
  EXPECT_EQ(t[7], kPal555[4]);
  EXPECT_EQ(t[2], 0);
}

TEST(PalettizedDraw, ClippedOriginDrawsTheRightSourcePart) {
  std::vector<uint8_t> idx(100);
  for (int i = 0; i < 100; ++i) idx[size_t(i)] = uint8_t(i);
  std::vector<uint16_t> pal(100);
  // Index i sits at column i % 10 and row i / 10 and has the colour i + 1. A drawn pixel therefore
  // tells its source place, and 0 means untouched.
  for (int i = 0; i < 100; ++i) pal[size_t(i)] = uint16_t(i + 1);
  std::vector<uint8_t> data = Plain(10, 10, pal, idx);
  CPalettizedImage img;
  ASSERT_TRUE(img.SetData(data.data(), data.size()));
  std::vector<uint16_t> t(20 * 20, 0);
  // The target starts at (-3, -2), so target (0, 0) must show source (3, 2), index 23, colour 24.
  // SetPixelFormat is not called, so the palette values arrive unchanged.
  ASSERT_TRUE(img.DrawToRaw(t.data(), {0, 0, 9, 9}, {-3, -2, 6, 7}, 20, 20, 40, 16));
  EXPECT_EQ(t[0], 2 * 10 + 3 + 1);           // source (3, 2)
  EXPECT_EQ(t[7 * 20 + 6], 9 * 10 + 9 + 1);  // source (9, 9)
  EXPECT_EQ(t[7], 0);                        // nothing beyond column 6
  EXPECT_EQ(t[8 * 20], 0);                   // nothing below row 7
  EXPECT_FALSE(img.DrawToRaw(t.data(), {0, 0, 9, 9}, {20, 0, 29, 9}, 20, 20, 40, 16));
  // Targets whose pixels the span operations cannot write are refused.
  EXPECT_FALSE(img.DrawToRaw(t.data(), {0, 0, 9, 9}, {0, 0, 9, 9}, 20, 20, 40, 8));
}

TEST(PalettizedImage, HitTestAndFormatConversion) {
  std::vector<uint8_t> data = AllCodes();
  CPalettizedImage img;
  ASSERT_TRUE(img.SetData(data.data(), data.size()));
  EXPECT_EQ(img.HitTest(0, 0), kPal555[1]);
  EXPECT_EQ(img.HitTest(7, 0), -1);  // skipped
  EXPECT_EQ(img.HitTest(8, 1), -1);  // past the row's codes
  EXPECT_EQ(img.HitTest(9, 0), -1);  // x = width
  EXPECT_EQ(img.HitTest(0, -1), -1);
  EXPECT_EQ(img.HitTest(0, 2), 0);  // level-31 shadow over white gives black
  img.SetPixelFormat(16);
  // The second call must do nothing. Shifting again would turn 0xF800 into 0xF000.
  img.SetPixelFormat(16);
  int n = 0;
  const uint16_t* pal = img.GetPalette(&n);
  ASSERT_EQ(n, 7);
  EXPECT_EQ(pal[3], 0xF800);  // converted once: red moved up one bit
  // The new format is written into the caller's buffer, so that buffer has to stay alive and
  // writable while the image uses it.
  EXPECT_EQ(data[kImgOffColorFormat], 16);
  std::vector<uint8_t> plain = Plain(2, 1, kPal555, {1, 2});
  ASSERT_TRUE(img.SetData(plain.data(), plain.size()));
  // A plain picture answers a hit with 768, not with the palette colour, which would be 0x03E0 for
  // index 2.
  EXPECT_EQ(img.HitTest(1, 0), 768);
  EXPECT_EQ(img.HitTest(2, 0), -1);
}

TEST(PalettizedImage, FindFirstVisibleRow) {
  std::vector<uint8_t> data =
      Coded(6, kPal555, {{0x00}, {0x86, 1, 0x00}, {0x01, 2, 0, 0xC2, 1, 1, 0x00}, {0xC6, 1, 1, 1, 1, 1, 1, 0x00}});
  CPalettizedImage img;
  ASSERT_TRUE(img.SetData(data.data(), data.size()));
  int end = 0;
  // Row 2 skips 2 columns and then has 2 literal pixels, so column 2 is covered and end is 2 + 2 =
  // 4, one past the last literal column.
  EXPECT_EQ(img.FindFirstVisibleRow(2, &end), 2);
  EXPECT_EQ(end, 4);
  // Row 2 begins with a skip, so column 0 is first covered by the literal in row 3. Column 6
  // equals the width and finds nothing.
  EXPECT_EQ(img.FindFirstVisibleRow(0, &end), 3);  // the run in row 1 does not count
  EXPECT_EQ(img.FindFirstVisibleRow(6, &end), -1);
}

}  // namespace

namespace {

// Large plain pictures take the two-pixels-per-lookup path; it must match
// the palette as it is at each drawing, index 255 included.
TEST(PalettizedDraw, LargePlainPicturesFollowPaletteChanges) {
  const int w = 259, h = 256;
  std::vector<uint16_t> pal(256);
  for (int i = 0; i < 256; ++i) pal[size_t(i)] = uint16_t((i * 97) & 0x7FFF);
  std::vector<uint8_t> idx(size_t(w) * h);
  // 7 is odd, so any 256 neighbouring pixels of a row go through all 256 indices, 255 among them.
  // The row number shifts the pattern from row to row.
  for (size_t i = 0; i < idx.size(); ++i) idx[i] = uint8_t(i * 7 + i / 259);
  std::vector<uint8_t> data = Plain(w, h, pal, idx);
  CPalettizedImage img;
  ASSERT_TRUE(img.SetData(data.data(), data.size()));
  std::vector<uint16_t> t(size_t(w) * h);
  // The second pass draws the same indices after the palette has changed, so pair colours kept
  // from the first pass would show up as mismatches.
  for (int pass = 0; pass < 2; ++pass) {
    if (pass == 1) img.SetPixelFormat(16);
    // The source starts at column 1, which shifts which indices fall together as a pair, and 258
    // pixels are drawn per row.
    ASSERT_TRUE(img.DrawToRaw(t.data(), {1, 0, w - 1, h - 1}, {0, 0, w - 2, h - 1}, w, h, 2 * w, 16));
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w - 1; ++x) {
        uint16_t c = pal[idx[size_t(y) * w + x + 1]];
        if (pass == 1) c = uint16_t(((c & 0x7FE0) << 1) | (c & 31));
        ASSERT_EQ(t[size_t(y) * w + x], c) << "pass " << pass << " at " << x << "," << y;
      }
  }
  // Clipped on the left and at the bottom into a target whose rows are
  // padded: the block copy must start each row at the pitch and leave the
  // padding and everything outside the rectangle alone.
  const int tw = 200, th = 120, pitch = 2 * tw + 14;
  std::vector<uint8_t> got(size_t(pitch) * th, 0x5A), want = got;
  const int dx = -3, dy = 40;
  // The target covers x from -3 to 196 and y from 40 to 139, clipped to columns 0 to 196 and rows
  // 40 to 119. The first pixel drawn, (0, 40), comes from source (8, 2).
  ASSERT_TRUE(img.DrawToRaw(got.data(), {5, 2, 204, 101}, {dx, dy, dx + 199, dy + 99}, tw, th, pitch, 16));
  for (int y = dy; y < th; ++y)
    for (int x = 0; x < dx + 200; ++x) {
      uint16_t c = img.GetPaletteEntry(idx[size_t(y - dy + 2) * w + size_t(x - dx + 5)]);
      std::memcpy(want.data() + size_t(y) * pitch + 2 * size_t(x), &c, 2);
    }
  EXPECT_EQ(got, want);
  img.BuildPairTable();
  // The table is indexed by two palette indices, one times 256 plus the other. Multiplying by
  // 0x10001 puts the colour in both halves: 0xC11F gives 0xC11FC11F.
  EXPECT_EQ(img.GetPairTable()[255 * 256 + 255], uint32_t(img.GetPaletteEntry(255)) * 0x10001u);
}

}  // namespace
