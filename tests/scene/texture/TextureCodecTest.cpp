/*
 * Exercises the three forms a texture record can hold its pixels in: JPEG streams with a separate
 * alpha block, palette indexes, and raw bytes. The run, palette and split routines are first
 * driven directly with hand-written values. Whole records are then built with Record, where mode 1
 * asks for JPEG and mode 2 for a palette, and read back through the local Read. Lossy colour is
 * judged by LevelError against a tolerance, while alpha and small palettes have to match exactly.
 * Several tests also damage coded bytes and expect the reader to return false.
 */
#include <gtest/gtest.h>

#include <cstdlib>

#include "core/ByteStream.h"
#include "scene/texture/JpegCodec.h"
#include "scene/texture/PaletteCodec.h"
#include "TextureTestUtil.h"

using namespace textest;

namespace {
// Decoding is fixed to on here, so a successful read leaves pixels resident for comparison; skip
// asks the reader to drop the largest level.
bool Read(CTexture& t, const std::vector<uint8_t>& rec, bool skip = false) {
  return t.ReadFromMemory(FileSource(), rec.data(), rec.size(), skip, true);
}

// Worst colour-channel difference over one level.
int LevelError(const TextureBitmap& a, const TextureBitmap& b, uint32_t level) {
  // The shifts stop at 16, so the top byte is left out: an opaque JPEG record reads its alpha back
  // as 0 and would otherwise fail. The loop bounds come from a, so b must have that level at no
  // smaller a size.
  int worst = 0;
  for (uint32_t y = 0; y < a.GetMipHeight(level); ++y)
    for (uint32_t x = 0; x < a.GetMipWidth(level); ++x) {
      uint32_t p = Pixel(a, level, x, y), q = Pixel(b, level, x, y);
      for (int s = 0; s < 24; s += 8) worst = std::max(worst, std::abs(int((p >> s) & 0xff) - int((q >> s) & 0xff)));
    }
  return worst;
}
}  // namespace

TEST(AlphaRuns, PairsReplaceThePlaneOnlyWhenShorter) {
  std::vector<uint8_t> plane(1000, 0x7f), coded;
  EXPECT_EQ(CompressAlphaRuns(plane.data(), plane.size(), coded), 8u);
  // Each pair is a value and a count of at most 255, so 1000 equal bytes take 255 + 255 + 255 +
  // 235, four pairs or 8 bytes.
  EXPECT_EQ(coded, (std::vector<uint8_t>{0x7f, 255, 0x7f, 255, 0x7f, 255, 0x7f, 235}));

  std::vector<uint8_t> noisy(64);
  for (size_t i = 0; i < noisy.size(); ++i) noisy[i] = uint8_t(i);
  // With 64 different values the pairs would need 128 bytes, so the plane itself is returned at
  // 64.
  EXPECT_EQ(CompressAlphaRuns(noisy.data(), noisy.size(), coded), 64u);
  EXPECT_EQ(coded, noisy);

  // Both forms read back to the plane.
  for (const auto& p : {plane, noisy}) {
    CompressAlphaRuns(p.data(), p.size(), coded);
    CByteWriter w;
    w.U32(uint32_t(coded.size()));
    w.Bytes(coded.data(), coded.size());
    CByteReader r(w.Buffer().data(), w.Size());
    std::vector<uint8_t> back;
    size_t block = 0;
    ASSERT_TRUE(ReadAlphaBlock(r, p.size(), back, block));
    EXPECT_EQ(back, p);
    // The reported block size includes the four-byte count in front of the data, which a caller
    // needs to find what follows.
    EXPECT_EQ(block, coded.size() + 4);
  }
}

