#include "effects/particles/ParticleRandom.h"

#include <cmath>

namespace {
uint32_t gParticleState = 1;

// Evenly spread unit vectors (a golden-angle spiral from pole to pole).
// Particles only need random directions drawn from a fixed, even set; the
// mesh normal table is not needed for that. A value modulo 5120 favours
// the low entries a little (32768 is not a multiple of 5120), so the
// spiral is stored in a scattered order: the favoured entries lie all
// over the sphere instead of around one pole.
struct CDirectionTable {
  TVector3 a[kParticleDirectionCount];
  CDirectionTable() {
    const double golden = 3.14159265358979323846 * (3.0 - std::sqrt(5.0));
    for (int i = 0; i < kParticleDirectionCount; ++i) {
      double z = 1.0 - (2.0 * i + 1.0) / kParticleDirectionCount;
      double r = std::sqrt(1.0 - z * z);
      double phi = golden * i;
      a[(i * 1021) % kParticleDirectionCount].Set(static_cast<float>(r * std::cos(phi)),
                                                  static_cast<float>(r * std::sin(phi)), static_cast<float>(z));
    }
  }
};

const CDirectionTable& Table() {
  static const CDirectionTable table;
  return table;
}
}  // namespace

int ParticleRand() {
  gParticleState = gParticleState * 214013u + 2531011u;
  return static_cast<int>((gParticleState >> 16) & 0x7fffu);
}

void SeedParticleRandom(uint32_t seed) { gParticleState = seed; }

const TVector3& GetParticleDirection(int index) {
  unsigned i = static_cast<unsigned>(index) % kParticleDirectionCount;
  return Table().a[i];
}

const TVector3& RandomParticleDirection() { return Table().a[ParticleRand() % kParticleDirectionCount]; }
