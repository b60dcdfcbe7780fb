/*
 * Checks how 24-bit pictures become palettized ones and how Targa bytes become generic images. The
 * conversion tests paint a source from a colour function, blit it into an empty palettized image,
 * then compare the palette, the row codes or the decoded pixels with values worked out from the
 * same function. Option flags have to be set before the blit, because the blit does the
 * conversion. The Targa tests build small files in memory or read fixtures, and compare pixels and
 * alpha after import.
 */
#include <gtest/gtest.h>

#include <set>

#include "ImageTestUtil.h"
#include "image/GenericImage.h"
#include "image/ImageConvert.h"
#include "image/PalettizedImage.h"

using namespace imgtest;

namespace {

// A 24-bit picture from a colour function (0xRRGGBB) and an optional alpha.
ImageHandle Picture(int w, int h, uint32_t (*colour)(int, int), int (*alpha)(int, int) = nullptr) {
  // Pixels are stored blue, green, red, so the low byte of the colour goes first. The alpha plane
  // has one byte per pixel and no row padding, hence the index y * w + x.
  ImageHandle hnd = CreateGenericImage(w, h, 24);
  auto* g = static_cast<CGenericImage*>(hnd.GetImage());
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      uint32_t c = colour(x, y);
      uint8_t* p = g->Dib().Row(y) + 3 * x;
      p[0] = uint8_t(c), p[1] = uint8_t(c >> 8), p[2] = uint8_t(c >> 16);
    }
  if (alpha) {
    uint8_t* a = g->CreateAlphaPlane();
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) a[y * w + x] = uint8_t(alpha(x, y));
  }
  return hnd;
}

// Keeps the top five bits of each channel, red highest. For example 0x203040 gives 4, 6 and 8,
// packed as 0x10C8. Colours that differ only in the low three bits of a channel share one key.
uint16_t Key555(uint32_t c) {
  return uint16_t((((c >> 16) & 0xFF) >> 3) << 10 | (((c >> 8) & 0xFF) >> 3) << 5 | (c & 0xFF) >> 3);
}

// The returned reference points into the image that out holds, so it is valid only while out keeps
// that image. The self-blit comes first, while the target is still empty.
CPalettizedImage& Convert(ImageHandle& out, ImageHandle& src, uint8_t options = 0) {
  out = CreatePalettizedImage();
  out->SetOptionFlags(options);
  EXPECT_TRUE(out->BltTo(*out.GetImage(), 0, 0) == false);  // palettized into palettized draws nothing
  EXPECT_TRUE(src->BltTo(*out.GetImage(), 0, 0));
  return *static_cast<CPalettizedImage*>(out.GetImage());
}

TEST(ImageConvert, FewColoursKeptMostFrequentFirst) {
  // 12 colours; colour k covers k + 1 pixels of a 78-pixel strip.
  ImageHandle src = Picture(78, 1, [](int x, int) {
    // Finds k by walking the upper edges 1, 3, 6, 10 and so on. Pixel 0 gets k = 0, pixels 1 and 2
    // get k = 1, and pixels 66 to 77 get k = 11.
    int k = 0, edge = 1;
    while (x >= edge) edge += (++k) + 1;
    // Steps of 20 in red and blue are wider than the 8 values one five-bit level spans, so the 12
    // colours keep 12 separate keys.
    return uint32_t((k * 20) << 16 | (255 - k * 20));
  });
  ImageHandle out;
  CPalettizedImage& img = Convert(out, src);
  int n = 0;
  const uint16_t* pal = img.GetPalette(&n);
  ASSERT_EQ(n, 12);
  // The colour with k = 11 covers 12 pixels and must lead the palette; k = 0, pure blue on a
  // single pixel, must come last.
  EXPECT_EQ(pal[0], Key555(uint32_t((11 * 20) << 16 | (255 - 11 * 20))));
  EXPECT_EQ(pal[11], Key555(255));
}

