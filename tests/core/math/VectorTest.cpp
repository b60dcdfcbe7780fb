/*
 * Checks the vector, color, triangle, box and scalar helpers against values small enough to work
 * out by hand. Many of the operations write into an output argument, so a test creates an object,
 * passes it in and then inspects it, with ExpectVec comparing components within a tolerance. The
 * tests that draw random values set a fixed seed first, so a failing run can be repeated.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "core/math/Scalar.h"
#include "core/math/Vector.h"
#include "platform/PlatformRandom.h"

namespace {

void ExpectVec(const TVector3& v, float x, float y, float z, float tol = 1e-5f) {
  EXPECT_NEAR(v.x, x, tol);
  EXPECT_NEAR(v.y, y, tol);
  EXPECT_NEAR(v.z, z, tol);
}

TAabb Box(float x0, float y0, float z0, float x1, float y1, float z1) { return TAabb({x0, y0, z0}, {x1, y1, z1}); }

}  // namespace

TEST(Vector, NormalizeZeroAndTiny) {
  TVector3 z(0, 0, 0);
  // A zero vector has no direction: the call reports false and the components must stay as they
  // were.
  EXPECT_FALSE(z.Normalize());
  EXPECT_EQ(z, TVector3(0, 0, 0));
  TVector3 t(0, 0, 0.001f);
  EXPECT_TRUE(t.Normalize());
  ExpectVec(t, 0, 0, 1);
}

TEST(Vector, CrossIsRightHanded) {
  TVector3 out;
  TVector3(1, 0, 0).Cross(out, TVector3(0, 1, 0));
  EXPECT_EQ(out, TVector3(0, 0, 1));
  // Chained output is the caller's object.
  TVector3 s;
  EXPECT_EQ(&TVector3(1, 2, 3).Subtract(s, TVector3(1, 1, 1)), &s);
  EXPECT_EQ(s, TVector3(0, 1, 2));
}

TEST(Vector, ApproxLength) {
  // The expected values equal the largest magnitude plus a quarter of the other two, with no
  // square root: {3, 4, 0} gives 4 + 0.25 * 3 = 4.75, where the true length is 5.
  struct Case {
    TVector3 v;
    float expected;
  } cases[] = {
      {{3, 4, 0}, 4.75f},
      {{0, 0, -2}, 2.0f},
      {{1, 1, 1}, 1.5f},  // cube diagonal: about 13.4% short of sqrt(3)
      {{1, 0.25f, 0.25f}, 1.125f},
  };
  for (const Case& c : cases) EXPECT_FLOAT_EQ(ApproxVectorLength(c.v), c.expected);
  EXPECT_NEAR(ApproxVectorLength({1, 1, 1}) / std::sqrt(3.0f), 0.866f, 0.001f);
}

TEST(Color, LayoutAndOperations) {
  TColor c(0x80FF4020u);
  unsigned char bytes[4];
  std::memcpy(bytes, &c, 4);
  EXPECT_EQ(bytes[0], 0x20);  // blue first in memory
  EXPECT_EQ(bytes[1], 0x40);
  EXPECT_EQ(bytes[2], 0xFF);
  EXPECT_EQ(bytes[3], 0x80);
  // Channels add separately: blue 0x20 + 0x44 = 0x64, green 0x40 + 0x33 = 0x73, while red 0xFF +
  // 0x22 stops at 0xFF instead of carrying into alpha.
  c.AddClamped(0x11223344u);
  EXPECT_EQ(c.GetPacked(), 0x80FF7364u);  // red capped, alpha kept
  EXPECT_EQ(TColor(0xFFFFFFFFu).ToRGB565(), 0xFFFF);
  EXPECT_EQ(TColor(0x00FF0000u).ToRGB565(), 0xF800);
  EXPECT_EQ(TColor(0x0000FF00u).ToRGB565(), 0x07E0);
}

TEST(Color, RandomColorStaysInRange) {
  plat::SRand(7);
  for (int i = 0; i < 2000; ++i) {
    TColor c;
    RandomColor(c);
    EXPECT_EQ(c.a, 255);
  }
}

TEST(Triangle, NormalConventionAndCoords) {
  TTriangle t;
  // a, b, c clockwise seen from +Z: normal (c − a) × (b − a) points up.
  t.Set({0, 0, 0}, {0, 1, 0}, {1, 0, 0}, true);
  ExpectVec(t.normal, 0, 0, 1);
  TTriangle big;
  big.Set({0, 0, 0}, {0, 2, 0}, {2, 0, 0}, false);
  // Without normalising, the length is twice the triangle's area: (2, 0, 0) × (0, 2, 0) = (0, 0,
  // 4) for an area of 2.
  ExpectVec(big.normal, 0, 0, 4);
  TVector3 n;
  ComputeTriangleNormal(n, {0, 0, 0}, {0, 0, 0}, {1, 0, 0});  // degenerate: left unnormalised
  EXPECT_EQ(n, TVector3(0, 0, 0));

  float uv[2];
  // uv[0] is the weight along b − a and uv[1] the weight along c − a, so y = 0.5 comes out first
  // and x = 0.25 second.
  t.GetCoordsOfPoint(uv, {0.25f, 0.5f, 7.0f});  // projected along the normal
  EXPECT_NEAR(uv[0], 0.5f, 1e-6f);
  EXPECT_NEAR(uv[1], 0.25f, 1e-6f);
  TVector3 p;
  TriangleBarycentricPoint(p, uv, t.a, t.b, t.c);
  ExpectVec(p, 0.25f, 0.5f, 0);
  t.GetCoordsOfPoint(uv, {1, 1, 0});  // outside: coordinates beyond the triangle
  EXPECT_NEAR(uv[0] + uv[1], 2.0f, 1e-6f);
}

TEST(Aabb, IntersectionAndOverlap) {
  TAabb out;
  EXPECT_TRUE(Box(0, 0, 0, 2, 2, 2).Intersection(Box(1, 1, 1, 3, 3, 3), out));
  ExpectVec(out.min, 1, 1, 1);
  ExpectVec(out.max, 2, 2, 2);
  EXPECT_FALSE(Box(0, 0, 0, 1, 1, 1).Intersection(Box(1, 0, 0, 2, 1, 1), out));  // shared face
  EXPECT_FALSE(Box(0, 0, 0, 1, 1, 1).Intersection(Box(3, 0, 0, 4, 1, 1), out));

  // Overlaps is not symmetric for touching boxes: contact at this box's maximum face is no
  // overlap, contact at its minimum face is one. Swapping receiver and argument can therefore
  // change the answer.
  struct Case {
    TAabb other;
    bool overlaps;
  } cases[] = {
      {Box(1, 0, 0, 2, 1, 1), false},   // touches the maximum face
      {Box(-1, 0, 0, 0, 1, 1), true},   // touches the minimum face
      {Box(0.5f, 0.5f, 0.5f, 3, 3, 3), true},
      {Box(0, 0, 2, 1, 1, 3), false},
      {Box(0, -2, 0, 1, -0.5f, 1), false},
  };
  TAabb unit = Box(0, 0, 0, 1, 1, 1);
  for (const Case& c : cases) EXPECT_EQ(unit.Overlaps(c.other), c.overlaps);

  EXPECT_TRUE(unit.Contains(unit));
  EXPECT_FALSE(unit.Contains(Box(0, 0, 0, 1, 1, 1.01f)));
}

TEST(Aabb, BuildersAndCorners) {
  TAabb b;
  b.SetFromPoints({3, -1, 2}, {1, 4, -2});
  ExpectVec(b.min, 1, -1, -2);
  ExpectVec(b.max, 3, 4, 2);
  TVector3 c;
  // Corner 5 is binary 101: the middle bit is clear, so y takes its minimum while x and z take
  // their maximum.
  b.GetCorner(c, 5);
  ExpectVec(c, 3, -1, 2);
  b.SelectCorner(c, false, true, false);
  ExpectVec(c, 1, 4, -2);

  TAabb u;
  u.SetUnion(Box(0, 0, 0, 1, 1, 1), Box(-1, 0.5f, 0, 0.5f, 2, 1));
  ExpectVec(u.min, -1, 0, 0);
  ExpectVec(u.max, 1, 2, 1);
  // The union spans 2 x 1 x 1, a volume of 2, which is 1 more than the unit box had.
  EXPECT_FLOAT_EQ(Box(0, 0, 0, 1, 1, 1).UnionVolumeGrowth(Box(1, 0, 0, 2, 1, 1)), 1.0f);

  TAabb e = Box(0, 0, 0, 2, 4, 6);
  // A fraction of 1 doubles an axis about its centre: x has size 2 and gains 1 on each side, y has
  // size 4 and gains 2.
  e.ExpandByFraction({1, 1, 0});
  ExpectVec(e.min, -1, -2, 0);
  ExpectVec(e.max, 3, 6, 6);

  plat::SRand(3);
  for (int i = 0; i < 200; ++i) {
    Box(-1, 2, 5, 1, 3, 9).RandomPoint(c);
    EXPECT_TRUE(IsBetween(c.x, -1, 1) && IsBetween(c.y, 2, 3) && IsBetween(c.z, 5, 9));
  }
}

TEST(Aabb, WrapPoint) {
  TAabb b = Box(0, 0, 0, 10, 10, 10);
  TVector3 out;
  // Whole box sizes are added or removed until the value is inside: -3 + 10 = 7 and 25 - 20 = 5.
  b.WrapPoint(out, {-3, 25, 5});
  ExpectVec(out, 7, 5, 5);
  b.WrapPoint(out, {-20, 10, 10.5f});  // exactly at max stays
  ExpectVec(out, 0, 10, 0.5f);
  // A flat axis holds one value rather than NaN.
  EXPECT_EQ(WrapToRange(3.0f, 1.0f, 1.0f), 1.0f);
}

TEST(Scalar, IsBetween) {
  // The two bounds may come in either order, and both ends count as inside.
  EXPECT_TRUE(IsBetween(2, 3, 1));
  EXPECT_TRUE(IsBetween(3, 3, 1));
  EXPECT_TRUE(IsBetween(1, 1, 3));
  EXPECT_FALSE(IsBetween(0.5f, 3, 1));
}
