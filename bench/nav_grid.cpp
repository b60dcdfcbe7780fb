// The arena navigation grid: the build of 100 by 100 cells (ground drop of
// every cell and the flood from a start point) over a floor of tiles with
// walls and raised platforms, and A* over the built grid with 20 fighters
// standing in it, each searching in turn. Once warm a search must allocate
// nothing.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "core/DebugLog.h"
#include "game/fighters/nav/NavGrid.h"
#include "platform/PlatformRandom.h"
#include "spatial/octree/Octree.h"
#include "support/AllocationCounter.h"
#include "support/TerrainBox.h"

namespace {

constexpr int kSide = 100;
constexpr float kOrigin = 10.0f;
constexpr int kFighters = 20;

// Floor tiles of 4 by 4, walls with gaps every 20 columns, and a few
// platforms a step or a ledge high.
struct Arena {
  Arena() {
    octree.Rebuild(TAabb{{0, 0, -64}, {128, 128, 64}});
    auto add = [this](const TAabb& b) {
      blocks.push_back(std::make_unique<CTerrainBox>(b));
      octree.Insert(blocks.back().get());
    };
    for (int y = 0; y < 26; ++y)
      for (int x = 0; x < 26; ++x) {
        const float x0 = kOrigin - 2 + 4.0f * x, y0 = kOrigin - 2 + 4.0f * y;
        add({{x0, y0, -1}, {x0 + 4, y0 + 4, 0}});
      }
    for (int w = 1; w < 5; ++w) {
      const float x = kOrigin + 20.0f * w;
      add({{x - 0.5f, kOrigin - 2, 0}, {x + 0.5f, kOrigin + 40, 3}});
      add({{x - 0.5f, kOrigin + 46, 0}, {x + 0.5f, kOrigin + 102, 3}});
    }
    for (int p = 0; p < 10; ++p) {
      const float x = kOrigin + 5 + 9.0f * p, y = kOrigin + 60 + (p % 3) * 9.0f;
      add({{x, y, 0}, {x + 3, y + 3, (p % 2) ? 0.8f : 1.6f}});
    }
  }
  COctree octree;
  std::vector<std::unique_ptr<CTerrainBox>> blocks;
};

Arena& TheArena() {
  static Arena arena;
  return arena;
}

void Build(CNavGrid& grid) {
  grid.SetLayout({kOrigin, kOrigin, 0}, kSide, kSide);
  grid.AllocateNodes();
  grid.FloodFromPoint({kOrigin + 3, kOrigin + 3, 0});
}

void BM_NavGridBuild100x100(benchmark::State& state) {
  TheArena();
  int walkable = 0;
  for (auto _ : state) {
    CNavGrid grid(nullptr);
    Build(grid);
    walkable = 0;
    for (const CGridNode& n : grid.vNodes) walkable += n.IsWalkable() ? 1 : 0;
    benchmark::DoNotOptimize(walkable);
  }
  state.counters["walkable"] = walkable;
}
BENCHMARK(BM_NavGridBuild100x100)->Unit(benchmark::kMillisecond);

void BM_NavGridSearch20Fighters(benchmark::State& state) {
  TheArena();
  static CNavGrid grid(nullptr);
  static bool built = false;
  if (!built) {
    Build(grid);
    built = true;
  }
  std::vector<int> walkable;
  for (const CGridNode& n : grid.vNodes)
    if (n.IsWalkable()) walkable.push_back(n.iIndex);
  plat::SRand(11);
  auto pick = [&walkable]() {
    return walkable[static_cast<size_t>(plat::Rand() * 32768 + plat::Rand()) % walkable.size()];
  };
  int cells[kFighters];
  for (int f = 0; f < kFighters; ++f) cells[f] = grid.UpdateOccupancy(-1, 100 + f, grid.GetNode(pick())->position);
  std::vector<int> goals(256);
  for (int& g : goals) g = pick();
  std::vector<int> path;
  path.reserve(kSide * kSide);
  // Warm: the shared queue and the lists reach their sizes.
  for (int i = 0; i < 64; ++i) grid.FindPath(100, -1, cells[0], goals[static_cast<size_t>(i)], path, false);

  long searches = 0, found = 0;
  const long before = gBenchAllocations.load();
  size_t next = 0;
  for (auto _ : state) {
    const int f = static_cast<int>(searches % kFighters);
    const int target = 100 + (f + 1) % kFighters;
    found += grid.FindPath(100 + f, target, cells[f], goals[next], path, false) ? 1 : 0;
    next = (next + 1) % goals.size();
    ++searches;
  }
  const long made = gBenchAllocations.load() - before;
  state.counters["allocs_per_search"] = static_cast<double>(made) / static_cast<double>(searches);
  state.counters["found"] = static_cast<double>(found) / static_cast<double>(searches);
}
BENCHMARK(BM_NavGridSearch20Fighters)->Unit(benchmark::kMicrosecond);

}  // namespace