TEST(ImageConvert, ManyColoursMergedToTheLimit) {
  // The red key equals x and the green key equals 3 * y, so all 300 pixels have different keys.
  // That is 45 more than the 255 entries expected below.
  ImageHandle src =
      Picture(30, 10, [](int x, int y) { return uint32_t((x * 8) << 16 | (y * 24) << 8 | ((x + y) % 4) * 8); });
  ImageHandle out;
  CPalettizedImage& img = Convert(out, src);
  EXPECT_EQ(img.GetPaletteCount(), 255);
  // A pixel whose colour kept its entry maps to it exactly; merged colours
  // map to some entry nearby.
  std::set<uint16_t> kept;
  for (int i = 0; i < 255; ++i) kept.insert(img.GetPaletteEntry(i));
  int exact = 0;
  std::vector<uint8_t> d(img.GetData(), img.GetData() + img.GetDataSize());
  auto px = Decode(d);
  for (int y = 0; y < 10; ++y)
    for (int x = 0; x < 30; ++x) {
      uint16_t got = img.GetPaletteEntry(px[size_t(y) * 30 + x].iIndex);
      uint16_t want = Key555(uint32_t((x * 8) << 16 | (y * 24) << 8 | ((x + y) % 4) * 8));
      int dist = 0;
      for (int sh : {10, 5, 0}) {
        // Shifts bind tighter than the mask, so each bracket is one five-bit channel. The
        // difference is a signed int, and squaring drops its sign.
        int e = (got >> sh & 31) - (want >> sh & 31);
        dist += e * e;
      }
      if (kept.count(want)) {
        EXPECT_EQ(got, want) << x << "," << y;
        ++exact;
      } else {
        // 27 is the squared distance of a colour that is off by 3 levels in all three channels.
        EXPECT_LE(dist, 27) << x << "," << y;
      }
    }
  // Each key belongs to one pixel, so 255 exact hits mean that every palette entry is an original
  // colour and the other 45 pixels took the merged branch. Without this count the loop could pass
  // with few kept colours.
  EXPECT_EQ(exact, 255);
}

TEST(ImageConvert, SharedTableOptions) {
  // One step of 12 always moves the five-bit value, since 12 is more than 8. The 400 pixels
  // therefore have 400 keys, too many for either option to keep them all.
  ImageHandle src = Picture(20, 20, [](int x, int y) { return uint32_t(x * 12 << 16 | y * 12); });
  ImageHandle out;
  CPalettizedImage& img = Convert(out, src, kImgOpt240Colors);
  ASSERT_EQ(img.GetPaletteCount(), 256);
  // Both options give a full 256-entry palette whose first 16 entries are those of the shared
  // table.
  for (int i = 0; i < 16; ++i) EXPECT_EQ(img.GetPaletteEntry(i), GetSharedColorTable()[i]);
  ImageHandle out2;
  CPalettizedImage& img15 = Convert(out2, src, kImgOpt15Colors);
  ASSERT_EQ(img15.GetPaletteCount(), 256);
  EXPECT_EQ(img15.GetPaletteEntry(0), 0);
  EXPECT_EQ(img15.GetPaletteEntry(200), 0x7FE0);
  for (int i = 0; i < 16; ++i) EXPECT_EQ(GetSharedColorTable()[i], img15.GetPaletteEntry(i));
  // The table outlives this test and is writable through the returned pointer or reference.
  // Setting all 16 entries here gives later code a fixed content, whatever the conversions above
  // left in it.
  GetSharedColorTable()[0] = GetSharedColorTable()[1] = GetSharedColorTable()[2] = 0x7FFF;
  for (int i = 3; i < 16; ++i) GetSharedColorTable()[i] = 0;
}

