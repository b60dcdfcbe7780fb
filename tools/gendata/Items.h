#pragma once
// Small item meshes the fighters and the game modes show: the selection
// pointers over a fighter, the switch-game gate, the pedestal sections and
// the capture flag.
#include <cstdint>

#include "scene/mesh/MeshWriter.h"

namespace gendata {

// A downward arrow that turns slowly on its "Idle" clip.
bool BuildPointer(uint32_t argb, MeshDescription& out);
// A wooden gate leaf with "Idle", "broken" and "open" clips.
bool BuildGate(MeshDescription& out);
// A 2 by 2 stone block, 1 unit high, from its origin corner.
bool BuildPedestalSection(MeshDescription& out);
// A pole with a cloth.
bool BuildFlag(MeshDescription& out);

}  // namespace gendata
