#pragma once
// Globally unique identifiers: 128 random bits from the system's entropy
// source, shaped as a version-4 id. Drawing one never touches the game's
// own generator (PlatformRandom.h), so a seeded run stays reproducible.
#include <cstdint>

namespace plat {

struct Guid {
  uint8_t bytes[16];
};

// Never fails: without an entropy source a mixed clock-and-counter stream
// stands in, still unique within the process.
Guid CreateGuid();

}  // namespace plat
