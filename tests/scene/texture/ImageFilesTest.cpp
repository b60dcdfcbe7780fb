#include <gtest/gtest.h>

#include "core/ByteStream.h"
#include "platform/PlatformFile.h"
#include "scene/texture/ImageFiles.h"
#include "support/Fixtures.h"
#include "support/TempDir.h"
#include "TextureTestUtil.h"

using namespace textest;

namespace {
std::vector<uint8_t> Targa(uint8_t colourMapType, uint8_t type, uint8_t bits, uint16_t w, uint16_t h,
                           const std::vector<uint8_t>& pixels, uint8_t idLength = 0) {
  CByteWriter t;
  t.U8(idLength);
  t.U8(colourMapType);
  t.U8(type);
  t.Zeros(9);
  t.U16(w);
  t.U16(h);
  t.U8(bits);
  t.U8(0);
  t.Zeros(idLength);
  t.Bytes(pixels.data(), pixels.size());
  return t.Buffer();
}

// 24-bit BMP with rows bottom-up (or top-down for a negative height).
std::vector<uint8_t> Bmp(int32_t w, int32_t h, uint16_t bits, const std::vector<uint8_t>& bgrRows) {
  CByteWriter b;
  b.U8('B');
  b.U8('M');
  b.U32(uint32_t(54 + bgrRows.size()));
  b.U32(0);
  b.U32(54);
  b.U32(40);
  b.I32(w);
  b.I32(h);
  b.U16(1);
  b.U16(bits);
  b.U32(0);
  b.U32(uint32_t(bgrRows.size()));
  b.Zeros(16);
  b.Bytes(bgrRows.data(), bgrRows.size());
  return b.Buffer();
}
}  // namespace

TEST(TargaInput, TrueColourImagesBecomeTextures) {
  // 2x1 at 32 bits: B, G, R, A bytes.
  std::vector<uint8_t> px = {0x30, 0x20, 0x10, 0x80, 0x03, 0x02, 0x01, 0xff};
  std::vector<uint8_t> file = Targa(0, 2, 32, 2, 1, px, 3);
  CTexture t;
  ASSERT_TRUE(t.LoadTargaFromMemory(file.data(), file.size(), "data\\textures\\glow.tga", 0));
  EXPECT_STREQ(t.GetName(), "glow.tga");
  EXPECT_EQ(t.uFlags & 0x8800, 0x8800u);
  EXPECT_EQ(Pixel(*t.GetBitmap(), 0, 0, 0), 0x80102030u);

  std::vector<uint8_t> px24 = {0x30, 0x20, 0x10, 0x03, 0x02, 0x01};
  std::vector<uint8_t> f24 = Targa(0, 2, 24, 1, 2, px24);
  CTexture u;
  ASSERT_TRUE(u.LoadTargaFromMemory(f24.data(), f24.size(), "a/b.tga", 0x13));
  EXPECT_EQ(u.GetBitmap()->uBytesPerPixel, 4u);
  EXPECT_EQ(u.GetBitmap()->uWidth, 4u);
  EXPECT_EQ(Pixel(*u.GetBitmap(), 0, 0, 3), 0xff010203u);
}

// ImageMagick's pictures with -orient TopRight or BottomRight: each row is
// stored from its right end and is read back mirrored; the rows stay in file
// order. The expected pixels are its own -auto-orient decode, rows from the
// top (tests/image/data).
TEST(TargaInput, RowsStoredFromTheRightAreMirrored) {
  for (const char* name : {"topright24", "topright32", "bottomright32"}) {
    SCOPED_TRACE(name);
    std::vector<uint8_t> file = ReadFixture(std::string("image/data/") + name + ".tga");
    std::vector<uint8_t> want = ReadFixture(std::string("image/data/") + name + ".rgba");
    ASSERT_EQ(want.size(), 5u * 3u * 4u);
    CTexture t;
    ASSERT_TRUE(t.LoadTargaFromMemory(file.data(), file.size(), name, 0));
    const bool withAlpha = file[16] == 32, bottomUp = (file[17] & 0x20) == 0;
    for (uint32_t y = 0; y < 3; ++y)
      for (uint32_t x = 0; x < 5; ++x) {
        const uint8_t* w = &want[((bottomUp ? 2 - y : y) * 5 + x) * 4];
        const uint32_t argb = (uint32_t(withAlpha ? w[3] : 0) << 24) | (w[0] << 16) | (w[1] << 8) | w[2];
        EXPECT_EQ(Pixel(*t.GetBitmap(), 0, x, y), argb) << x << "," << y;
      }
  }
}

