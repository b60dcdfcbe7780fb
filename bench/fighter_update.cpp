// The fighter's world step: twenty armed fighters walking in circles on a
// floor, each slowed by a combat effect, with the collision pass of their
// spheres. The cost per fighter and step, and the allocations per step
// (none: clips are bound at spawn and the effect lists only shrink).
#include <benchmark/benchmark.h>

#include "bench/support/SteadySteps.h"

#include <cmath>
#include <memory>
#include <vector>

#include "game/fighters/avatar/SarvokAvatar.h"
#include "scene/instance/MeshInstanceCollision.h"
#include "support/FighterMeshes.h"
#include "support/FighterRules.h"
#include "support/FloorWorld.h"

namespace {

constexpr int kFighters = 20;
constexpr float kStep = 1.0f / 30.0f;

struct CFighterScene : floortest::CFloorWorld {
  std::unique_ptr<ShadedMesh> fighterMesh;
  CSarvokEffectInfo slow;
  std::vector<CSarvokAvatar*> fighters;

  CFighterScene() {
    RegisterMeshInstanceCollisionHooks();
    fightertest::InstallRules();
    MakeFloorWorld();
    fighterMesh = fightermesh::BuildFighter();
    slow.fSpeedMultiplyer = 0.9f;
    for (int i = 0; i < kFighters; ++i) {
      auto* f = new CSarvokAvatar;
      const FighterRecord r = fightertest::Record(10 + i % 5, true, true);
      f->ApplyFighterRecord(&r, false);
      world->CreateObjectLocal(f, -1);
      TTransform start = TTransform::Identity();
      start.origin.Set(-30.0f + 6.0f * float(i % 10), -12.0f + 24.0f * float(i / 10), 0.0f);
      f->SpawnWithBodyMesh(fighterMesh.get(), start);
      f->fighterEffects.Add(new CSarvokCombatEffect(-1, f->GetObjectId(), &slow));
      f->SetMovementMode(i % 2);
      fighters.push_back(f);
    }
  }
  ~CFighterScene() {
    world.reset();
    fightertest::ClearRules();
  }
  void Step() {
    world->dGameTime += kStep;
    for (CSarvokAvatar* f : fighters) {
      f->fForwardInput = 1.0f;
      f->fTurnRate = 0.3f;
      f->Update(kStep);
    }
  }
};

void BM_FighterUpdate(benchmark::State& state) {
  CFighterScene scene;
  // Settle the landing and grow the shared query lists first.
  TimeSteadySteps(state, scene, 120, kFighters, "us/fighter");
}
BENCHMARK(BM_FighterUpdate);

}  // namespace