TEST(AlphaRuns, DamagedBlocksAreRefused) {
  struct Case {
    const char* what;
    std::vector<uint8_t> bytes;
  };
  // The plane read below is 300 bytes. The first case announces 9 bytes but holds 2, the second
  // expands to 200 + 200 = 400, and the third is too short for the four-byte count itself.
  const Case cases[] = {
      {"count past end", {9, 0, 0, 0, 1, 2}},
      {"runs overflow the plane", {4, 0, 0, 0, 5, 200, 6, 200}},
      {"no count", {1, 0}},
  };
  for (const Case& c : cases) {
    CByteReader r(c.bytes.data(), c.bytes.size());
    std::vector<uint8_t> plane;
    size_t block = 0;
    EXPECT_FALSE(ReadAlphaBlock(r, 300, plane, block)) << c.what;
  }
}

// A texture of no pixels with a run-coded alpha block of empty runs: read,
// nothing written (the plane has no memory to write to).
TEST(AlphaRuns, EmptyRunsOfAnEmptyPlaneReadAsNothing) {
  // A count of 4, then two pairs whose run length is 0. They add up to the plane size of 0, and
  // the block is 4 + 4 = 8 bytes long.
  const std::vector<uint8_t> bytes = {4, 0, 0, 0, 0xFF, 0, 0x10, 0};
  CByteReader r(bytes.data(), bytes.size());
  std::vector<uint8_t> plane;
  size_t block = 0;
  EXPECT_TRUE(ReadAlphaBlock(r, 0, plane, block));
  EXPECT_TRUE(plane.empty());
  EXPECT_EQ(block, 8u);
}

TEST(JpegPayload, SplitAndMergeAreInverse) {
  auto src = MakeArgb(Gradient(4, 4, -1), 4, 4, 0x10);
  const TextureBitmap& a = *src->GetBitmap();
  std::vector<uint8_t> rgb, alpha;
  a.SplitRgbAlpha(rgb, &alpha);
  // Flag 0x10 builds the mip chain, so the planes cover 16 + 4 + 1 = 21 pixels across the levels,
  // packed one after another.
  ASSERT_EQ(rgb.size(), 21u * 3);
  ASSERT_EQ(alpha.size(), 21u);
  // Pixel (1, 1) of a 4-wide level is number 1 * 4 + 1 = 5, and its first byte is red, so the
  // colour order is red, green, blue.
  EXPECT_EQ(rgb[3 * 5], uint8_t(Pixel(a, 0, 1, 1) >> 16));
  TextureBitmap b = a;
  // Clearing the copy first makes the comparison prove that the merge writes each byte, instead of
  // finding values left by the copy.
  std::fill(b.vPixels.begin(), b.vPixels.end(), 0);
  b.MergeRgbAlpha(rgb.data(), alpha.data(), alpha.size(), 0);
  EXPECT_TRUE(std::equal(a.vPixels.begin(), a.vPixels.end(), b.vPixels.begin()));
  // Other pixel sizes produce nothing.
  CTexture rgb24;
  std::vector<uint8_t> px(16 * 3, 1);
  ASSERT_TRUE(rgb24.CreateFromPixels(px.data(), 3, 4, 4, 0xff0000, 0xff00, 0xff, 0, 0, "c", false));
  // Both vectors still hold the planes from above, so an empty result shows that the call clears
  // old output when it declines the format.
  rgb24.GetBitmap()->SplitRgbAlpha(rgb, &alpha);
  EXPECT_TRUE(rgb.empty());
}

TEST(JpegPayload, RoundTripWithinTolerance) {
  for (int alpha : {255, -1}) {
    auto src = MakeArgb(Gradient(64, 32, alpha), 64, 32, 0x12 | 0x10);
    std::vector<uint8_t> rec = Record(*src, 1);
    ASSERT_FALSE(rec.empty());
    EXPECT_EQ(src->GetBitmap()->uCompression, kCompressionJpeg);
    CTexture t;
    ASSERT_TRUE(Read(t, rec));
    const TextureBitmap& b = *t.GetBitmap();
    // The chain ends when the shorter side reaches 1: 64x32, 32x16, 16x8, 8x4, 4x2, 2x1.
    ASSERT_EQ(b.uMipCount, 6u);
    // Large levels stay close; the tiny ones lose more to chroma subsampling.
    for (uint32_t l = 0; l < b.uMipCount; ++l)
      EXPECT_LE(LevelError(*src->GetBitmap(), b, l), l < 2 ? 10 : 80) << "level " << l << " alpha " << alpha;
    if (alpha < 0) {
      // The alpha plane is lossless.
      const TextureBitmap& a = *src->GetBitmap();
      // Alpha is the fourth byte of each pixel because its mask is the top byte of a little-endian
      // word.
      for (uint32_t i = 0; i < a.uTotalSize; i += 4) ASSERT_EQ(a.vPixels[i + 3], b.vPixels[i + 3]) << i;
      EXPECT_EQ(Pixel(b, 0, 0, 0) >> 24, 0u);
    } else {
      // Without transparency no alpha block is stored and alpha reads as 0.
      EXPECT_EQ(Pixel(b, 0, 5, 5) >> 24, 0u);
    }
  }
}