TEST(TargaInput, DamagedAndUnsupportedFilesAreRefused) {
  std::vector<uint8_t> px(2 * 2 * 4, 0x11);
  std::vector<uint8_t> good = Targa(0, 2, 32, 2, 2, px);
  struct Case {
    const char* what;
    std::vector<uint8_t> file;
  };
  const Case cases[] = {
      {"colour map", Targa(1, 2, 32, 2, 2, px)},
      {"16 bits", Targa(0, 2, 16, 2, 2, px)},
      {"run-length", Targa(0, 10, 32, 2, 2, px)},
      {"palette type", Targa(0, 1, 8, 2, 2, px)},
      {"pixels cut short", std::vector<uint8_t>(good.begin(), good.end() - 1)},
      {"header cut short", std::vector<uint8_t>(good.begin(), good.begin() + 17)},
      {"identification past end", Targa(0, 2, 32, 2, 2, {}, 200)},
      {"too large", Targa(0, 2, 32, 60000, 60000, px)},
      {"zero height", Targa(0, 2, 32, 2, 0, px)},
  };
  for (const Case& c : cases) {
    CTexture t;
    testing::internal::CaptureStderr();
    EXPECT_FALSE(t.LoadTargaFromMemory(c.file.data(), c.file.size(), "data\\pics\\x.tga", 0)) << c.what;
    // Whatever the reason, the line names the file.
    EXPECT_NE(testing::internal::GetCapturedStderr().find("'data\\pics\\x.tga'"), std::string::npos) << c.what;
    EXPECT_EQ(t.GetBitmap(), nullptr) << c.what;
  }
}

TEST(BmpInput, RowsAreReadBottomUpIntoRgb) {
  // 2x2, rows padded to 8 bytes; the first stored row is the bottom one.
  std::vector<uint8_t> rows = {1, 2, 3, 4, 5, 6, 0, 0, 7, 8, 9, 10, 11, 12, 0, 0};
  std::vector<uint8_t> file = Bmp(2, 2, 24, rows);
  CTexture t;
  ASSERT_TRUE(t.LoadBmpFromMemory(file.data(), file.size(), "pic.bmp", 0));
  const TextureBitmap& b = *t.GetBitmap();
  EXPECT_EQ(b.uRedMask, 0xffu);
  EXPECT_EQ(b.uAlphaMask, 0u);
  EXPECT_EQ(Pixel(b, 0, 0, 0), 0x00070809u);  // top-left: red 9, green 8, blue 7
  EXPECT_EQ(Pixel(b, 0, 1, 1), 0x00040506u);
  EXPECT_NE(t.uFlags & texflag::kFromBmp, 0u);

  CTexture top;
  std::vector<uint8_t> down = Bmp(2, -2, 24, rows);
  ASSERT_TRUE(top.LoadBmpFromMemory(down.data(), down.size(), "pic.bmp", 0));
  EXPECT_EQ(Pixel(*top.GetBitmap(), 0, 0, 0), 0x00010203u);
}

// BMPs with the 12-byte core header, as ppmtobmp -os2 writes them (and,
// byte for byte the same at 24 bits, ImageMagick's BMP2:), beside the pixels
// ImageMagick decodes from them: rows of red, green, blue, alpha from the top.
TEST(BmpInput, CoreHeaderPicturesOfAnotherTool) {
  std::vector<uint8_t> file = ReadFixture("scene/texture/data/core24.bmp");
  std::vector<uint8_t> want = ReadFixture("scene/texture/data/core24.rgba");
  ASSERT_EQ(file.size(), 74u);
  ASSERT_EQ(want.size(), 5u * 3u * 4u);
  CTexture t;
  ASSERT_TRUE(t.LoadBmpFromMemory(file.data(), file.size(), "core24.bmp", 0));
  ASSERT_EQ(t.GetBitmap()->uWidth, 5u);
  ASSERT_EQ(t.GetBitmap()->uHeight, 3u);
  for (uint32_t y = 0; y < 3; ++y)
    for (uint32_t x = 0; x < 5; ++x) {
      const uint8_t* w = &want[(y * 5 + x) * 4];
      EXPECT_EQ(Pixel(*t.GetBitmap(), 0, x, y), uint32_t(w[0]) | (w[1] << 8) | (w[2] << 16)) << x << "," << y;
    }
  // At 4 bits with a palette it is refused for its depth, and the line says so.
  std::vector<uint8_t> four = ReadFixture("scene/texture/data/core4.bmp");
  ASSERT_FALSE(four.empty());
  CTexture u;
  testing::internal::CaptureStderr();
  EXPECT_FALSE(u.LoadBmpFromMemory(four.data(), four.size(), "core4.bmp", 0));
  EXPECT_NE(testing::internal::GetCapturedStderr().find("Bitmap Must be 24 bit color! - 'core4.bmp'"),
            std::string::npos);
}

