#pragma once
// How far the match camera sees: to the fog's zero-visibility distance when
// the level lies clear of the fog band, else far enough to take in the
// whole level from where the camera is.
#include "core/math/Vector.h"

class CGameWorld;

// With the fog on and the terrain (the first static mesh) outside its band
// and a positive zero-visibility distance: that distance. Otherwise, with
// a, b, c the extents (largest first) of the octree's root box grown to
// hold the camera: (a + (b + c) * 0.25) * 1.2; 10000 without an octree.
float ComputeMatchFarClip(const CGameWorld& world, const TVector3& cameraPosition);