TEST(ImageConvert, RowCoderClasses) {
  // One row to encode: a palette index per pixel, optional levels from 0 to 31, optional source
  // colours at three bytes per pixel, and the bytes expected.
  struct Case {
    const char* what;
    std::vector<uint8_t> idx, lv, src;
    std::vector<uint8_t> code;
  };
  std::vector<uint8_t> black(3 * 8, 0), grey(3 * 8, 90);
  // Codes from 0xC0 carry a literal count in the low six bits, codes from 0x80 a run count, and
  // 0x00 ends the row. The small codes take a 16-bit count, low byte first: 0x01 skips, 0x02 lists
  // index and level pairs, 0x04 lists shadow levels, 0x05 repeats one level. Five equal pixels
  // become a run while four stay literal. Black source pixels that are partly transparent become
  // shadows, grey ones keep their index.
  const Case cases[] = {
      {"literal then run", {1, 2, 3, 3, 3, 3, 3}, {}, {}, {0xC2, 1, 2, 0x85, 3, 0x00}},
      {"short tail stays literal", {4, 4, 4, 4}, {}, {}, {0xC4, 4, 4, 4, 4, 0x00}},
      {"all transparent", {0, 0, 0}, {0, 0, 0}, black, {0x00}},
      {"no trailing skip", {5, 5, 0, 0}, {31, 31, 0, 0}, black, {0xC2, 5, 5, 0x00}},
      {"skip, translucent", {0, 7, 7}, {0, 12, 20}, grey, {0x01, 1, 0, 0x02, 2, 0, 7, 12, 7, 20, 0x00}},
      {"shadow run", {0, 0, 0, 0, 0}, {9, 9, 9, 9, 9}, black, {0x05, 5, 0, 9, 0x00}},
      {"per-pixel shadow", {0, 0, 0}, {9, 8, 7}, black, {0x04, 3, 0, 9, 8, 7, 0x00}},
  };
  for (const Case& c : cases) {
    std::vector<uint8_t> out;
    // An empty vector is passed as null, meaning no levels or no colours for that row; the row is
    // then coded as fully opaque.
    EncodeImageRow(out, c.idx.data(), c.lv.empty() ? nullptr : c.lv.data(), c.src.empty() ? nullptr : c.src.data(),
                   int(c.idx.size()));
    EXPECT_EQ(out, c.code) << c.what;
  }
  // Runs and literals hold at most 63 pixels.
  std::vector<uint8_t> longRun(70, 2), out;
  // 70 pixels split into 63 and 7: 0xBF is 0x80 + 63 and 0x87 is 0x80 + 7.
  EncodeImageRow(out, longRun.data(), nullptr, nullptr, 70);
  EXPECT_EQ(out, (std::vector<uint8_t>{0xBF, 2, 0x87, 2, 0x00}));
}

uint32_t Gradient(int x, int y) { return uint32_t((x * 37 % 256) << 16 | (y * 53 % 256) << 8 | ((x ^ y) * 29 % 256)); }
uint32_t Flat(int x, int) { return x < 9 ? 0x203040u : 0xF0E0D0u; }
// Row 1 is fully transparent. The other rows mix all kinds: (0, 0) gives 0, (0, 2) gives 14 or
// level 1, and (6, 2) gives 254 or level 31, which counts as opaque.
int HalfAlpha(int x, int y) { return y == 1 ? 0 : (x * 40 + y * 7) % 256; }

// Converted images survive being stored, packed or not, and read back.
TEST(ImageConvert, StoredFormRoundTrips) {
  struct Case {
    const char* what;
    int w, h;
    uint32_t (*colour)(int, int);
    int (*alpha)(int, int);
  };
  // The widths 7, 13, 17 and 33 are odd, Flat gives stretches of 9 and 24 equal pixels at width
  // 33, and 17 by 15 pixels cannot hold more than 255 colours.
  const Case cases[] = {
      {"1x1", 1, 1, Flat, nullptr},
      {"odd width plain", 7, 3, Gradient, nullptr},
      {"repeats coded", 33, 4, Flat, nullptr},
      {"alpha with empty row", 13, 5, Gradient, HalfAlpha},
      {"255 colours", 17, 15, Gradient, nullptr},
  };
  for (const Case& c : cases)
    for (bool pack : {false, true}) {
      ImageHandle src = Picture(c.w, c.h, c.colour, c.alpha), out;
      CPalettizedImage& img = Convert(out, src, pack ? kImgOptPack : 0);
      // A null buffer asks only for the size. The real save must then return the same number, and
      // a buffer one byte short must give -1. The refused call must also leave the buffer as it
      // was, since it is loaded next.
      int64_t size = img.SaveToMemory(nullptr, 0);
      ASSERT_GT(size, 0) << c.what;
      std::vector<uint8_t> stored(static_cast<size_t>(size));
      ASSERT_EQ(img.SaveToMemory(stored.data(), stored.size()), size);
      EXPECT_EQ(img.SaveToMemory(stored.data(), stored.size() - 1), -1);
      EXPECT_EQ(stored[kImgOffPacked], pack ? 1 : 0);
      CPalettizedImage back;
      ASSERT_TRUE(back.SetData(stored.data(), stored.size())) << c.what;
      ASSERT_EQ(back.GetDataSize(), img.GetDataSize()) << c.what;
      std::vector<uint8_t> a(img.GetData(), img.GetData() + img.GetDataSize());
      std::vector<uint8_t> b(back.GetData(), back.GetData() + back.GetDataSize());
      EXPECT_EQ(Decode(a).size(), Decode(b).size());
      // The stored form and the original may differ in the packed flag, so it is cleared in both
      // copies; every other byte must match.
      a[kImgOffPacked] = b[kImgOffPacked] = 0;
      EXPECT_EQ(a, b) << c.what << (pack ? " packed" : "");
      ImageRect r = back.GetBounds();
      ImageHeader h;
      ReadImageHeader(stored.data(), stored.size(), h);
      EXPECT_EQ(h.rBounds.right, r.right);
      EXPECT_EQ(h.rBounds.bottom, r.bottom);
    }
}

