#include "game/fighters/special/CosmeticRandom.h"

#include "scene/mesh/NormalTable.h"

namespace {
uint32_t g_state = 1;
}

namespace paintrandom {

int Rand() {
  g_state = g_state * 214013u + 2531011u;
  return static_cast<int>((g_state >> 16) & 0x7fffu);
}

void SRand(uint32_t seed) { g_state = seed; }

const TVector3& RandomNormal() {
  return GetTableNormal(static_cast<uint16_t>(static_cast<uint32_t>(Rand()) % kNormalTableSize));
}

}  // namespace paintrandom
