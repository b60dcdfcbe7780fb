#include "effects/particles/ParticleRandom.h"

#include "scene/mesh/NormalTable.h"

namespace {
uint32_t gParticleState = 1;

}  // namespace

int ParticleRand() {
  gParticleState = gParticleState * 214013u + 2531011u;
  return static_cast<int>((gParticleState >> 16) & 0x7fffu);
}

void SeedParticleRandom(uint32_t seed) { gParticleState = seed; }

// The mesh normal table's entries, drawn from the cosmetic stream rather
// than the program's generator.
const TVector3& GetParticleDirection(int index) {
  return GetTableNormal(static_cast<uint16_t>(static_cast<unsigned>(index) % kParticleDirectionCount));
}

// 32768 values do not split evenly into 5120 entries: taken plainly modulo
// 5120, the first 2048 entries (eight neighbouring faces of the table's
// icosahedron) would come up a sixth more often and tilt every spray. The
// top values are drawn again instead.
const TVector3& RandomParticleDirection() {
  constexpr int kEvenLimit = (32768 / kParticleDirectionCount) * kParticleDirectionCount;
  int r = ParticleRand();
  while (r >= kEvenLimit) r = ParticleRand();
  return GetParticleDirection(r);
}