TEST(JpegPayload, OtherChannelOrdersRoundTrip) {
  // Red in the low byte: decoded rows are placed through the masks.
  std::vector<uint32_t> argb = Gradient(16, 16, -1);
  std::vector<uint8_t> bytes(argb.size() * 4);
  for (size_t i = 0; i < argb.size(); ++i) {
    bytes[i * 4] = uint8_t(argb[i] >> 16);
    bytes[i * 4 + 1] = uint8_t(argb[i] >> 8);
    bytes[i * 4 + 2] = uint8_t(argb[i]);
    bytes[i * 4 + 3] = uint8_t(argb[i] >> 24);
  }
  CTexture src;
  ASSERT_TRUE(src.CreateFromPixels(bytes.data(), 4, 16, 16, 0xff, 0xff00, 0xff0000, 0xff000000, 0, "abgr", false));
  std::vector<uint8_t> rec = Record(src, 1);
  CTexture t;
  ASSERT_TRUE(Read(t, rec));
  EXPECT_EQ(t.GetBitmap()->uRedMask, 0xffu);
  EXPECT_LE(LevelError(*src.GetBitmap(), *t.GetBitmap(), 0), 20);  // swapped channels would be far off
  EXPECT_EQ(Pixel(*t.GetBitmap(), 0, 15, 3) >> 24, 255u);
  EXPECT_EQ(Pixel(*t.GetBitmap(), 0, 0, 3) >> 24, 0u);
}

TEST(JpegPayload, SkipTopLevelOfFourLevelsHalvesTheBitmap) {
  auto src = MakeArgb(Gradient(8, 8, -1), 8, 8, 0x13);
  std::vector<uint8_t> rec = Record(*src, 1);
  uint32_t level1Alpha = Pixel(*src->GetBitmap(), 1, 3, 0) >> 24;
  src.reset();
  CTexture t;
  ASSERT_TRUE(Read(t, rec, true));
  const TextureBitmap& b = *t.GetBitmap();
  EXPECT_EQ(b.uWidth, 4u);
  EXPECT_EQ(b.uMipCount, 3u);
  // Dropping 8x8 leaves 4x4, 2x2 and 1x1, so the total size must be recomputed for the remaining
  // 21 pixels of 4 bytes.
  EXPECT_EQ(b.uTotalSize, (16u + 4u + 1u) * 4u);
  EXPECT_EQ(Pixel(b, 0, 3, 0) >> 24, level1Alpha);
}

