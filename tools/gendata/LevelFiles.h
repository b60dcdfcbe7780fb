#pragma once
// The arena folders' navigation files: navpath.bin (its presence makes the
// level lay out its grid) and scriptlib.bin, the predefined routes between
// the terrain's team starts, its weapon spots and its centre.
#include "game/fighters/scripts/ScriptLibrary.h"
#include "tools/gendata/Arena.h"

namespace gendata {

// Row 0: from each team's start straight to the centre; row 1: from each
// start by a weapon spot to the centre; row 2: the level routes, a first
// route then five of each kind (0 straight in, 1 by a weapon spot, 2 round
// the arena), so that every kind can be picked in groups of five. Types
// are the difficulty they suit (0 to 2).
CScriptLibrary BuildScriptLibrary(const ArenaStyle& style);

}  // namespace gendata
