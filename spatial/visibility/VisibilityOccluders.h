#pragma once
// The computation samples the surfaces of terrain polygons among the static
// occluders. Which occluders are terrain polygons, and their corners, is
// known to the layer that made them (the level's collision polygons); it
// answers through this interface.
#include "core/math/Vector.h"

class CBoundedObject;

class CVisibilityOccluderFaces {
public:
  virtual ~CVisibilityOccluderFaces() = default;
  // The face's corners T0, T1, T2 in world space; false for an occluder that
  // is not a terrain polygon (it then blocks rays but is not sampled).
  virtual bool GetFace(const CBoundedObject* occluder, TVector3& t0, TVector3& t1, TVector3& t2) = 0;
};
