#pragma once
// A local world with a floor for the fighter tests, the small rule set of
// FighterRules.h and fighters made from records on the test fighter mesh.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "game/fighters/avatar/SarvokAvatar.h"
#include "game/rules/GameRules.h"
#include "objects/creature/CreatureShape.h"
#include "scene/instance/MeshInstanceCollision.h"
#include "support/FighterMeshes.h"
#include "support/FighterRules.h"
#include "support/FloorWorld.h"

class FighterWorldTest : public ::testing::Test, public floortest::CFloorWorld {
public:
  static constexpr float kDt = 1.0f / 30.0f;

  // Tests that need a session layer register their own before the world
  // is made.
  virtual void RegisterSession() {}

  void SetUp() override {
    RegisterSession();
    RegisterMeshInstanceCollisionHooks();
    fightertest::InstallRules();
    MakeFloorWorld();
    fighterMesh = fightermesh::BuildFighter();
    ASSERT_NE(fighterMesh, nullptr);
  }
  void TearDown() override {
    ReleaseFloorWorld();
    fightertest::ClearRules();
  }

  CSarvokAvatar* AddFighter(const FighterRecord& record, const TVector3& at, float heading = 0.0f) {
    auto* f = new CSarvokAvatar;
    f->ApplyFighterRecord(&record, false);
    TTransform start = TTransform::Identity();
    start.rot = CreatureYawMatrix(heading);
    start.origin = at;
    // Spawned before the world takes it, so that it enters the octree
    // with its spheres.
    f->SpawnWithBodyMesh(fighterMesh.get(), start);
    world->CreateObjectLocal(f, -1);
    return f;
  }
  void Step(CSarvokAvatar* f, int steps) {
    for (int i = 0; i < steps; ++i) {
      world->dGameTime += kDt;
      f->Update(kDt);
    }
  }
  // Standing on the floor with the fall state settled: dropped from 0.3
  // above the given point (a sphere spawned touching the floor does not
  // get off it).
  CSarvokAvatar* Standing(const FighterRecord& record, const TVector3& at, float heading = 0.0f) {
    CSarvokAvatar* f = AddFighter(record, at + TVector3(0, 0, 0.3f), heading);
    Step(f, 45);
    EXPECT_TRUE(f->IsGrounded());
    return f;
  }
  static float Planar(const TVector3& v) { return std::sqrt(v.x * v.x + v.y * v.y); }

  std::unique_ptr<ShadedMesh> fighterMesh;
};
