#pragma once
// The program's one random generator, with the 0..32767 range the game's
// tables and fractions (r / 32767) were tuned for. Never the C library's.
#include <cstdint>

namespace plat {

constexpr int RandMax = 32767;

int Rand();
void SRand(uint32_t seed);

// The cosmetic stream: what only shows or sounds (which voice, which
// flash, when an idle starts) draws from here, so that a match with a
// window and a sound device runs the same as a headless one.
int CosmeticRand();
void SeedCosmeticRand(uint32_t seed);

}  // namespace plat
