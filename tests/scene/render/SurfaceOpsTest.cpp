/*
 * Runs the software pixel routines on surfaces kept in a byte vector: rectangle copies, two-byte
 * fills and triangle fills. CSurface owns the pixels and describes them to the routines; the tests
 * then read the pixels back and compare them with values worked out by hand or with a slow
 * per-pixel reference.
 */
#include <gtest/gtest.h>

#include <vector>

#include "scene/render/SurfaceOps.h"

namespace {
struct CSurface {
  std::vector<uint8_t> pixels;
  SurfaceDesc desc;
  CSurface(uint32_t w, uint32_t h, uint32_t depth) {
    desc.uWidth = w;
    desc.uHeight = h;
    desc.uColorDepth = depth;
    desc.uBytesPerPixel = depth == 32 ? 4 : 2;
    desc.iPitch = static_cast<int32_t>(w * desc.uBytesPerPixel);
    if (depth == 16) {
      desc.uRedMask = 0xF800;
      desc.uGreenMask = 0x07E0;
      desc.uBlueMask = 0x001F;
    } else if (depth == 15) {
      desc.uRedMask = 0x7C00;
      desc.uGreenMask = 0x03E0;
      desc.uBlueMask = 0x001F;
    } else {
      desc.uRedMask = 0xFF0000;
      desc.uGreenMask = 0xFF00;
      desc.uBlueMask = 0xFF;
      desc.uAlphaMask = 0xFF000000u;
    }
    pixels.assign(static_cast<size_t>(desc.iPitch) * h, 0);
    // Points into this object's own vector, so a copied CSurface would still describe the first
    // one's pixels.
    desc.pPixels = pixels.data();
  }
  uint16_t At16(int x, int y) const {
    return static_cast<uint16_t>(pixels[static_cast<size_t>(y * desc.iPitch + 2 * x)] |
                                 (pixels[static_cast<size_t>(y * desc.iPitch + 2 * x + 1)] << 8));
  }
};
}  // namespace

TEST(SurfaceOps, CopyRectClipsAndChecksFormats) {
  CSurface a(16, 16, 16), b(16, 16, 15), c(16, 16, 16);
  EXPECT_FALSE(SurfaceCopyRect(a.desc, 0, 0, 4, 4, b.desc, 0, 0));
  // Numbers the 256 pixels 0 to 255 in their low bytes, so a copied pixel shows where it came
  // from.
  for (size_t i = 0; i < c.pixels.size(); i += 2) c.pixels[i] = static_cast<uint8_t>(i / 2);
  // A source start of (-3, -2) moves both starts and shrinks the copy.
  ASSERT_TRUE(SurfaceCopyRect(a.desc, 5, 5, 6, 6, c.desc, -3, -2));
  // The copy shrinks to 3 × 4 pixels, from source (0, 0) to target (8, 7): its last pixel is (10,
  // 10), and column 11 stays empty.
  EXPECT_EQ(a.At16(7, 6), 0u);
  EXPECT_EQ(a.At16(8, 7), c.At16(0, 0));
  EXPECT_EQ(a.At16(10, 10), c.At16(2, 3));
  EXPECT_EQ(a.At16(11, 10), 0u);
  // Hanging off the far edges is cut; nothing left is still success.
  EXPECT_TRUE(SurfaceCopyRect(a.desc, 14, 14, 8, 8, c.desc, 0, 0));
  EXPECT_TRUE(SurfaceCopyRect(a.desc, 40, 40, 8, 8, c.desc, 0, 0));
  // Same colour depth, different pixel size: refused.
  CSurface d(16, 16, 16);
  d.desc.uBytesPerPixel = 4;
  EXPECT_FALSE(SurfaceCopyRect(a.desc, 0, 0, 4, 4, d.desc, 0, 0));
}

TEST(SurfaceOps, FillRectOnlyOnTwoByteSurfaces) {
  CSurface s16(8, 8, 16), s32(8, 8, 32);
  SurfaceFillRect16(s32.desc, 0, 0, 7, 7, 0xFFFFFFFFu);
  for (uint8_t b : s32.pixels) EXPECT_EQ(b, 0);
  // Both corners are included, so 2 to 3 fills two pixels each way and column 4 is left alone.
  SurfaceFillRect16(s16.desc, 2, 2, 3, 3, 0xFFFF0000u);
  EXPECT_EQ(s16.At16(2, 2), 0xF800u);
  EXPECT_EQ(s16.At16(3, 3), 0xF800u);
  EXPECT_EQ(s16.At16(4, 3), 0u);
  SurfaceFillRect16(s16.desc, -5, -5, 20, 20, 0xFF0000FFu);  // clipped, no overrun
  EXPECT_EQ(s16.At16(7, 7), 0x001Fu);
  // Five full bits are shifted up to 0xF8, not stretched to 0xFF.
  EXPECT_EQ(MaskedChannelTo8Bits(0xF800, 0xF800), 0xF8u);
  EXPECT_EQ(MaskedChannelTo8Bits(0x001F, 0x001F), 0xF8u);
}

