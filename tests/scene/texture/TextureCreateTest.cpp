/*
 * Covers how a CTexture is made from caller-supplied pixels and what can then be done with it in
 * memory. Creation flags choose resizing, conversion to standard ARGB and mip building, and an
 * analysis of the alpha channel sets flags that blending, texel lookup and draw order depend on
 * later. The pixel routines underneath, BuildMipLevel and ConvertPixels, are also called directly
 * with values small enough to work out by hand. Expected values are exact, so a change in rounding
 * or bit expansion shows up here.
 */
#include <gtest/gtest.h>

#include "scene/texture/BitmapDatabase.h"
#include "TextureTestUtil.h"

using namespace textest;

TEST(CreateFromPixels, SizesAndMipCountFollowTheRequest) {
  struct Case {
    uint32_t flags;
    uint32_t width, height, mips;
  };
  // From 100x60, 0x2 rounds each side up to a power of two, 128x64, and adding 0x1 makes it
  // square. Flag 0x10 adds mips: 128x128 gives 8 levels, while 128x64 gives 7, ending at 2x1. Flag
  // 0x100 leaves this size alone.
  const Case cases[] = {
      {0x0, 100, 60, 1},    {0x2, 128, 64, 1},    {0x3, 128, 128, 1},
      {0x13, 128, 128, 8},  {0x12, 128, 64, 7},   {0x100, 100, 60, 1},
  };
  std::vector<uint32_t> px = Gradient(100, 60);
  for (const Case& c : cases) {
    auto t = MakeArgb(px, 100, 60, c.flags);
    const TextureBitmap& b = *t->GetBitmap();
    EXPECT_EQ(b.uWidth, c.width) << std::hex << c.flags;
    EXPECT_EQ(b.uHeight, c.height) << std::hex << c.flags;
    EXPECT_EQ(b.uMipCount, c.mips) << std::hex << c.flags;
    EXPECT_EQ(b.GetMipWidth(b.uMipCount - 1), c.width >> (c.mips - 1));
    // The levels are packed in order, so the last offset plus the last level's size must be the
    // whole allocation.
    EXPECT_EQ(b.uTotalSize, b.vMipOffsets.back() + b.GetMipSize(b.uMipCount - 1));
    EXPECT_EQ(t->uVersion, 4102);
    EXPECT_EQ(t->uFlags & texflag::kBitmapMirror, b.uFlags & texflag::kBitmapMirror);
  }
  // Small images grow to 4 under any normalising request.
  auto tiny = MakeArgb(Gradient(2, 1), 2, 1, 0x100);
  EXPECT_EQ(tiny->GetBitmap()->uWidth, 4u);
  EXPECT_EQ(tiny->GetBitmap()->uHeight, 4u);
}

TEST(CreateFromPixels, AlphaAnalysisSetsTheResultFlags) {
  struct Case {
    std::vector<uint32_t> px;
    uint32_t alphaMask;
    uint32_t set, clear;
  };
  // Flag 0x20 marks a fully opaque image, 0x4 some pixel with alpha 0, 0x8 a partial alpha, and
  // 0x400 an image with nothing but alpha 0. The last case has the same bytes as the one before
  // but no alpha mask, so none of the transparency flags may appear.
  const Case cases[] = {
      {{0xff000000, 0xff112233, 0xff000000, 0xff000000}, kArgbAlpha, 0x20, 0x4 | 0x8 | 0x400},
      {{0x00000000, 0xff112233, 0xff000000, 0xff000000}, kArgbAlpha, 0x4, 0x8 | 0x400},
      {{0x80000000, 0xff112233, 0xff000000, 0xff000000}, kArgbAlpha, 0x8, 0x4 | 0x400},
      {{0, 0, 0, 0}, kArgbAlpha, 0x4 | 0x400, 0x8},
      {{0, 0, 0, 0}, 0, 0, 0x4 | 0x8 | 0x400},
  };
  for (const Case& c : cases) {
    std::vector<uint8_t> bytes(16);
    for (size_t i = 0; i < 4; ++i)
      for (int k = 0; k < 4; ++k) bytes[i * 4 + k] = uint8_t(c.px[i] >> (8 * k));
    CTexture t;
    ASSERT_TRUE(t.CreateFromPixels(bytes.data(), 4, 2, 2, kArgbRed, kArgbGreen, kArgbBlue, c.alphaMask, 0, "a", false));
    EXPECT_EQ(t.uFlags & c.set, c.set) << std::hex << c.set;
    EXPECT_EQ(t.uFlags & c.clear, 0u) << std::hex << c.clear;
    // Transparency switches blending on with blend kind 0x300.
    bool transparent = (t.uFlags & 0xc) != 0;
    EXPECT_EQ((t.uFlags & texflag::kBlendOn) != 0, transparent);
    EXPECT_EQ(t.GetBlendKind(), transparent ? 0x300u : 0u);
  }
  CTexture none;
  // Creating without pixels succeeds and keeps the format, but the texture counts as released and
  // is flagged 0x404, as a fully transparent image would be. A null name becomes a fixed
  // placeholder.
  ASSERT_TRUE(none.CreateFromPixels(nullptr, 4, 8, 8, kArgbRed, kArgbGreen, kArgbBlue, kArgbAlpha, 0x80, nullptr,
                                    false));
  EXPECT_STREQ(none.GetName(), "NoName");
  EXPECT_FALSE(none.GetBitmap()->HasPixels());
  EXPECT_NE(none.uFlags & texflag::kReleased, 0u);
  EXPECT_EQ(none.uFlags & 0x404, 0x404u);
}

