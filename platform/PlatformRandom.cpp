#include "platform/PlatformRandom.h"

namespace plat {
namespace {
// The classic linear congruential step, high bits taken.
uint32_t gState = 1;
uint32_t gCosmeticState = 1;

int Step(uint32_t& state) {
  state = state * 214013u + 2531011u;
  return static_cast<int>((state >> 16) & 0x7fffu);
}
}  // namespace

int Rand() { return Step(gState); }

void SRand(uint32_t seed) { gState = seed; }

int CosmeticRand() { return Step(gCosmeticState); }

void SeedCosmeticRand(uint32_t seed) { gCosmeticState = seed; }

}  // namespace plat
