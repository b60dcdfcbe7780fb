#pragma once
// The crowd's own random stream (0..32767, the shape of the program's
// generator). Seats, crowd types, reactions and their sounds are cosmetic:
// drawing them from the logic generator would make a match depend on
// whether it has a crowd at all.
#include <cstdint>

class CCrowdRandom {
public:
  explicit CCrowdRandom(uint32_t seed = 1) : uState(seed) {}
  void Seed(uint32_t seed) { uState = seed; }
  int Next() {
    uState = uState * 214013u + 2531011u;
    return static_cast<int>((uState >> 16) & 0x7FFFu);
  }
  // Next() / 32767.
  float Unit() { return static_cast<float>(Next()) / 32767.0f; }

private:
  uint32_t uState;
};
