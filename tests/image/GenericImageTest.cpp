/*
 * Checks generic images of 15, 16, 24 and 32 bits: which pairs of depths can be blitted, what
 * happens to each pixel, resampling, hit testing, BMP output, flips and shared handles. The tests
 * write known bytes straight into the pixel memory, run one operation and read bytes back, so they
 * depend on the stored order of blue, green, red. Within a test the images keep their key, alpha
 * and options from one step to the next, so the order of steps matters.
 */
#include <gtest/gtest.h>

#include <string>

#include "support/TempDir.h"
#include "ImageTestUtil.h"
#include "image/GenericImage.h"
#include "image/ImageMessage.h"
#include "image/PalettizedImage.h"
#include "platform/PlatformFile.h"

namespace {

// The cast is unchecked, so the handle must hold a generic image. The pointer is borrowed and
// valid only while the image lives.
CGenericImage* G(ImageHandle& h) { return static_cast<CGenericImage*>(h.GetImage()); }

// Works for 24-bit images only, as it steps three bytes per pixel.
void Fill24(CGenericImage* g, uint8_t b, uint8_t gr, uint8_t r) {
  for (int y = 0; y < g->GetHeight(); ++y)
    for (int x = 0; x < g->GetWidth(); ++x) {
      uint8_t* p = g->Dib().Row(y) + 3 * x;
      p[0] = b, p[1] = gr, p[2] = r;
    }
}

// Collects messages as caption, bar and text. The hook captures this object, so the destructor has
// to remove it before the list goes away.
struct MessageCatcher {
  std::vector<std::string> seen;
  MessageCatcher() {
    SetImageMessageHook([this](const std::string& c, const std::string& t) { seen.push_back(c + "|" + t); });
  }
  ~MessageCatcher() { SetImageMessageHook({}); }
};

TEST(GenericBlit, UnsupportedAndEmptyCells) {
  MessageCatcher m;
  ImageHandle src8 = CreateGenericImage(4, 4, 8), src32 = CreateGenericImage(4, 4, 32),
              dst16 = CreateGenericImage(4, 4, 16);
  ImageRect r{0, 0, 3, 3};
  EXPECT_FALSE(src8->BltTo(*dst16.GetImage(), r, r));
  ASSERT_EQ(m.seen.size(), 1u);
  EXPECT_EQ(m.seen[0], "Unsupported blt|Source Dib = 8 Bpp, Dest Dib = 16 Bpp.");
  G(src32)->Dib().Pixels()[0] = 0xFF;
  // This pair of depths reports success and gives no message, yet draws nothing: the target stays
  // 0 although the source has a set byte. A true result therefore does not prove that pixels
  // changed.
  EXPECT_TRUE(src32->BltTo(*dst16.GetImage(), r, r));
  EXPECT_EQ(m.seen.size(), 1u);
  EXPECT_EQ(G(dst16)->Dib().Pixels()[0], 0);
  // Wholly outside either image: nothing, false.
  EXPECT_FALSE(src32->BltTo(*dst16.GetImage(), r, ImageRect{4, 0, 7, 3}));
  EXPECT_FALSE(src32->BltTo(*dst16.GetImage(), ImageRect{-4, 0, -1, 3}, r));
}

TEST(GenericBlit, PixelRulesPerCell) {
  ImageRect r{0, 0, 1, 0};
  // 24 to 5-6-5 and 5-5-5, plain.
  ImageHandle s24 = CreateGenericImage(2, 1, 24), d16 = CreateGenericImage(2, 1, 16),
              d15 = CreateGenericImage(2, 1, 15);
  // Blue 0x18, green 0x84 and red 0xF8 become 0xFC23 in 5-6-5 and 0x7E03 in 5-5-5, where green
  // loses one more bit.
  Fill24(G(s24), 0x18, 0x84, 0xF8);
  ASSERT_TRUE(s24->BltTo(*d16.GetImage(), r, r));
  ASSERT_TRUE(s24->BltTo(*d15.GetImage(), r, r));
  EXPECT_EQ(ReadU16(G(d16)->Dib().Pixels()), (0xF8 >> 3) << 11 | (0x84 >> 2) << 5 | 0x18 >> 3);
  EXPECT_EQ(ReadU16(G(d15)->Dib().Pixels()), (0xF8 >> 3) << 10 | (0x84 >> 3) << 5 | 0x18 >> 3);
  // 5-6-5 to 24.
  ImageHandle d24 = CreateGenericImage(2, 1, 24);
  ASSERT_TRUE(d16->BltTo(*d24.GetImage(), r, r));
  // Going back shifts each channel up and fills the low bits with 0. From 0xFC23 this gives 0x18,
  // 0x84 and 0xF8 again, as these values had no low bits to lose.
  uint16_t v = ReadU16(G(d16)->Dib().Pixels());
  const uint8_t* p = G(d24)->Dib().Pixels();
  EXPECT_EQ(p[0], uint8_t(v << 3));
  EXPECT_EQ(p[1], (v >> 3) & 0xFC);
  EXPECT_EQ(p[2], (v >> 8) & 0xF8);
  // 24 to 32 keeps the fourth byte.
  ImageHandle d32 = CreateGenericImage(2, 1, 32);
  G(d32)->Dib().Pixels()[3] = 0x77;
  ASSERT_TRUE(s24->BltTo(*d32.GetImage(), r, r));
  EXPECT_EQ(G(d32)->Dib().Pixels()[2], 0xF8);
  EXPECT_EQ(G(d32)->Dib().Pixels()[3], 0x77);
}

TEST(GenericBlit, KeyAlphaAndMask) {
  ImageRect r{0, 0, 1, 0};
  ImageHandle s = CreateGenericImage(2, 1, 24), d = CreateGenericImage(2, 1, 24);
  uint8_t* sp = G(s)->Dib().Pixels();
  sp[0] = 1, sp[1] = 2, sp[2] = 3;  // equals the key below
  sp[3] = 200, sp[4] = 100, sp[5] = 50;
  Fill24(G(d), 9, 9, 9);
  // The key has red in the high byte, so 0x030201 matches the stored bytes 1, 2, 3. SetPixel and
  // GetPixel use the opposite order, with red in the low byte.
  s->SetColorKey(0x030201);
  ASSERT_TRUE(s->BltTo(*d.GetImage(), r, r));
  const uint8_t* dp = G(d)->Dib().Pixels();
  EXPECT_EQ(dp[0], 9);  // keyed pixel untouched
  EXPECT_EQ(dp[3], 200);
  // Alpha blend 24 to 24: s * a / 256 + d - d * a / 256.
  Fill24(G(d), 100, 100, 100);
  uint8_t* a = G(s)->CreateAlphaPlane();
  a[0] = 0, a[1] = 128;
  ASSERT_TRUE(s->BltTo(*d.GetImage(), r, r));
  EXPECT_EQ(dp[0], 100);
  // With alpha 128 this is 100 + 100 - 50 = 150. The first pixel has alpha 0 and keeps the
  // target's 100.
  EXPECT_EQ(dp[3], 200 * 128 / 256 + 100 - 100 * 128 / 256);
  // Mask mode writes the key where alpha is below 128.
  s->SetOptionFlags(kImgOptMaskMode);
  ASSERT_TRUE(s->BltTo(*d.GetImage(), r, r));
  EXPECT_EQ(dp[0], 1);
  EXPECT_EQ(dp[2], 3);
  EXPECT_EQ(dp[3], 200);
  // Alpha blend into 5-5-5: level = alpha / 8.
  ImageHandle d15 = CreateGenericImage(2, 1, 15);
  ASSERT_TRUE(s->BltTo(*d15.GetImage(), r, r));
  int level = 128 / 8, sr = 50 >> 3;
  // Red 50 becomes 6 in five bits, and 6 * 16 >> 5 = 3 over a black target. Mask mode is still
  // set, yet this depth blends; a plain copy would give 6.
  EXPECT_EQ((ReadU16(G(d15)->Dib().Pixels() + 2) >> 10) & 31, (sr * level) >> 5);
}

TEST(GenericBlit, DifferentSizesStretch) {
  ImageHandle s = CreateGenericImage(2, 2, 24), d = CreateGenericImage(4, 4, 24);
  // A single colour makes the result independent of how the stretch picks its source pixels.
  Fill24(G(s), 10, 20, 30);
  ASSERT_TRUE(s->BltTo(*d.GetImage(), ImageRect{0, 0, 1, 1}, ImageRect{0, 0, 3, 3}));
  EXPECT_EQ(G(d)->Dib().Row(3)[3 * 3 + 2], 30);
}

TEST(GenericResample, HonoursOriginsAndClips) {
  ImageHandle s = CreateGenericImage(8, 8, 24), d = CreateGenericImage(4, 4, 24);
  // Only the blue byte is set: 0 in columns 0 to 3 and 200 in columns 4 to 7.
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 8; ++x) G(s)->Dib().Row(y)[3 * x] = uint8_t(x < 4 ? 0 : 200);
  // One set alpha byte gives the source an alpha plane, which the resampling must then create in
  // the target and mark in its state flags.
  G(s)->CreateAlphaPlane()[0] = 255;
  // The right half of the source, halved, lands at (1, 1).
  ASSERT_TRUE(s->StretchTo(*d.GetImage(), ImageRect{4, 0, 7, 3}, ImageRect{1, 1, 2, 2}));
  EXPECT_EQ(G(d)->Dib().Row(1)[3 * 1], 200);
  EXPECT_EQ(G(d)->Dib().Row(0)[0], 0);
  ASSERT_TRUE(G(d)->HasAlpha());
  EXPECT_TRUE(d->GetStateFlags() & kImgStateResampledAlpha);
  // Averaging across the edge between the halves.
  ASSERT_TRUE(s->StretchTo(*d.GetImage(), ImageRect{2, 0, 5, 3}, ImageRect{0, 0, 1, 1}));
  EXPECT_EQ(G(d)->Dib().Row(0)[0], 0);
  EXPECT_EQ(G(d)->Dib().Row(0)[3], 200);
  ASSERT_TRUE(s->StretchTo(*d.GetImage(), ImageRect{3, 0, 4, 1}, ImageRect{0, 0, 0, 0}));
  EXPECT_EQ(G(d)->Dib().Row(0)[0], 100);
  // Parts outside either image are skipped, not read or written.
  EXPECT_TRUE(s->StretchTo(*d.GetImage(), ImageRect{-8, -8, 15, 15}, ImageRect{-2, -2, 5, 5}));
  ImageHandle d16 = CreateGenericImage(4, 4, 16);
  EXPECT_FALSE(s->StretchTo(*d16.GetImage(), ImageRect{0, 0, 3, 3}, ImageRect{0, 0, 1, 1}));
}