TEST(CreateFromPixels, NormalisingConvertsToStandardArgb) {
  // BMP-style red-first bytes without alpha become opaque standard ARGB.
  std::vector<uint8_t> rgbx = {10, 20, 30, 0, 40, 50, 60, 0, 70, 80, 90, 0, 1, 2, 3, 0};
  CTexture t;
  ASSERT_TRUE(t.CreateFromPixels(rgbx.data(), 4, 2, 2, 0xff, 0xff00, 0xff0000, 0, 0x10, "bmp", false));
  const TextureBitmap& b = *t.GetBitmap();
  EXPECT_EQ(b.uAlphaMask, kArgbAlpha);
  EXPECT_EQ(b.uRedMask, kArgbRed);
  EXPECT_EQ(b.uWidth, 4u);
  // The source bytes 10, 20, 30 are red, green, blue, or 0x0a141e. The fourth byte is 0 but there
  // is no alpha mask, so it is ignored and alpha is filled with 0xff.
  EXPECT_EQ(Pixel(b, 0, 0, 0), 0xff0a141eu);
  EXPECT_EQ(t.uFlags & 0xc, 0u);

  // A 24-bit image converts to 4 bytes per pixel.
  std::vector<uint8_t> rgb(4 * 4 * 3, 0);
  rgb[0] = 0x33;
  rgb[1] = 0x22;
  rgb[2] = 0x11;
  CTexture c;
  ASSERT_TRUE(c.CreateFromPixels(rgb.data(), 3, 4, 4, 0xff0000, 0xff00, 0xff, 0, 0x2, "tga", false));
  EXPECT_EQ(c.GetBitmap()->uBytesPerPixel, 4u);
  // The bytes are stored blue first, 0x33 0x22 0x11, so red is 0x11 in the standard layout.
  EXPECT_EQ(Pixel(*c.GetBitmap(), 0, 0, 0), 0xff112233u);
}

TEST(CreateFromPixels, MipLevelsAreBoxAverages) {
  std::vector<uint32_t> px = {0xff000000, 0xff040404, 0xff080808, 0xff0c0c0c};
  auto t = MakeArgb(px, 2, 2, 0x10);
  // The request grows 2x2 to 4x4, so level 2 averages the four originals.
  EXPECT_EQ(Pixel(*t->GetBitmap(), 1, 1, 1), 0xff0c0c0cu);
  // Growing repeats each source texel as a 2x2 block, so level 1 gives the originals back and
  // level 2 is (0 + 4 + 8 + 12) / 4 = 6 in each colour channel.
  EXPECT_EQ(Pixel(*t->GetBitmap(), 2, 0, 0), 0xff060606u);
  // 16-bit 5-6-5 pixels average per channel through the masks.
  uint16_t p565[4] = {0xf800, 0xf800, 0x001f, 0x001f};
  CTexture s;
  ASSERT_TRUE(s.CreateFromPixels(p565, 2, 2, 2, 0xf800, 0x7e0, 0x1f, 0, 0x10 | 0x80, "s", false));
  ASSERT_TRUE(s.CreateFromPixels(p565, 2, 2, 2, 0xf800, 0x7e0, 0x1f, 0, 0, "s", false));
  std::vector<uint8_t> out(2);
  BuildMipLevel(reinterpret_cast<const uint8_t*>(p565), out.data(), 2, 2, 2, {0xf800, 0x7e0, 0x1f, 0});
  uint32_t v = ReadPixel(out.data(), 2);
  // Two of the four pixels are full red: (31 + 31 + 0 + 0) / 4 = 15.5, cut to 15. Averaging the
  // 16-bit words as a whole would let the channels carry into each other.
  EXPECT_EQ(v >> 11, 0x0fu);   // half of full red, at 5 bits
  EXPECT_EQ(v & 0x1f, 0x0fu);  // half of full blue
  // Rows of their own pitch (a locked surface): 4-4-4-4 alpha and colour
  // average, and the bytes past each row are left alone.
  const uint8_t rows[2][6] = {{0x0f, 0xf0, 0x00, 0x00, 0xee, 0xee}, {0x0f, 0xf0, 0x00, 0x00, 0xee, 0xee}};
  uint8_t half[4] = {0x55, 0x55, 0x55, 0x55};
  BuildMipLevel(rows[0], 6, half, 2, 2, 2, 2, {0xf00, 0xf0, 0xf, 0xf000});
  // Alpha and blue are each (15 + 0 + 15 + 0) / 4 = 7.5, cut to 7.
  EXPECT_EQ(ReadPixel(half, 2), 0x7007u);  // alpha and blue halved, red and green nil
  EXPECT_EQ(half[2], 0x55);
}

