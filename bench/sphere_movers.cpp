// The collision step of 50 sphere movers walking and bouncing on a floor of
// 20,000 triangles kept in the octree: the cost per mover and step, and the
// allocations per step (none once the shared lists have grown).
#include <benchmark/benchmark.h>

#include "bench/support/SteadySteps.h"

#include <memory>
#include <random>
#include <vector>

#include "spatial/collision/CollisionFixture.h"
#include "spatial/collision/SphereCollisionObject.h"
#include "spatial/octree/Octree.h"

namespace {

constexpr int kMovers = 50;
constexpr float kStep = 0.033f;

struct CMoverScene {
  COctree tree;
  CTestGround ground;
  std::vector<std::unique_ptr<CSphereCollisionObject>> movers;

  CMoverScene() {
    tree.CreateRoot(TAabb(TVector3(-128, -128, -128), TVector3(128, 128, 128)));
    // 100 by 100 squares of two triangles.
    ground.Build(tree, TVector3(0, 0, 0), TVector3(1, 0, 0), TVector3(0, 1, 0), 2.0f, 100);
    std::mt19937 rng(9);
    std::uniform_real_distribution<float> pos(-80.0f, 80.0f), vel(-4.0f, 4.0f), height(0.6f, 3.0f);
    for (int i = 0; i < kMovers; ++i) {
      auto m = std::make_unique<CSphereCollisionObject>();
      TTransform t = TTransform::Identity();
      t.origin.Set(pos(rng), pos(rng), height(rng));
      m->Init(t, TVector3(vel(rng), vel(rng), 0), 0.5f, nullptr, 0.3f, 0.05f, 1.0f, 0.0f);
      tree.Insert(m.get());
      movers.push_back(std::move(m));
    }
  }

  void Step() {
    for (auto& m : movers) {
      // Turn back at the floor's edge so the walk never leaves it.
      TVector3& p = m->transform.origin;
      if ((p.x > 90.0f && m->vVelocity.x > 0) || (p.x < -90.0f && m->vVelocity.x < 0)) m->vVelocity.x = -m->vVelocity.x;
      if ((p.y > 90.0f && m->vVelocity.y > 0) || (p.y < -90.0f && m->vVelocity.y < 0)) m->vVelocity.y = -m->vVelocity.y;
      m->ApplyAcceleration(TVector3(0, 0, -1), 9.8f, kStep);
      m->CollideWithWorld(&tree, kStep);
    }
  }
};

void BM_SphereMoversOnFloor(benchmark::State& state) {
  CMoverScene scene;
  // Grow the shared lists first.
  TimeSteadySteps(state, scene, 300, kMovers, "us/mover");
  state.counters["triangles"] = double(scene.ground.vTriangles.size());
}
BENCHMARK(BM_SphereMoversOnFloor);

}  // namespace