TEST(GenericImage, PalettizedSourceAndHitTest) {
  std::vector<uint8_t> data = imgtest::Coded(3, {0x7C00, 0x001F}, {{0xC1, 0, 0x01, 1, 0, 0xC1, 1, 0x00}});
  ImageHandle p = CreatePalettizedImage();
  ASSERT_TRUE(p->SetData(data.data(), data.size()));
  ImageHandle d = CreateGenericImage(4, 2, 16);
  // Drawn at (1, 1), the row puts index 0 in column 1, skips column 2 and puts index 1 in column
  // 3, so the bytes to read are at offsets 2 and 6.
  ASSERT_TRUE(p->BltTo(*d.GetImage(), 1, 1));
  EXPECT_EQ(ReadU16(G(d)->Dib().Row(1) + 2), 0xF800);  // palette converted to 5-6-5
  EXPECT_EQ(ReadU16(G(d)->Dib().Row(1) + 6), 0x001F);
  // A generic image cannot be the source of raw drawing.
  uint16_t t[4] = {};
  d->DrawTo(PixelTarget{t, 2, 2, 4, 16}, ImageRect{0, 0, 1, 1});
  EXPECT_EQ(t[0], 0);
  ImageHandle g = CreateGenericImage(2, 1, 24);
  uint8_t* px = G(g)->Dib().Pixels();
  px[0] = 1, px[1] = 2, px[2] = 3;
  // A hit returns the stored bytes blue, green, red from the top byte down, with the lowest byte
  // 0.
  EXPECT_EQ(g->HitTest(0, 0), (1 << 24) | (2 << 16) | (3 << 8));
  EXPECT_EQ(g->HitTest(2, 0), -1);
  G(g)->CreateAlphaPlane()[1] = 255;
  EXPECT_EQ(g->HitTest(0, 0), -1);
  // A black pixel gives 0, which is a hit; only -1 means a miss. Alpha 0 and a matching colour key
  // both turn a pixel into a miss.
  EXPECT_EQ(g->HitTest(1, 0), 0);
  g->SetColorKey(0x000000);
  EXPECT_EQ(g->HitTest(1, 0), -1);
}