TEST(ConvertPixels, LayoutsBetweenTwoAndFourBytes) {
  const PixelMasks argb{kArgbRed, kArgbGreen, kArgbBlue, kArgbAlpha};
  struct Case {
    uint32_t dbpp;
    PixelMasks dm;
    uint32_t in, out;
  };
  // Narrowing drops low bits. For 5-6-5, 0xff8040 becomes 31, 32 and 8, which pack to 0xf800 +
  // 0x400 + 0x08 = 0xfc08. The last case has no alpha mask in the target, so that byte is written
  // as 0.
  const Case cases[] = {
      {2, {0xf800, 0x7e0, 0x1f, 0}, 0xffff8040, 0xfc08},
      {2, {0x7c00, 0x3e0, 0x1f, 0}, 0xffff8040, 0x7e08},
      {2, {0xf00, 0xf0, 0xf, 0xf000}, 0x80ff8040, 0x8f84},
      {4, {0xff, 0xff00, 0xff0000, 0xff000000}, 0x80ff8040, 0x804080ff},
      {4, {0xff, 0xff00, 0xff0000, 0}, 0x80ff8040, 0x004080ff},
  };
  for (const Case& c : cases) {
    uint8_t src[4], dst[4] = {};
    WritePixel(src, 4, c.in);
    ConvertPixels(src, dst, 1, 1, 4, 4, 4, argb, c.dbpp, c.dm);
    EXPECT_EQ(ReadPixel(dst, c.dbpp), c.out) << std::hex << c.out;
  }
  uint8_t s565[2] = {0x1f, 0xf8}, d[4];  // 0xf81f: full red and blue
  ConvertPixels(s565, d, 1, 1, 2, 4, 2, {0xf800, 0x7e0, 0x1f, 0}, 4, argb);
  // Widening shifts up without repeating high bits, so 31 becomes 0xf8 and not 0xff. Alpha that
  // the source lacks is filled as opaque.
  EXPECT_EQ(ReadPixel(d, 4), 0xfff800f8u);
}

TEST(TextureTexel, WrapsAndFallsBack) {
  std::vector<uint32_t> px = {0xff000001, 0xff000002, 0xff000003, 0xff000004};
  auto t = MakeArgb(px, 4, 1, 0);
  EXPECT_EQ(t->GetTexel(0.0f, 0.0f, 0), 0xff000001u);
  // Coordinates wrap by their fraction: -0.25 becomes 0.75, times 4 is texel 3; below, 1.5 becomes
  // 0.5, which is texel 2.
  EXPECT_EQ(t->GetTexel(-0.25f, 0.0f, 0), 0xff000004u);
  EXPECT_EQ(t->GetTexel(1.5f, 3.0f, 0), 0xff000003u);
  // The coordinate is far outside the integer range, so it has to be wrapped before it is
  // converted to an index. Level 7 does not exist either, and the single level answers.
  EXPECT_EQ(t->GetTexel(1e30f, 0.0f, 7), 0xff000001u);
  // Alpha reads opaque when the texture has no transparency.
  auto half = MakeArgb({0x80ffffff, 0xffffffff}, 2, 1, 0);
  EXPECT_EQ(half->GetTexel(0.0f, 0.0f, 0), 0x80ffffffu);
  // Clearing the two transparency flags leaves the stored 0x80 in place, so the next lookup shows
  // that the flags, not the pixel, decide the alpha returned.
  half->GetBitmap()->uFlags &= ~0xcu;
  EXPECT_EQ(half->GetTexel(0.0f, 0.0f, 0), 0xffffffffu);

  CTexture empty;
  // With no bitmap the answer is opaque white, whereas a bitmap of zero size gives 0.
  EXPECT_EQ(empty.GetTexel(0.5f, 0.5f, 0), 0xffffffffu);
  CTexture zero;
  ASSERT_TRUE(zero.CreateFromPixels(nullptr, 4, 0, 0, kArgbRed, kArgbGreen, kArgbBlue, kArgbAlpha, 0, "z", false));
  EXPECT_EQ(zero.GetTexel(0.5f, 0.5f, 0), 0u);
}

