#pragma once
// Particle-system definitions stored in meshes (attribute type 64): the
// same layout as a compiled .psys text, but made by another tool, so it is
// checked before any running system reads it.
#include <cstddef>
#include <cstdint>

struct ParticleSystemDef;

// The definition at data, or null (with a log line) when its header, entry
// table, block offsets, block sizes or timing functions do not fit in size
// bytes or are malformed. The bytes are used in place: they must stay
// unchanged while systems use them.
const ParticleSystemDef* ReadMeshParticleSystem(const uint8_t* data, size_t size);

// True when a compiled timing function rooted at data lies wholly within
// size bytes and nests no deeper than evaluation allows.
bool IsTimingStreamValid(const uint8_t* data, size_t size);
