#pragma once
// The cosmetic random stream of particles. It is kept apart from the
// program's generator (platform/PlatformRandom.h), which the game logic
// draws from, so that whether particles are drawn (a windowed match) or not
// (a headless one) never changes the match.
#include <cstdint>

#include "core/math/Vector.h"

// 0..32767, the same sequence shape as the program's generator.
int ParticleRand();
void SeedParticleRandom(uint32_t seed);
// ParticleRand() / 32767: uniform in 0..1.
inline float ParticleUniform() { return static_cast<float>(ParticleRand()) * 0.00003051851f; }

// One of the 5120 unit vectors of the mesh normal table, chosen by the next
// value modulo 5120.
const TVector3& RandomParticleDirection();
// The table itself (entry i, i below 5120).
const TVector3& GetParticleDirection(int index);
constexpr int kParticleDirectionCount = 5120;
