#pragma once
// The level loader's way to place a portal from its record (attribute type
// 60).
#include <cstddef>
#include <cstdint>

#include "core/math/Vector.h"

class CGameWorld;

// A portal owned by the team at the record's team index, set up and
// entered into the world; its object ID, or 0 when the record is bad or
// the index lies outside the session's team table (both logged) or the
// world refused it.
int32_t CreateLevelPortal(CGameWorld* world, const TVector3& position, const uint8_t* data, size_t size);
