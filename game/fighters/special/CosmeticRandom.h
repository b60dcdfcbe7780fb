#pragma once
// The paint's cosmetic draws (splat and particle directions, sizes and
// tints), from the program's cosmetic stream, so that drawing more or fewer
// particles never changes a match.
#include <cstdint>

#include "core/math/Vector.h"

namespace paintrandom {

constexpr int kMax = 32767;

int Rand();
void SRand(uint32_t seed);
// A unit vector of the packed-normal table at a random index.
const TVector3& RandomNormal();
// rand() / 32767 x scale + offset.
inline float Fraction(float scale, float offset) {
  return static_cast<float>(Rand()) / static_cast<float>(kMax) * scale + offset;
}

}  // namespace paintrandom
