#pragma once
// A local world with a floor of terrain polygons for the creature tests:
// level or tilted about the y axis, and creatures spawned above it with one
// collision sphere.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "objects/creature/Creature.h"
#include "physics/terrain/TerrainPolygons.h"
#include "scene/instance/MeshInstance.h"
#include "spatial/octree/Octree.h"
#include "support/PhysicsMeshes.h"
#include "world/GameWorld.h"

class CreatureWorldTest : public ::testing::Test {
public:
  static constexpr float kDt = 1.0f / 30.0f;
  static constexpr float kRadius = 0.5f;

  void SetUp() override { MakeWorld(0.0f); }
  void TearDown() override {
    world.reset();
    set.vBlocks.clear();
  }
  // A floor through the origin whose height rises by slope per unit of x.
  void MakeWorld(float slope) {
    world.reset();
    world = std::make_unique<CGameWorld>(nullptr, nullptr);
    world->SetNetworkMode(NetworkMode::Local);
    MeshDescription d = phystest::Floor(20, 4.0f);
    for (TVector3& v : d.vPositions) v.z = v.x * slope;
    floorMesh = phystest::Build(d);
    floor = std::make_unique<CMeshInstance>();
    floor->InitFromMesh(floorMesh.get(), false, false, false, 0, 0, nullptr, false, nullptr);
    world->GetOctree()->CreateRoot(TAabb{{-100, -100, -100}, {100, 100, 100}});
    BuildTerrainPolygons(world->GetOctree(), floor.get(), set, 7, nullptr, false, false);
  }
  CCreature* AddCreature(const TVector3& at, float heading = 0.0f) {
    auto* c = new CCreature;
    TTransform start = TTransform::Identity();
    start.rot.Set(std::cos(heading), std::sin(heading), 0, -std::sin(heading), std::cos(heading), 0, 0, 0, 1);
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

  std::unique_ptr<CGameWorld> world;
  std::unique_ptr<ShadedMesh> floorMesh;
  std::unique_ptr<CMeshInstance> floor;
  CTerrainPolygonSet set;
};