TEST(BmpInput, DamagedAndUnsupportedFilesAreRefused) {
  std::vector<uint8_t> rows(16, 0);
  std::vector<uint8_t> good = Bmp(2, 2, 24, rows);
  auto patch32 = [&](size_t at, uint32_t v) {
    std::vector<uint8_t> r = good;
    if (at + 4 <= r.size())
      for (size_t i = 0; i < 4; ++i) r[at + i] = uint8_t(v >> (8 * i));
    return r;
  };
  struct Case {
    const char* what;
    std::vector<uint8_t> file;
  };
  const Case cases[] = {
      {"8 bits", Bmp(2, 2, 8, rows)},
      {"32 bits", Bmp(2, 2, 32, rows)},
      {"compressed", patch32(30, 1)},
      {"no magic", patch32(0, 0)},
      {"pixels cut short", std::vector<uint8_t>(good.begin(), good.end() - 3)},
      {"pixel offset past end", patch32(10, 0x7fffffff)},
      {"zero width", patch32(18, 0)},
      {"huge height", patch32(22, 0x80000000)},
      {"header size", patch32(14, 0xffffffff)},
      {"header of 16 bytes", patch32(14, 16)},
      {"empty", {}},
  };
  for (const Case& c : cases) {
    CTexture t;
    testing::internal::CaptureStderr();
    EXPECT_FALSE(t.LoadBmpFromMemory(c.file.data(), c.file.size(), "x.bmp", 0)) << c.what;
    EXPECT_NE(testing::internal::GetCapturedStderr().find("'x.bmp'"), std::string::npos) << c.what;
  }
}

TEST(TargaOutput, HeaderRowsAndFlip) {
  CTempDir dir;
  std::vector<uint32_t> px = {0xff000001, 0xff000002, 0xff000003, 0xff000004, 0xff000005, 0xff000006};
  auto t = MakeArgb(px, 2, 3, 0);
  for (bool flip : {false, true}) {
    std::string name = dir.File(flip ? "f.tga" : "n.tga");
    ASSERT_TRUE(t->SaveTarga(name, flip));
    std::vector<uint8_t> file;
    ASSERT_TRUE(plat::ReadWholeFile(name, file));
    ASSERT_EQ(file.size(), 18u + 24u);
    EXPECT_EQ(file[2], 2);
    EXPECT_EQ(file[12] | (file[13] << 8), 2);
    EXPECT_EQ(file[14] | (file[15] << 8), 3);
    EXPECT_EQ(file[16], 32);
    EXPECT_EQ(file[17], 0x28);  // top row first, eight alpha bits, rows from the left
    EXPECT_EQ(file[18], flip ? 5 : 1);
    // Read back it is the same picture.
    CTexture back;
    ASSERT_TRUE(back.LoadTargaFromMemory(file.data(), file.size(), name, 0));
    EXPECT_EQ(Pixel(*back.GetBitmap(), 0, 1, 2), flip ? 0xff000002u : 0xff000006u);
  }
  // 16-bit textures are written as standard 32-bit ARGB.
  ASSERT_TRUE(t->ConvertFormat(2, 0xf800, 0x7e0, 0x1f, 0));
  ASSERT_TRUE(t->SaveTarga(dir.File("c.tga"), false));
  EXPECT_EQ(plat::GetFileSize(dir.File("c.tga")), 18 + 24);
  EXPECT_FALSE(t->SaveTarga(dir.File("no/such/dir/x.tga"), false));

  // Targa and BMP textures reload from their file.
  CTexture fromFile;
  FileSource src(dir.File("n.tga"), -1);
  ASSERT_TRUE(fromFile.LoadTarga(src, 0));
  fromFile.ReleasePixels();
  ASSERT_TRUE(fromFile.Load(nullptr, true));
  EXPECT_EQ(fromFile.GetBitmap()->uHeight, 3u);
}
