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
// The capture game's flag base: a low plinth.
bool BuildFlagBase(MeshDescription& out);
// Projectiles: an arrow along +x, and thrown stones of three sizes.
bool BuildArrow(MeshDescription& out);
bool BuildStone(float radius, MeshDescription& out);
// The paint grenade: a small clay pot.
bool BuildGrenade(MeshDescription& out);
// The lion's post, with the "string,chainStart" marker at its ring.
bool BuildChainPost(MeshDescription& out);
// The switch of the gates game: a stone post with a crystal whose four
// damage looks are the nodes DAMAGE1 to DAMAGE4, and a "drop" clip that
// sinks it into the ground.
bool BuildSwitch(MeshDescription& out);
// The fighter's hit effects: no faces, one attach block of particle systems
// at chest height, each fired by one of the timed event channels the hits
// start (blood for 120 to 127, sparks for 128 to 133).
bool BuildMarkerParticles(MeshDescription& out);

}  // namespace gendata