TEST(JpegPayload, StreamOfTheWrongShapeIsRefused) {
  auto big = MakeArgb(Gradient(8, 8), 8, 8, 0);
  auto small = MakeArgb(Gradient(4, 4), 4, 4, 0);
  std::vector<uint8_t> recBig = Record(*big, 1), recSmall = Record(*small, 1);
  big.reset();
  small.reset();
  // Graft the 4x4 stream into the 8x8 record.
  size_t streamBig = kHeadAt + 16 + 52 + 8, streamSmall = streamBig;
  std::vector<uint8_t> forged(recBig.begin(), recBig.begin() + long(streamBig));
  forged.insert(forged.end(), recSmall.begin() + long(streamSmall), recSmall.end());
  // The length word at kHeadAt + 8 counts the bytes after itself, which start at kHeadAt + 12. It
  // has to follow the graft, or the record would be refused for its length and the size check on
  // the stream would go untested.
  uint32_t len = uint32_t(forged.size() - kHeadAt - 12);
  for (int i = 0; i < 4; ++i) forged[kHeadAt + 8 + i] = uint8_t(len >> (8 * i));
  CTexture t;
  EXPECT_FALSE(Read(t, forged));
  EXPECT_EQ(t.GetBitmap(), nullptr);

  // A stream offset outside the record, and garbage where a stream should be.
  std::vector<uint8_t> bad = recBig;
  // This is the high byte of the little-endian stream offset, so the offset becomes at least
  // 0x7f000000, far past the record.
  bad[streamBig - 1] = 0x7f;
  EXPECT_FALSE(Read(t, bad));
  bad = recBig;
  for (size_t i = streamBig; i < bad.size(); ++i) bad[i] = 0x55;
  CTexture g;
  g.ReadFromMemory(FileSource(), bad.data(), bad.size(), false, true);  // logged; must not crash
}

TEST(PaletteCodec, DistanceKeepsAlphaClassesApart) {
  EXPECT_EQ(PaletteDistance(0xff102030, 0xff102030), 0);
  EXPECT_EQ(PaletteDistance(0xff000000, 0xff030405), 9 + 16 + 25);
  // Opaque, partly transparent and fully transparent are separate classes. Crossing between them
  // costs 650000, more than the largest colour distance of 3 * 255 * 255 = 195075, so a candidate
  // of the same class wins on colour alone.
  EXPECT_EQ(PaletteDistance(0xff000000, 0x00000000), 650000);
  EXPECT_EQ(PaletteDistance(0x80000000, 0x40000000), 256);  // (128 - 64) / 4 squared
  EXPECT_EQ(PaletteDistance(0x80000000, 0xff000000), 650000);
  const uint32_t pal[] = {0xff000000, 0xff100000, 0xff100000};
  // Red 0x0c is 12 away from entry 0 and 4 away from entries 1 and 2, giving 144 against 16. The
  // equal entries show that the first one wins a tie.
  EXPECT_EQ(FindNearestPaletteIndex(0xff0c0000, pal, 3), 1);
}

TEST(PaletteCodec, SmallImagesKeepEveryColourAndDropTransparentOnes) {
  std::vector<uint32_t> px = {0xff102030, 0x0fabcdef, 0xff102030, 0x80fefefe, 0xff000001};
  std::vector<uint32_t> pal = BuildPalette(px.data(), px.size(), 255);
  // The repeated colour appears once, the entry with alpha 0x0f is dropped, and order follows
  // first use. Blue 0x01 comes out as 0x00 while the even channel values survive, so exact round
  // trips need even channels.
  EXPECT_EQ(pal, (std::vector<uint32_t>{0xff102030, 0x80fefefe, 0xff000000}));
}

TEST(PaletteCodec, ReductionKeepsTheMostUsedColours) {
  std::vector<uint32_t> px;
  for (int i = 0; i < 50; ++i) px.push_back(0xff000000);
  for (int i = 0; i < 50; ++i) px.push_back(0xfffefefe);
  px.push_back(0xff020202);  // close to black and rare: folded away
  std::vector<uint32_t> pal = BuildPalette(px.data(), px.size(), 2);
  // The order of a reduced palette is not promised here, hence the searches below.
  ASSERT_EQ(pal.size(), 2u);
  EXPECT_NE(std::find(pal.begin(), pal.end(), 0xff000000u), pal.end());
  EXPECT_NE(std::find(pal.begin(), pal.end(), 0xfffefefeu), pal.end());
}

