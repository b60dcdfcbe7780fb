#pragma once
// The body meshes' clips: one key track per bone holding every clip's keys
// one after another, and a key-track-range clip record for each name. The
// motion is chosen from the name (idle, walk, step, run, hit, attack,
// defend, death, kneel, taunt ...). Internal to the generator.
#include <string>
#include <vector>

#include "scene/mesh/MeshWriter.h"

namespace gendata {

// fourLegs: the beast falls on its side and keeps its body level.
// frameScale shortens every clip (at least 3 frames): the crowd's sprites are
// baked for every frame its clips cover, so its models keep few.
void AddFighterClips(const std::vector<std::string>& names, bool fourLegs, MeshDescription& desc,
                     float frameScale = 1.0f);

}  // namespace gendata