TEST(SurfaceOps, TriangleFillMatchesAPerPixelReference) {
  CSurface s(64, 48, 16);
  TLVertex a{}, b{}, c{};
  a.sx = -10.5f;
  a.sy = 3.2f;
  b.sx = 50.7f;
  b.sy = 40.1f;
  c.sx = 30.3f;
  c.sy = -6.0f;
  // Front-facing winding for this fill: swap to make the orientation test pass.
  const TLVertex* p0 = &a;
  const TLVertex* p1 = &b;
  const TLVertex* p2 = &c;
  // With these corners the value is about −2069, so p1 and p2 swap and the triangle runs a, c, b.
  if ((p2->sy - p0->sy) * (p1->sx - p0->sx) - (p1->sy - p0->sy) * (p2->sx - p0->sx) < 0) std::swap(p1, p2);
  SoftwareFillTriangle(*p0, *p1, *p2, s.desc, nullptr, 0xFFFFFFFFu);
  auto inside = [&](float x, float y) {
    auto edge = [](const TLVertex* u, const TLVertex* v, float px, float py) {
      return (v->sx - u->sx) * (py - u->sy) - (v->sy - u->sy) * (px - u->sx);
    };
    float e0 = edge(p0, p1, x, y), e1 = edge(p1, p2, x, y), e2 = edge(p2, p0, x, y);
    return (e0 >= 0 && e1 >= 0 && e2 >= 0) || (e0 <= 0 && e1 <= 0 && e2 <= 0);
  };
  // Pixels are sampled at whole coordinates. A difference counts only if the reference agrees
  // along both half-pixel diagonals around the pixel, which excuses pixels that an edge runs
  // through.
  int mismatches = 0, filled = 0;
  for (int y = 0; y < 48; ++y)
    for (int x = 0; x < 64; ++x) {
      bool want = inside(static_cast<float>(x), static_cast<float>(y));
      bool got = s.At16(x, y) != 0;
      filled += got;
      // Pixels on an edge may fall either way.
      if (want != got && inside(x + 0.5f, y + 0.5f) == inside(x - 0.5f, y - 0.5f) &&
          inside(x + 0.5f, y - 0.5f) == inside(x - 0.5f, y + 0.5f))
        ++mismatches;
    }
  EXPECT_GT(filled, 500);
  EXPECT_EQ(mismatches, 0);
  // A back face draws nothing; a depth-only fill writes only the map.
  CSurface t(64, 48, 16);
  SoftwareFillTriangle(*p0, *p2, *p1, t.desc, nullptr, 0xFFFFFFFFu);
  for (uint8_t v : t.pixels) ASSERT_EQ(v, 0);
  std::vector<uint16_t> depth(64 * 48, 0xFFFF);
  // Without pixels the depth map is the sole output. It starts at 0xFFFF, so other values mark
  // writes, and their number must match the coloured pixels.
  SurfaceDesc noPixels = t.desc;
  noPixels.pPixels = nullptr;
  SoftwareFillTriangle(*p0, *p1, *p2, noPixels, depth.data(), 0xFFFFFFFFu);
  int written = 0;
  for (uint16_t d : depth) written += d != 0xFFFF;
  EXPECT_EQ(written, filled);
}

TEST(SurfaceOps, TallSurfacesDoNotOverrunTheSpans) {
  CSurface s(4, 2000, 16);
  TLVertex a{}, b{}, c{};
  a.sx = 0;
  a.sy = 0;
  b.sx = 3;
  b.sy = 1999;
  c.sx = 0;
  c.sy = 1999;
  // Both windings are drawn, since one of them is a back face and draws nothing. Column 0 is the
  // long left edge, and asking for more than 1900 of its 2000 rows leaves room for rows lost at
  // the ends.
  SoftwareFillTriangle(a, b, c, s.desc, nullptr, 0xFFFFFFFFu);
  SoftwareFillTriangle(a, c, b, s.desc, nullptr, 0xFFFFFFFFu);
  int filled = 0;
  for (int y = 0; y < 2000; ++y) filled += s.At16(0, y) != 0;
  EXPECT_GT(filled, 1900);
}
