#pragma once
// Arithmetic on numbers that come from files and the network.
//
// Sizes: a product or sum of counts read from a file saturates at the
// largest 64-bit value instead of wrapping, so a check of the form
// "needed > available" made with these can never be passed by an overflow.
//
// Casts: a float (or double) turned into an integer through SaturatingCast
// is defined for every input: NaN gives the fallback, values beyond the
// type's range its nearest limit, the rest truncate toward zero as a plain
// cast does.
#include <cmath>
#include <cstdint>
#include <limits>
#include <type_traits>

constexpr uint64_t kSizeSaturated = std::numeric_limits<uint64_t>::max();

constexpr uint64_t SizeMul(uint64_t a, uint64_t b) {
  uint64_t r = 0;
  return __builtin_mul_overflow(a, b, &r) ? kSizeSaturated : r;
}
template <class... Rest>
constexpr uint64_t SizeMul(uint64_t a, uint64_t b, uint64_t c, Rest... rest) {
  return SizeMul(SizeMul(a, b), c, static_cast<uint64_t>(rest)...);
}

constexpr uint64_t SizeAdd(uint64_t a, uint64_t b) {
  uint64_t r = 0;
  return __builtin_add_overflow(a, b, &r) ? kSizeSaturated : r;
}
template <class... Rest>
constexpr uint64_t SizeAdd(uint64_t a, uint64_t b, uint64_t c, Rest... rest) {
  return SizeAdd(SizeAdd(a, b), c, static_cast<uint64_t>(rest)...);
}

template <class I>
constexpr I SaturatingCast(double v, I nanValue = 0) {
  static_assert(std::is_integral_v<I>, "SaturatingCast makes integers");
  using L = std::numeric_limits<I>;
  // 2^digits is the first value past the type's maximum and exact in a
  // double for every integer type (the maximum itself may not be).
  constexpr double kAbove = 2.0 * static_cast<double>(L::max() / 2 + 1);
  constexpr double kLowest = static_cast<double>(L::min());
  if (v != v) return nanValue;
  if (v >= kAbove) return L::max();
  if (v <= kLowest) return L::min();
  return static_cast<I>(v);
}

// A number parsed from text (strtod), made a finite float: NaN gives 0,
// values beyond the float range (infinity included) the largest float of
// their sign.
inline float ToFiniteFloat(double v) {
  constexpr double kMax = static_cast<double>(std::numeric_limits<float>::max());
  if (v != v) return 0.0f;
  return static_cast<float>(v > kMax ? kMax : (v < -kMax ? -kMax : v));
}

// A value read from outside data, made finite and brought into [lo, hi];
// NaN gives the fallback.
inline float ClampFinite(float v, float lo, float hi, float nanValue) {
  if (std::isnan(v)) return nanValue;
  return v < lo ? lo : (v > hi ? hi : v);
}