TEST(ImageConvert, AlphaBecomesLevelsAndOnlyRgbSourcesConvert) {
  ImageHandle src = Picture(13, 5, Gradient, HalfAlpha), out;
  CPalettizedImage& img = Convert(out, src);
  ASSERT_TRUE(img.IsCoded());
  EXPECT_EQ(*img.GetRowCode(1), 0x00);  // the transparent row is a single end code
  std::vector<uint8_t> d(img.GetData(), img.GetData() + img.GetDataSize());
  auto px = Decode(d);
  for (int y = 0; y < 5; ++y)
    for (int x = 0; x < 13; ++x) {
      int a = HalfAlpha(x, y);
      const RefPx& p = px[size_t(y) * 13 + x];
      // Alpha is divided by 8: 0 to 7 gives level 0 and no pixel, 248 to 255 gives 31 and an
      // opaque pixel, and the values between stay translucent at levels 1 to 30.
      if (a < 8) {
        EXPECT_EQ(p.eKind, kNone);
      } else if (a / 8 == 31) {
        EXPECT_EQ(p.eKind, kOpaque);
      } else {
        EXPECT_EQ(p.iLevel, a / 8) << x << "," << y;
      }
    }
  // A 16-bit source must be refused, and the refusal must leave the target without data.
  ImageHandle g16 = CreateGenericImage(4, 4, 16), out2 = CreatePalettizedImage();
  EXPECT_FALSE(g16->BltTo(*out2.GetImage(), 0, 0));
  EXPECT_FALSE(static_cast<CPalettizedImage*>(out2.GetImage())->HasData());
}

}  // namespace

#include "image/TargaImport.h"
#include "support/Fixtures.h"