TEST(GenericImage, BmpFileLayout) {
  CTempDir dir;
  struct Case {
    int bits, bmpBits, compression;
    size_t offset;
  };
  // The pixels start at 54, after a 14-byte file header and a 40-byte info header. The 16-bit file
  // uses compression 3 and adds three 4-byte channel masks, 66 in all, the first being red,
  // 0xF800.
  for (Case c : {Case{16, 16, 3, 66}, Case{15, 16, 0, 54}, Case{24, 24, 0, 54}, Case{32, 32, 0, 54}}) {
    ImageHandle g = CreateGenericImage(3, 2, c.bits);
    G(g)->SetPixel(0, 0, 0x0000FF);  // top-left red
    std::string path = dir.File("out" + std::to_string(c.bits) + ".bmp");
    ASSERT_TRUE(g->SaveToFile(path.c_str()));
    std::vector<uint8_t> f;
    ASSERT_TRUE(plat::ReadWholeFile(path, f));
    // Rows are rounded up to four bytes: three 16-bit pixels take 6 bytes and are stored as 8,
    // three 24-bit pixels take 9 and are stored as 12.
    size_t row = ((3 * size_t(c.bmpBits) + 31) / 32) * 4;
    ASSERT_EQ(f.size(), c.offset + 2 * row) << c.bits;
    EXPECT_EQ(ReadU32(&f[2]), f.size());
    EXPECT_EQ(ReadU32(&f[10]), c.offset);
    EXPECT_EQ(ReadU32(&f[22]), 2u);
    EXPECT_EQ(ReadU16(&f[28]), c.bmpBits);
    EXPECT_EQ(ReadU32(&f[30]), uint32_t(c.compression));
    if (c.compression == 3) {
      EXPECT_EQ(ReadU32(&f[54]), 0xF800u);
    }
    // Bottom-up: the top-left pixel is in the last stored row.
    const uint8_t* last = &f[c.offset + row];
    if (c.bits >= 24) {
      EXPECT_EQ(last[2], 0xFF);
    } else {
      EXPECT_NE(ReadU16(last), 0);
    }
    EXPECT_EQ(ReadU16(&f[c.offset]), 0);
  }
}

