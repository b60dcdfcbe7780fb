/*
 * Forwards the paint's random draws to the platform's cosmetic generator.
 */
#include "game/fighters/special/CosmeticRandom.h"

#include "platform/PlatformRandom.h"
#include "scene/mesh/NormalTable.h"

namespace paintrandom {

int Rand() { return plat::CosmeticRand(); }

void SRand(uint32_t seed) { plat::SeedCosmeticRand(seed); }

const TVector3& RandomNormal() {
  // The unsigned cast keeps the remainder, and so the index, from being negative.
  return GetTableNormal(static_cast<uint16_t>(static_cast<uint32_t>(Rand()) % kNormalTableSize));
}

}  // namespace paintrandom