namespace {

// Writes the 18-byte Targa header and then the body. Byte 2 is the image type, bytes 12 to 15 are
// width and height with the low byte first, byte 16 is the depth and byte 17 the descriptor. No
// colour map is declared.
std::vector<uint8_t> Tga(int w, int h, int bits, int type, uint8_t desc, const std::vector<uint8_t>& body) {
  std::vector<uint8_t> f{0,
                         0,
                         uint8_t(type),
                         0,
                         0,
                         0,
                         0,
                         0,
                         0,
                         0,
                         0,
                         0,
                         uint8_t(w),
                         uint8_t(w >> 8),
                         uint8_t(h),
                         uint8_t(h >> 8),
                         uint8_t(bits),
                         desc};
  for (uint8_t b : body) f.push_back(b);
  return f;
}

TEST(TargaImport, PlainRunLengthAndDamaged) {
  // 2 by 2, bottom-up, 32 bits: bottom row blue, green; top row red, white.
  auto plain = Tga(2, 2, 32, 2, 8, {255, 0, 0, 255, 0, 255, 0, 128, 0, 0, 255, 0, 255, 255, 255, 255});
  ImageHandle a = ImportTarga(plain.data(), plain.size());
  ASSERT_TRUE(a);
  auto* g = static_cast<CGenericImage*>(a.GetImage());
  // GetPixel returns red in the low byte, the reverse of the 0xRRGGBB order that Picture takes.
  EXPECT_EQ(g->Dib().GetPixel(0, 0), 0x0000FFu);  // red at the top left
  EXPECT_EQ(g->Dib().GetPixel(0, 1), 0xFF0000u);
  // The file starts with the bottom row, so its third pixel, with alpha 0, is the top left, and
  // its second, with alpha 128, lands at index 3.
  EXPECT_EQ(g->GetAlphaPlane()[0], 0);
  EXPECT_EQ(g->GetAlphaPlane()[3], 128);
  // Top-down, run-length coded 24 bits: a run of 3 then one literal.
  auto rle = Tga(2, 2, 24, 10, 0x20, {0x82, 1, 2, 3, 0x00, 7, 8, 9});
  // 0x82 repeats one colour 3 times, the low seven bits plus one. The run fills row 0 and goes on
  // into row 1, so a run may cross a row end; the literal 7, 8, 9 takes the last pixel.
  ImageHandle b = ImportTarga(rle.data(), rle.size());
  ASSERT_TRUE(b);
  auto* gb = static_cast<CGenericImage*>(b.GetImage());
  EXPECT_FALSE(gb->HasAlpha());
  EXPECT_EQ(gb->Dib().GetPixel(1, 0), 0x010203u);
  EXPECT_EQ(gb->Dib().GetPixel(1, 1), 0x070809u);
  // The short file has 11 bytes where 2 * 2 * 3 = 12 are needed. The huge one claims 900 million
  // pixels, but its one packet covers 128. The last is shorter than the header.
  const std::vector<uint8_t> bad[] = {
      Tga(2, 2, 16, 2, 0, std::vector<uint8_t>(8)),   // 16 bits
      Tga(2, 2, 24, 2, 0, std::vector<uint8_t>(11)),  // short
      Tga(2, 2, 24, 10, 0, {0x82, 1, 2}),             // run cut
      Tga(30000, 30000, 24, 10, 0, {0xFF, 1, 2, 3}),  // claims far more than it holds
      {1, 2, 3},
  };
  for (const auto& f : bad) EXPECT_FALSE(ImportTarga(f.data(), f.size()));
}

// Pictures written by ImageMagick 6 with -orient TopRight or BottomRight
// (descriptors 0x30, 0x38 and 0x18), beside the pixels its -auto-orient
// decode gives as rows of red, green, blue, alpha from the top.
TEST(TargaImport, OriginsOfAnotherToolsPictures) {
  // In the descriptor, 0x10 means columns run from the right and 0x20 means rows run from the top.
  // The three names cover both row orders with mirrored columns.
  for (const char* name : {"topright24", "topright32", "bottomright32"}) {
    SCOPED_TRACE(name);
    std::vector<uint8_t> file = ReadFixture(std::string("image/data/") + name + ".tga");
    std::vector<uint8_t> want = ReadFixture(std::string("image/data/") + name + ".rgba");
    ASSERT_FALSE(file.empty());
    // Five by three pixels of four bytes; the indexing below relies on this size.
    ASSERT_EQ(want.size(), 5u * 3u * 4u);
    ImageHandle h = ImportTarga(file.data(), file.size());
    ASSERT_TRUE(h);
    auto* g = static_cast<CGenericImage*>(h.GetImage());
    const bool withAlpha = file[16] == 32;
    EXPECT_EQ(g->HasAlpha(), withAlpha);
    for (int y = 0; y < 3; ++y)
      for (int x = 0; x < 5; ++x) {
        const uint8_t* d = g->Dib().Row(y) + 3 * x;
        const uint8_t* w = &want[size_t(y * 5 + x) * 4];
        // The image stores blue first and the fixture red first, so the indices are crossed before
        // comparing.
        EXPECT_EQ((int(d[2]) << 16) | (int(d[1]) << 8) | d[0], (int(w[0]) << 16) | (int(w[1]) << 8) | w[2])
            << x << "," << y;
        if (withAlpha) {
          EXPECT_EQ(g->GetAlphaPlane()[y * 5 + x], w[3]) << x << "," << y;
        }
      }
  }
}

}  // namespace
