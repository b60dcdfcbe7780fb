#pragma once
// One predefined route of a level's script library: the kind it is picked
// by, the search mode it sets with the mode to take after it, and two point
// lists (the first is walked, the second kept as the side list).
#include <cstdint>
#include <vector>

#include "core/math/Vector.h"

struct ScriptRoute {
  int32_t iType = 0;
  int32_t iMode = 0;
  int32_t iQueuedMode = -1;
  std::vector<TVector3> vFirstPoints;
  std::vector<TVector3> vSecondPoints;
};
