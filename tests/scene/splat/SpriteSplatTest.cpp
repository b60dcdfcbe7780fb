/*
 * Checks RasterizeSpriteToGrid16, which blends particles as 3x3 spots into 16-bit pixels, against
 * a slow reference and against hand-worked values. Splat hands a whole list to the tested routine,
 * while ReferenceSplat takes one particle at a time and mixes its pixels through ReferencePixel.
 * Both must start from equal pixels and depths and see the particles in the same order, because a
 * blend or depth mark changes what later particles meet.
 */
#include <gtest/gtest.h>

#include <vector>

#include "platform/PlatformRandom.h"
#include "scene/splat/SpriteSplat.h"

namespace {
struct CSurface16 {
  std::vector<uint16_t> pixels;
  SurfaceDesc desc;
  CSurface16(uint32_t w, uint32_t h, uint32_t depth, uint16_t fill = 0) : pixels(size_t(w) * h, fill) {
    // The descriptor points into this object's own vector, so the vector must not be resized, and
    // a copied surface would still describe the first one's pixels.
    desc.pPixels = reinterpret_cast<uint8_t*>(pixels.data());
    desc.uWidth = w;
    desc.uHeight = h;
    desc.iPitch = int32_t(w * 2);
    desc.uColorDepth = depth;
    desc.uBytesPerPixel = 2;
  }
  uint16_t At(int x, int y) const { return pixels[size_t(y) * desc.uWidth + size_t(x)]; }
};

// The blend written out pixel by pixel, channel by channel, as plainly as
// it can be said.
uint16_t ReferencePixel(uint16_t p, uint32_t colour, uint32_t w, bool is565) {
  // Zero weight must leave early: the formula below scales by 255/256, so an old channel of 8
  // would become 7 and shift down to 0.
  if (w == 0) return p;
  const int gBits = is565 ? 6 : 5;
  const int rShift = 5 + gBits;
  // Green is read as its top five bits in both formats; a 5-6-5 pixel loses its lowest green bit
  // here, though six bits are written back.
  uint32_t oldR = ((p >> rShift) & 31u) * 8, oldG = ((p >> (5 + gBits - 5)) & 31u) * 8, oldB = (p & 31u) * 8;
  uint32_t cr = (colour >> 16) & 255u, cg = (colour >> 8) & 255u, cb = colour & 255u;
  uint32_t r = (oldR * (255 - w) + cr * w) / 256, g = (oldG * (255 - w) + cg * w) / 256,
           b = (oldB * (255 - w) + cb * w) / 256;
  return uint16_t(((r >> 3) << rShift) | ((g >> (8 - gBits)) << 5) | (b >> 3));
}

void ReferenceSplat(CSurface16& s, std::vector<uint16_t>* depth, const SplatParticle& q) {
  int x = int(q.fScreenX), y = int(q.fScreenY);
  if (q.fScreenX < 1 || q.fScreenY < 1 || x >= int(s.desc.uWidth) - 1 || y >= int(s.desc.uHeight) - 1) return;
  if (depth) {
    uint16_t d = uint16_t(int(q.fDepth * 65536.0f) & 0xffff);
    // The subtraction wraps in 16 bits: depth 1.0 becomes 65536, is masked to 0 and gives a mark
    // of 65472. Only the centre pixel is tested, an equal value passes, and the mark then
    // overwrites the whole footprint, even nearer neighbours.
    uint16_t mark = uint16_t(d - 64);
    if ((*depth)[size_t(y) * s.desc.uWidth + size_t(x)] < mark) return;
    for (int j = -1; j <= 1; ++j)
      for (int i = -1; i <= 1; ++i) (*depth)[size_t(y + j) * s.desc.uWidth + size_t(x + i)] = mark;
  }
  const uint32_t a = q.uColor >> 24;
  // The divisions drop fractions: alpha 255 gives 127 at the corners, 190 at the edges and 255 in
  // the centre.
  const uint32_t table[3][3] = {{a / 2, a / 2 + a / 4, a / 2}, {a / 2 + a / 4, a, a / 2 + a / 4}, {a / 2, a / 2 + a / 4, a / 2}};
  for (int j = -1; j <= 1; ++j)
    for (int i = -1; i <= 1; ++i) {
      uint16_t& p = s.pixels[size_t(y + j) * s.desc.uWidth + size_t(x + i)];
      p = ReferencePixel(p, q.uColor, table[j + 1][i + 1], s.desc.uColorDepth == 16);
    }
}

SplatParticle At(float x, float y, uint32_t colour, float depth = 0.5f) {
  SplatParticle p;
  p.fScreenX = x;
  p.fScreenY = y;
  p.fDepth = depth;
  p.uColor = colour;
  return p;
}

void Splat(CSurface16& s, uint16_t* depth, std::vector<SplatParticle>& ps) {
  std::vector<const SplatParticle*> list;
  for (const SplatParticle& p : ps) list.push_back(&p);
  RasterizeSpriteToGrid16(s.desc, depth, list.data(), list.size());
}
}  // namespace

