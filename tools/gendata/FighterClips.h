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

// The crowd's clips on few key frames (crowdbake renders each key frame its
// reactions cover, on a budget of about forty): the gestures of a name's
// part before its last '_' share one segment rest, pose, other pose, pose,
// rest, with "_In" its first step, "_Out" its last, the loops and the
// ping-pong "_Mirror" its middle and a name without a part all of it.
void AddSpectatorClips(const std::vector<std::string>& names, MeshDescription& desc);

}  // namespace gendata
