#pragma once
// Bodies for the rigid-body tests: a unit-radius ball of a given mass placed
// unturned at a point with a velocity.
#include <gtest/gtest.h>

#include <cstdint>

#include "spatial/rigid/RigidBody.h"

inline MassProperties Ball(float mass) {
  MassProperties p;
  TVector3 centre;
  PointMassSphere s{{0, 0, 0}, 1.0f, mass};
  p.FromPointMasses(centre, 1, &s);
  return p;
}

inline void Place(CRigidBody& b, const TVector3& at, const TVector3& v, float mass = 1.0f, uint32_t material = 0) {
  TTransform t = TTransform::Identity();
  t.origin = at;
  ASSERT_TRUE(b.Init(t, v, TVector3(0, 0, 0), Ball(mass), GetSurfaceMaterial(material), false));
}
