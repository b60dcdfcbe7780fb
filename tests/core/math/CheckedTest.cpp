/*
 * Checks size arithmetic that sticks at a maximum instead of wrapping, float-to-integer casts that
 * clamp, and a clamp that replaces NaN by a fallback.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>

#include "core/math/Checked.h"

TEST(Checked, SizesSaturateInsteadOfWrapping) {
  // The grid-list shape of a damaged file: counts whose product times a
  // record size wraps a 64-bit sum back to a small number.
  const uint64_t count = 0xFFFFFFFFull, length = 0x100000006ull;
  // The first two factors alone give 2^64 + 5 * 2^32 - 6, already too large for 64 bits.
  EXPECT_EQ(SizeMul(count, length, 4), kSizeSaturated);
  EXPECT_EQ(SizeAdd(SizeMul(count, length, 4), count), kSizeSaturated);
  EXPECT_EQ(SizeAdd(kSizeSaturated, 1), kSizeSaturated);
  // Zero wins over saturation: no records need no space, whatever their size.
  EXPECT_EQ(SizeMul(0, kSizeSaturated), 0u);
  EXPECT_EQ(SizeMul(3, 5, 7), 105u);
  EXPECT_EQ(SizeAdd(1, 2, 3, 4), 10u);
  EXPECT_EQ(SizeMul(1ull << 32, 1ull << 31), 1ull << 63);
  EXPECT_EQ(SizeMul(1ull << 32, 1ull << 32), kSizeSaturated);
}

TEST(Checked, FloatCastsAreDefinedForEveryValue) {
  // In C++ a plain cast of NaN or of an out-of-range value to an integer is undefined, so these
  // cases need the helper.
  const double inf = std::numeric_limits<double>::infinity(), nan = std::nan("");
  struct Case {
    double v;
    int32_t want;
  } cases[] = {
      {nan, 0},           {inf, INT32_MAX},          {-inf, INT32_MIN},   {2.2222e30, INT32_MAX},
      {2147483647.0, INT32_MAX}, {2147483648.0, INT32_MAX}, {-2147483648.0, INT32_MIN}, {-2147483649.5, INT32_MIN},
      {-1.9, -1},         {1.9, 1},                  {-0.0, 0},
  };
  for (const Case& c : cases) EXPECT_EQ(SaturatingCast<int32_t>(c.v), c.want) << c.v;
  EXPECT_EQ(SaturatingCast<int32_t>(nan, -7), -7);
  EXPECT_EQ(SaturatingCast<uint8_t>(300.0), 255);
  EXPECT_EQ(SaturatingCast<uint8_t>(-3.0), 0);
  // INT64_MAX is about 9.22e18, and the next limit, UINT64_MAX, about 1.84e19.
  EXPECT_EQ(SaturatingCast<int64_t>(9.3e18), INT64_MAX);
  EXPECT_EQ(SaturatingCast<uint64_t>(1.9e19), UINT64_MAX);
  EXPECT_EQ(SaturatingCast<int32_t>(std::numeric_limits<float>::max()), INT32_MAX);
}

TEST(Checked, ClampFiniteBoundsFileValues) {
  // Comparisons cannot clamp NaN, since each ordering test with it is false, so the last argument
  // is returned.
  EXPECT_EQ(ClampFinite(std::nanf(""), 0, 1, 0.5f), 0.5f);
  EXPECT_EQ(ClampFinite(INFINITY, 0, 1, 0.5f), 1.0f);
  EXPECT_EQ(ClampFinite(-INFINITY, 0, 1, 0.5f), 0.0f);
  EXPECT_EQ(ClampFinite(0.25f, 0, 1, 0.5f), 0.25f);
}
