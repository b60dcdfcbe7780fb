// The octree against a linear scan and a quadratic R-tree on one scene:
// 100,000 boxes of mixed size in a 1,000-unit world, placed as a level's
// static pieces are (subdividing on demand). The allocation counter
// (a replaced operator new) shows that queries allocate nothing.
#include <benchmark/benchmark.h>

#include "bench/support/AllocationCounter.h"

#include <atomic>
#include <boost/geometry.hpp>
#include <boost/geometry/index/rtree.hpp>
#include <cstdlib>
#include <memory>
#include <new>
#include <random>
#include <vector>

#include "spatial/octree/Intersection.h"
#include "spatial/octree/Octree.h"


namespace bg = boost::geometry;
namespace bgi = boost::geometry::index;
using BPoint = bg::model::point<float, 3, bg::cs::cartesian>;
using BBox = bg::model::box<BPoint>;
using RValue = std::pair<BBox, int>;

namespace {
// The same boxes in three forms, so that every method answers the same queries. The octree gets
// raw pointers, so objects must keep its elements alive for as long as the tree is queried.
struct CScene {
  COctree tree;
  std::vector<std::unique_ptr<CBoundedObject>> objects;
  std::vector<TAabb> boxes;
  bgi::rtree<RValue, bgi::quadratic<16>> rtree;
  std::vector<TAabb> queries;
  std::vector<std::pair<TVector3, TVector3>> rays;

  CScene() {
    tree.CreateRoot(TAabb(TVector3(0, 0, 0), TVector3(1000, 1000, 1000)));
    // The fixed seed gives the same scene and queries on each run of a build, which keeps timings
    // comparable.
    std::mt19937 rng(1);
    std::uniform_real_distribution<float> pos(0.0f, 995.0f), unit(0.0f, 1.0f);
    std::vector<RValue> values;
    for (int i = 0; i < 100000; ++i) {
      // About 2 in 100 boxes are large, 5 to 45 units a side, and the rest are 0.1 to 3.1.
      float size = unit(rng) < 0.02f ? 5.0f + 40.0f * unit(rng) : 0.1f + 3.0f * unit(rng);
      TVector3 mn(pos(rng), pos(rng), pos(rng));
      // Shrinking the corner by the box's share of the world keeps the far side inside the root:
      // for size 45 a corner at 995 moves to about 950.2, and the box ends near 995.2.
      mn = mn * ((1000.0f - size) / 1000.0f);
      TAabb b(mn, mn + TVector3(size, size, size));
      auto o = std::make_unique<CBoundedObject>();
      o->box = b;
      // A level's static pieces subdivide the tree as they go in.
      tree.InsertLimited(o.get(), COctree::kDefaultMaxDepth);
      // Moving the unique_ptr, or regrowing the vector, leaves the object at its address, so the
      // pointer the tree was given stays valid.
      objects.push_back(std::move(o));
      boxes.push_back(b);
      values.emplace_back(BBox(BPoint(b.min.x, b.min.y, b.min.z), BPoint(b.max.x, b.max.y, b.max.z)), i);
    }
    // Building from a range packs the R-tree in bulk instead of inserting values one at a time.
    rtree = bgi::rtree<RValue, bgi::quadratic<16>>(values.begin(), values.end());
    // The count is a power of two so that the benchmarks can wrap their index with & 1023: 1023 is
    // followed by 0.
    for (int i = 0; i < 1024; ++i) {
      TVector3 p(pos(rng), pos(rng), pos(rng));
      queries.emplace_back(p, p + TVector3(2, 2, 2));
      TVector3 d(unit(rng) - 0.5f, unit(rng) - 0.5f, unit(rng) - 0.5f);
      d.Normalize();
      // A ray is stored as its start and its end 500 units away, not as a start and a direction.
      rays.emplace_back(p, p + d * 500.0f);
    }
  }
};

// Built on first use and then shared. The benchmarks call this before their loops and before
// reading the allocation counter, so the build is in neither figure.
CScene& Scene() {
  static CScene scene;
  return scene;
}

bool Meets(const TAabb& a, const TAabb& b) { return BoxesMeet(a, b); }
}  // namespace

static void BM_BoxQuery_Octree(benchmark::State& state) {
  CScene& s = Scene();
  std::vector<CBoundedObject*> out;
  // Reserved before the counter is read, and clear() keeps the capacity, so the result list adds
  // allocations only if a query returns more than 4096 objects.
  out.reserve(4096);
  size_t i = 0;
  long before = gBenchAllocations;
  for (auto _ : state) {
    out.clear();
    s.tree.QueryBox(s.queries[i++ & 1023], &out, 0, 0);
    benchmark::DoNotOptimize(out.data());
  }
  state.counters["allocs/query"] = double(gBenchAllocations - before) / double(state.iterations());
}
BENCHMARK(BM_BoxQuery_Octree);

static void BM_BoxQuery_LinearScan(benchmark::State& state) {
  CScene& s = Scene();
  size_t i = 0;
  for (auto _ : state) {
    const TAabb& q = s.queries[i++ & 1023];
    // Hits are only counted here, while the two tree benchmarks also collect them in a vector.
    int n = 0;
    for (const TAabb& b : s.boxes) n += Meets(b, q);
    benchmark::DoNotOptimize(n);
  }
}
BENCHMARK(BM_BoxQuery_LinearScan);

static void BM_BoxQuery_RTree(benchmark::State& state) {
  CScene& s = Scene();
  std::vector<RValue> out;
  out.reserve(4096);
  size_t i = 0;
  for (auto _ : state) {
    const TAabb& q = s.queries[i++ & 1023];
    out.clear();
    s.rtree.query(bgi::intersects(BBox(BPoint(q.min.x, q.min.y, q.min.z), BPoint(q.max.x, q.max.y, q.max.z))),
                  std::back_inserter(out));
    benchmark::DoNotOptimize(out.data());
  }
}
BENCHMARK(BM_BoxQuery_RTree);

static void BM_RayQuery_Octree(benchmark::State& state) {
  CScene& s = Scene();
  size_t i = 0;
  long before = gBenchAllocations;
  for (auto _ : state) {
    auto& r = s.rays[i++ & 1023];
    // The ray is made anew for each query because intersection tests write their result into it.
    RayInfo ray(r.first, r.second);
    CBoundedObject* hit = nullptr;
    benchmark::DoNotOptimize(s.tree.IntersectRay(ray, &hit, 0, false, 1.0f, 0));
  }
  state.counters["allocs/query"] = double(gBenchAllocations - before) / double(state.iterations());
}
BENCHMARK(BM_RayQuery_Octree);

static void BM_RayQuery_LinearScan(benchmark::State& state) {
  CScene& s = Scene();
  size_t i = 0;
  for (auto _ : state) {
    auto& r = s.rays[i++ & 1023];
    RayInfo ray(r.first, r.second);
    float best = FLT_MAX;
    for (const TAabb& b : s.boxes)
      if (ray.IntersectBox(b) && ray.hit.t < best) best = ray.hit.t;
    benchmark::DoNotOptimize(best);
  }
}
BENCHMARK(BM_RayQuery_LinearScan);
