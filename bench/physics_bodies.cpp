// 100 box bodies resting and colliding on a floor of 20,000 triangles: the
// cost of one world step of all of them, and the allocations a warm step
// makes (reported as a counter; the target is none).
#include <benchmark/benchmark.h>

#include "bench/support/AllocationCounter.h"
#include "physics/rigid/RigidCollisionBody.h"
#include "physics/terrain/TerrainPolygons.h"
#include "scene/instance/MeshInstance.h"
#include "spatial/octree/Octree.h"
#include "support/PhysicsMeshes.h"

namespace {

constexpr float kDt = 1.0f / 30.0f;

struct CScene {
  std::unique_ptr<ShadedMesh> floorMesh = phystest::Build(phystest::Floor(100, 0.5f));
  CMeshInstance floor;
  COctree tree;
  CTerrainPolygonSet set;
  std::unique_ptr<ShadedMesh> boxMesh = phystest::Build(phystest::BoxBody(0.4f, 0.1f, 8.0f));
  CRigidObjectDesc desc;
  std::vector<std::unique_ptr<CRigidCollisionBody>> bodies;

  CScene() {
    floor.InitFromMesh(floorMesh.get(), false, false, false, 0, 0, nullptr, false, nullptr);
    tree.CreateRoot(TAabb{{-30, -30, -30}, {30, 30, 30}});
    BuildTerrainPolygons(&tree, &floor, set, 7, nullptr, false, false);
    desc.BuildFromMesh(boxMesh.get());
    for (int i = 0; i < 100; ++i) {
      auto b = std::make_unique<CRigidCollisionBody>();
      TTransform at = TTransform::Identity();
      // Rows of ten, close enough that neighbours touch as they settle, and
      // every other one dropped onto the one below it.
      at.origin.Set(-9.0f + 0.85f * static_cast<float>(i % 10), -9.0f + 2.0f * static_cast<float>(i / 20),
                    (i / 10) % 2 ? 1.4f : 0.45f);
      b->InitFromDesc(&desc, at, {0, 0, 0}, {0, 0, 0.05f});
      tree.Insert(b.get());
      bodies.push_back(std::move(b));
    }
  }
  ~CScene() {
    bodies.clear();
    set.vBlocks.clear();
  }
  void Step() {
    for (auto& b : bodies) {
      b->ApplyGravityAndDrag(1.0f / kDt);
      b->ResolveContacts(kDt);
      b->body.IntegrateEuler(kDt);
      b->body.ClearAccumulators();
      b->CollideWithWorld(&tree, kDt);
    }
  }
};

void BM_HundredBoxBodiesOnTheFloor(benchmark::State& state) {
  CScene scene;
  for (int i = 0; i < 600; ++i) scene.Step();
  const long before = gBenchAllocations;
  for (auto _ : state) scene.Step();
  const double steps = static_cast<double>(state.iterations());
  int resting = 0;
  for (auto& b : scene.bodies) resting += b->IsAtRest() ? 1 : 0;
  state.counters["allocs/step"] = static_cast<double>(gBenchAllocations - before) / steps;
  state.counters["at_rest"] = resting;
}
BENCHMARK(BM_HundredBoxBodiesOnTheFloor)->Unit(benchmark::kMicrosecond);

}  // namespace