TEST(GenericImage, CloneFlipAndHandles) {
  ImageHandle g = CreateGenericImage(3, 2, 24);
  G(g)->SetPixel(0, 0, 0x123456);
  G(g)->CreateAlphaPlane()[0] = 9;
  ImageHandle c = g->Clone();
  EXPECT_EQ(G(c)->Dib().GetPixel(0, 0), 0x123456u);
  // Both flips must move alpha together with colour: the marked pixel goes from (0, 0) to (2, 0)
  // and then to (2, 1), alpha index 1 * 3 + 2 = 5.
  c->FlipHorizontal();
  EXPECT_EQ(G(c)->Dib().GetPixel(2, 0), 0x123456u);
  EXPECT_EQ(G(c)->GetAlphaPlane()[2], 9);
  c->FlipVertical();
  EXPECT_EQ(G(c)->Dib().GetPixel(2, 1), 0x123456u);
  EXPECT_EQ(G(c)->GetAlphaPlane()[5], 9);
  ImageHandle copy = g;
  // Copying a handle shares the image and adds a reference, while the clone made above is a
  // separate image and is not counted here.
  EXPECT_EQ(g->GetRefCount(), 2);
  copy.Reset();
  EXPECT_EQ(g->GetRefCount(), 1);
}

}  // namespace
