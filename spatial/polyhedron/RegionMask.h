#pragma once
// 27-bit masks over the 3 × 3 × 3 cells around a box A: cell (kx, ky, kz),
// each 0 below A's minimum, 1 within, 2 above its maximum on that axis, owns
// bit 9·kz + 3·ky + kx. A mask records which cells another box reaches.
#include <cstdint>

#include "core/math/Vector.h"

// value = value × base + (c − '0') over the string, first character most
// significant.
constexpr uint32_t ParseBitString(const char* s, uint32_t base = 2) {
  uint32_t value = 0;
  for (; *s; ++s) value = value * base + uint32_t(*s - '0');
  return value;
}

inline constexpr uint32_t RegionMaskXLow = ParseBitString("001001001001001001001001001");
inline constexpr uint32_t RegionMaskXMid = ParseBitString("010010010010010010010010010");
inline constexpr uint32_t RegionMaskXHigh = ParseBitString("100100100100100100100100100");
inline constexpr uint32_t RegionMaskYLow = ParseBitString("000000111000000111000000111");
inline constexpr uint32_t RegionMaskYMid = ParseBitString("000111000000111000000111000");
inline constexpr uint32_t RegionMaskYHigh = ParseBitString("111000000111000000111000000");
inline constexpr uint32_t RegionMaskZLow = ParseBitString("000000000000000000111111111");
inline constexpr uint32_t RegionMaskZMid = ParseBitString("000000000111111111000000000");
inline constexpr uint32_t RegionMaskZHigh = ParseBitString("111111111000000000000000000");
inline constexpr uint32_t RegionMaskAll = ParseBitString("111111111111111111111111111");

// The cells around a that b reaches. Touching boxes count as wholly on the
// far side: b.min.x == a.max.x puts b in the high cells only.
uint32_t ClassifyBoxRegions(const TAabb& a, const TAabb& b);