TEST(PaletteCodec, LeadingTransparentRunTakesTheFirstOpaqueIndex) {
  const uint32_t pal[] = {0xff000000, 0xff00ff00};
  std::vector<uint32_t> px(10, 0x00000000);
  px.push_back(0xff00ff00);
  px.push_back(0xff000000);
  std::vector<uint8_t> out;
  size_t n = EncodePaletteLevel(out, px.data(), pal, 2, px.size());
  // A positive count is a run of transparent pixels followed by two index bytes, here both 1 for
  // the first opaque pixel, green. A negative count announces that many plain indexes: -2, then 1
  // and 0.
  EXPECT_EQ(out, (std::vector<uint8_t>{10, 1, 1, uint8_t(-2), 1, 0}));
  EXPECT_EQ(n, out.size());
  std::vector<uint32_t> back(px.size());
  ASSERT_TRUE(DecodePaletteLevel(back.data(), back.size(), out.data(), out.size(), pal, 2));
  // Transparent pixels decode to the colour of the stored index with alpha 0, not to the zero they
  // were encoded from.
  EXPECT_EQ(back[0], 0x0000ff00u);
  EXPECT_EQ(back[10], 0xff00ff00u);
  EXPECT_EQ(back[11], 0xff000000u);

  struct Case {
    const char* what;
    std::vector<uint8_t> coded;
  };
  // The target level has 2 pixels and the palette 2 entries, so valid indexes are 0 and 1 and the
  // counts 3 and 20 both run too far.
  const Case bad[] = {
      {"index outside palette", {uint8_t(-1), 2}},
      {"run past level", {uint8_t(-3), 0, 0, 0}},
      {"indexes cut short", {uint8_t(-2), 0}},
      {"transparent run past level", {20, 0, 0}},
  };
  for (const Case& c : bad) {
    std::vector<uint32_t> dst(2);
    EXPECT_FALSE(DecodePaletteLevel(dst.data(), dst.size(), c.coded.data(), c.coded.size(), pal, 2)) << c.what;
  }
}

TEST(PalettePayload, RecordRoundTripIsExactForFewColours) {
  std::vector<uint32_t> px(32 * 16);
  // Five greys plus transparency fit the palette without reduction, and the steps of 0x20 keep the
  // channels even, so opaque pixels can be compared exactly.
  for (size_t i = 0; i < px.size(); ++i) px[i] = (i % 7 == 0) ? 0x00000000 : (0xff000000 | uint32_t(i % 5) * 0x202020);
  auto src = MakeArgb(px, 32, 16, 0);
  std::vector<uint8_t> rec = Record(*src, 2);
  EXPECT_EQ(src->GetBitmap()->uCompression, kCompressionPalette);
  CTexture t;
  ASSERT_TRUE(Read(t, rec));
  for (size_t i = 0; i < px.size(); ++i) {
    uint32_t got = Pixel(*t.GetBitmap(), 0, uint32_t(i % 32), uint32_t(i / 32));
    // Only alpha is checked for transparent pixels, since their colour is borrowed from an opaque
    // neighbour.
    if (px[i] == 0)
      EXPECT_EQ(got >> 24, 0u);
    else
      EXPECT_EQ(got, px[i]);
  }
  src.reset();

  // All transparent: an empty palette, still readable.
  auto clear = MakeArgb(std::vector<uint32_t>(16, 0), 4, 4, 0x10);
  std::vector<uint8_t> rec2 = Record(*clear, 2);
  clear.reset();
  CTexture u;
  ASSERT_TRUE(Read(u, rec2));
  EXPECT_EQ(Pixel(*u.GetBitmap(), 0, 2, 2), 0u);
}

TEST(CodedRecords, ThreeBytePixelsAreWrittenRaw) {
  std::vector<uint8_t> rgb(4 * 4 * 3, 0x40);
  CTexture t;
  ASSERT_TRUE(t.CreateFromPixels(rgb.data(), 3, 4, 4, 0xff0000, 0xff00, 0xff, 0, 0, "rgb", false));
  // The requested mode is a wish: the write still succeeds, but the bitmap records that raw
  // storage was used.
  for (int mode : {1, 2}) {
    std::vector<uint8_t> rec;
    ASSERT_TRUE(t.WriteRecord(rec, mode));
    EXPECT_EQ(t.GetBitmap()->uCompression, kCompressionRaw);
  }
}
