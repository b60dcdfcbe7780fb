#pragma once
// A local world with a floor of terrain polygons for the creature tests:
// level or tilted about the y axis, and creatures spawned above it with one
// collision sphere.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "objects/creature/Creature.h"
#include "objects/creature/CreatureShape.h"
#include "support/FloorWorld.h"

class CreatureWorldTest : public ::testing::Test, public floortest::CFloorWorld {
public:
  static constexpr float kDt = 1.0f / 30.0f;
  static constexpr float kRadius = 0.5f;

  void SetUp() override { MakeWorld(0.0f); }
  void TearDown() override { ReleaseFloorWorld(); }
  // A floor through the origin whose height rises by slope per unit of x.
  void MakeWorld(float slope) { MakeFloorWorld(slope); }
  CCreature* AddCreature(const TVector3& at, float heading = 0.0f) {
    auto* c = new CCreature;
    TTransform start = TTransform::Identity();
    start.rot = CreatureYawMatrix(heading);
    start.origin = at;
    c->SpawnWithMesh(-1, nullptr, start);
    c->SetCollisionSpheres(kRadius, nullptr);
    world->AddObject(c, -1);
    return c;
  }
  void Step(CCreature* c, int steps) {
    for (int i = 0; i < steps; ++i) {
      world->dGameTime += kDt;
      c->Update(kDt);
    }
  }
  // Standing on the floor with the fall state settled.
  CCreature* Standing(const TVector3& at, float heading = 0.0f) {
    CCreature* c = AddCreature(at, heading);
    Step(c, 45);
    EXPECT_TRUE(c->IsGrounded());
    return c;
  }
  static float Planar(const TVector3& v) { return std::sqrt(v.x * v.x + v.y * v.y); }
};