TEST(SpriteSplatTest, RandomParticlesMatchTheReferenceInBothFormatsWithAndWithoutDepth) {
  for (uint32_t format : {16u, 15u})
    for (bool withDepth : {false, true}) {
      plat::SRand(7);
      CSurface16 fast(24, 16, format), slow(24, 16, format);
      for (size_t i = 0; i < fast.pixels.size(); ++i) fast.pixels[i] = slow.pixels[i] = uint16_t(plat::Rand() * 2);
      std::vector<uint16_t> fastDepth(fast.pixels.size()), slowDepth;
      // Filled even when depth is off, so that each pass draws the same particles from the seed.
      for (uint16_t& d : fastDepth) d = uint16_t(plat::Rand() * 2);
      slowDepth = fastDepth;
      std::vector<SplatParticle> ps;
      // Positions can run from -0.5 to about 25.5 by 17.5 on a 24 by 16 surface, so the border and
      // the outside are tried too.
      for (int n = 0; n < 200; ++n)
        ps.push_back(At(float(plat::Rand() % 2600) / 100.0f - 0.5f, float(plat::Rand() % 1800) / 100.0f - 0.5f,
                        uint32_t(plat::Rand()) << 17 ^ uint32_t(plat::Rand()), float(plat::Rand()) / 32767.0f));
      Splat(fast, withDepth ? fastDepth.data() : nullptr, ps);
      for (const SplatParticle& p : ps) ReferenceSplat(slow, withDepth ? &slowDepth : nullptr, p);
      EXPECT_EQ(fast.pixels, slow.pixels) << "format " << format << " depth " << withDepth;
      if (withDepth) {
        EXPECT_EQ(fastDepth, slowDepth);
      }
    }
}

TEST(SpriteSplatTest, BorderParticlesAreSkippedAndColumnOneTouchesColumnZero) {
  CSurface16 s(8, 8, 16);
  std::vector<SplatParticle> ps = {At(0.5f, 4, 0xffffffff), At(7.0f, 4, 0xffffffff), At(4, 0.9f, 0xffffffff),
                                   At(4, 7.2f, 0xffffffff)};
  Splat(s, nullptr, ps);
  for (uint16_t p : s.pixels) EXPECT_EQ(p, 0);
  // The spot covers columns 0 to 2, so column 3 must stay blank.
  ps = {At(1.0f, 4, 0xffffffff)};
  Splat(s, nullptr, ps);
  EXPECT_NE(s.At(0, 4), 0);
  EXPECT_EQ(s.At(3, 4), 0);
}

TEST(SpriteSplatTest, AlphaDecidesHowMuchColourLands) {
  CSurface16 s(5, 5, 16, 0x1234);
  std::vector<SplatParticle> ps = {At(2, 2, 0x00ffffff)};
  Splat(s, nullptr, ps);
  for (uint16_t p : s.pixels) EXPECT_EQ(p, 0x1234);
  CSurface16 black(5, 5, 16, 0);
  ps = {At(2, 2, 0xffffffff)};
  Splat(black, nullptr, ps);
  // Centre: weight 255 of 255 gives 254 per channel; corners half of it.
  EXPECT_EQ(black.At(2, 2), uint16_t((31 << 11) | (63 << 5) | 31));
  // 255 * 127 / 256 is 126, which shifts down to 15 in five bits and 31 in six.
  EXPECT_EQ(black.At(1, 1), uint16_t((15 << 11) | (31 << 5) | 15));
}

TEST(SpriteSplatTest, DepthHidesFarParticlesAndMarksTheFootprint) {
  CSurface16 s(6, 6, 15);
  std::vector<uint16_t> depth(36, 0x8000);
  std::vector<SplatParticle> ps = {At(2, 2, 0xffff0000, 0.75f)};  // 0xc000 - 64 is beyond 0x8000
  Splat(s, depth.data(), ps);
  for (uint16_t p : s.pixels) EXPECT_EQ(p, 0);
  // 0.25 gives 0x4000, and its mark 0x3fc0 is not beyond 0x8000, so this one is drawn. Its
  // footprint ends at 3,3 and leaves the depth at 4,4 alone.
  ps = {At(2, 2, 0xffff0000, 0.25f)};
  Splat(s, depth.data(), ps);
  EXPECT_EQ(s.At(2, 2) >> 10, 31);
  EXPECT_EQ(depth[1 * 6 + 1], 0x4000 - 64);
  EXPECT_EQ(depth[3 * 6 + 3], 0x4000 - 64);
  EXPECT_EQ(depth[4 * 6 + 4], 0x8000);
}

TEST(SpriteSplatTest, OtherFormatsAndUnreadableNumbersDrawNothing) {
  CSurface16 s(6, 6, 32);
  std::vector<SplatParticle> ps = {At(2, 2, 0xffffffff)};
  Splat(s, nullptr, ps);
  for (uint16_t p : s.pixels) EXPECT_EQ(p, 0);
  CSurface16 t(6, 6, 16);
  // The largest depth value hides nothing, so blank pixels here mean the numbers themselves were
  // rejected. NAN fails every ordered comparison, so a test such as x < 1 does not catch it.
  std::vector<uint16_t> depth(36, 0xffff);
  ps = {At(NAN, 2, 0xffffffff), At(2, 1e30f, 0xffffffff), At(2, 2, 0xffffffff, INFINITY), At(2, 2, 0xffffffff, 1e30f)};
  Splat(t, depth.data(), ps);
  for (uint16_t p : t.pixels) EXPECT_EQ(p, 0);
}
