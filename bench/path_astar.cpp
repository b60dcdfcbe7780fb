// A* over a 10,000-node path graph: a 100 by 100 lattice of two-way links
// with gentle height changes and a few holes, searched corner to corner and
// between fixed scattered pairs. Once the shared queue and the scratch
// list have grown, a search must allocate nothing.
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "objects/path/PathGraph.h"
#include "support/AllocationCounter.h"

namespace {

constexpr int kSide = 100;

C3DPath& Lattice() {
  static C3DPath* graph = [] {
    auto* g = new C3DPath;
    auto at = [](int x, int y) {
      return TVector3(float(x), float(y), 0.5f * std::sin(0.3f * float(x)) * std::cos(0.2f * float(y)));
    };
    for (int y = 0; y < kSide; ++y)
      for (int x = 0; x < kSide; ++x) {
        g->FindOrAddNode(at(x, y), 0.01f);
      }
    for (int y = 0; y < kSide; ++y)
      for (int x = 0; x < kSide; ++x) {
        // Walls with gaps, so searches have to go round.
        bool wall = (x % 20 == 10) && (y % 25 != 3);
        int i = y * kSide + x;
        PathEdge e = g->NewEdge();
        if (x + 1 < kSide && !wall) {
          e.fCost = (at(x + 1, y) - at(x, y)).Length();
          g->AddEdge(i, i + 1, e);
          g->AddEdge(i + 1, i, e);
        }
        if (y + 1 < kSide) {
          e.fCost = (at(x, y + 1) - at(x, y)).Length();
          g->AddEdge(i, i + kSide, e);
          g->AddEdge(i + kSide, i, e);
        }
      }
    return g;
  }();
  return *graph;
}

void Run(benchmark::State& state, const std::vector<std::pair<int, int>>& pairs) {
  C3DPath& g = Lattice();
  std::vector<GraphStep> path;
  path.reserve(kSide * kSide);
  for (auto [a, b] : pairs) {  // warm the queue and scratch list
    path.clear();
    g.FindPath(a, b, &path);
  }
  long before = gBenchAllocations.load();
  size_t k = 0, found = 0, expanded = 0;
  for (auto _ : state) {
    auto [a, b] = pairs[k++ % pairs.size()];
    path.clear();
    found += g.FindPath(a, b, &path);
    expanded += size_t(g.GetExpandedCount());
    benchmark::DoNotOptimize(path.data());
  }
  long made = gBenchAllocations.load() - before;
  double n = double(state.iterations());
  state.counters["allocs_per_search"] = double(made) / n;
  state.counters["found"] = double(found) / n;
  state.counters["expanded"] = double(expanded) / n;
}

void BM_PathAStarCornerToCorner(benchmark::State& state) { Run(state, {{0, kSide * kSide - 1}}); }
BENCHMARK(BM_PathAStarCornerToCorner)->Unit(benchmark::kMicrosecond);

void BM_PathAStarScatteredPairs(benchmark::State& state) {
  std::vector<std::pair<int, int>> pairs;
  uint32_t s = 12345;
  auto next = [&s] {
    s = s * 1664525u + 1013904223u;
    return int((s >> 8) % (kSide * kSide));
  };
  for (int i = 0; i < 64; ++i) pairs.emplace_back(next(), next());
  Run(state, pairs);
}
BENCHMARK(BM_PathAStarScatteredPairs)->Unit(benchmark::kMicrosecond);

}  // namespace