TEST(TextureBlend, SetBlendModeAndDrawOrderKey) {
  auto opaque = MakeArgb(Gradient(4, 4), 4, 4, 0);
  opaque->uMaterial = 0xfff;
  opaque->SetBlendMode(0x400, 0x1ab, 0x1234, false);
  // The low byte is replaced by 0xab, bit 0x800 survives from 0xfff, and the blend kind bits 0x700
  // end up clear. Bit 0x100 of the argument must not leak into the kind.
  EXPECT_EQ(opaque->uMaterial, 0x8abu);
  // Only the low byte of the reference value 0x1234 is kept.
  EXPECT_EQ(opaque->uAlphaRef, 0x34u);
  EXPECT_EQ(opaque->GetBlendKind(), 0u);  // no transparency: the kind is not taken
  EXPECT_EQ(TextureDrawOrderKey(opaque.get()), 1);
  opaque->SetBlendMode(0x200, 0, 10, true);
  EXPECT_EQ(TextureDrawOrderKey(opaque.get()), 14);

  auto clear = MakeArgb(Gradient(4, 4, -1), 4, 4, 0);
  struct Case {
    uint32_t kind;
    int key;
  };
  for (Case c : {Case{0x400, 2}, Case{0x100, 3}, Case{0x200, 9}, Case{0x300, 1000}, Case{0, 6}}) {
    clear->SetBlendMode(c.kind, 0, 5, true);
    EXPECT_EQ(TextureDrawOrderKey(clear.get()), c.key) << std::hex << c.kind;
  }
  clear->SetBlendMode(0x300, 0, 5, true);
  clear->uFlags |= 0x100000;
  // With flag 0x100000 set, kind 0x300 no longer sorts at 1000 but takes the same key as kind
  // 0x200.
  EXPECT_EQ(TextureDrawOrderKey(clear.get()), 9);
  EXPECT_EQ(TextureDrawOrderKey(nullptr), 0);
  // At this point the keys are 14 for opaque, 9 for clear and 0 for null, which gives both signs
  // below.
  EXPECT_GT(CompareTextureDrawOrder(opaque.get(), clear.get()), 0);
  EXPECT_LT(CompareTextureDrawOrder(nullptr, clear.get()), 0);
}

TEST(TextureEdit, SetPixelsAndConvertFormat) {
  auto t = MakeArgb(Gradient(4, 4), 4, 4, 0x10);
  std::vector<uint32_t> white(16, 0xffffffff);
  // The caller supplies just the 16 pixels of the top level; the check on level 2 proves that the
  // smaller levels are rebuilt from them.
  ASSERT_TRUE(t->SetPixels(white.data()));
  EXPECT_EQ(Pixel(*t->GetBitmap(), 2, 0, 0), 0xffffffffu);

  ASSERT_TRUE(t->ConvertFormat(2, 0xf800, 0x7e0, 0x1f, 0));
  const TextureBitmap& b = *t->GetBitmap();
  EXPECT_EQ(b.uBytesPerPixel, 2u);
  EXPECT_EQ(b.uMipCount, 3u);
  EXPECT_EQ(Pixel(b, 0, 1, 1), 0xffffu);
  EXPECT_EQ(Pixel(b, 2, 0, 0), 0xffffu);
  ASSERT_TRUE(t->ConvertFormat(4, kArgbRed, kArgbGreen, kArgbBlue, kArgbAlpha));
  // The trip through 5-6-5 is lossy: white returns with 0xf8 in red and blue but 0xfc in green,
  // which had one bit more.
  EXPECT_EQ(Pixel(*t->GetBitmap(), 0, 0, 0), 0xfff8fcf8u);
}
