#include "platform/PlatformRandom.h"

namespace plat {
namespace {
// The classic linear congruential step, high bits taken.
uint32_t gState = 1;
}  // namespace

int Rand() {
  gState = gState * 214013u + 2531011u;
  return static_cast<int>((gState >> 16) & 0x7fffu);
}

void SRand(uint32_t seed) { gState = seed; }

}  // namespace plat
