#pragma once
// The one table of 5120 unit vectors that packed normals index: 20 blocks of
// 256, one per face of an icosahedron with vertices at −Y and +Y, each face
// split four times into four at the arcs' midpoints (corner, corner,
// middle, corner); each leaf gives the unit normal of its flat facet.
#include <cstdint>

#include "core/math/Vector.h"

constexpr uint32_t kNormalTableSize = 5120;

const TVector3& GetTableNormal(uint16_t index);  // index modulo the table size
// The nearest table entry by squared distance, the first of equal distances.
// Searches only the entries that can be nearest for the vector's direction;
// the result is always that of QuantizeNormalLinear.
uint16_t QuantizeNormal(const TVector3& v);
// The plain scan over all entries.
uint16_t QuantizeNormalLinear(const TVector3& v);
// A table entry at a pseudo-random index (the program's generator).
const TVector3& RandomQuantizedNormal();
