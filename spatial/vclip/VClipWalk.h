#pragma once
// The closest-feature walk between two convex polyhedra. Starting from the
// pair found last time, each state tests the two current features against
// each other's Voronoi regions and either moves one feature to a neighbour
// or ends with the closest points. A separated result is > 0; touching or
// penetration gives a distance of 0 or less.
#include "spatial/vclip/Polyhedron.h"

namespace vclip {

// x12 carries P1's frame into P2's, x21 is its inverse. f1 and f2 are the
// start pair and receive the final pair; cp1 and cp2 are in P1's and P2's
// frames.
float VClipClosestFeatures(const Polyhedron& p1, const Polyhedron& p2, const VClipTransform& x12,
                           const VClipTransform& x21, const Feature*& f1, const Feature*& f2, TVector3& cp1,
                           TVector3& cp2);

// The names of the two hierarchy nodes being compared, for the cycle dump.
void SetVClipNodeNames(const char* first, const char* second);
// Where cycle records are appended ("vclipCrash" in the working directory).
void SetVClipCrashFile(const char* path);

}  // namespace vclip
