// The offline visibility computation on the synthetic level of the tests (a
// floor of 512 terrain triangles and a wall across the middle, 64 units):
// pair tests per second of a whole-tree run at depth 3 with 17 rays, and the
// wall time of the whole 36-chunk batch run by one visjob process and by as
// many processes as the machine has cores (the speed-up is the ratio).
// Start it with 2>/dev/null: the computation logs every empty hull.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>

#include "platform/PlatformFile.h"
#include "platform/PlatformRandom.h"
#include "spatial/visibility/VisibilityBuilder.h"
#include "spatial/visibility/VisibilityDebug.h"
#include "support/VisibilityScene.h"

namespace {
class CPairCounter : public CVisibilityDebugSilent {
public:
  void ReportPair(COctreeNode*, COctreeNode*, bool, bool, CVisibilityBuilder*) override { ++iPairs; }
  int64_t iPairs = 0;
};

void BM_PairTests(benchmark::State& state) {
  const int depth = static_cast<int>(state.range(0));
  const int rays = static_cast<int>(state.range(1));
  int64_t pairs = 0;
  for (auto _ : state) {
    state.PauseTiming();
    auto scene = std::make_unique<CVisibilityScene>(true);
    plat::SRand(1);
    CPairCounter counter;
    CVisibilityBuilder builder;
    builder.Init(&scene->tree, &counter, &scene->faces);
    state.ResumeTiming();
    builder.Run(depth, rays, 0, CVisibilityBuilder::kWholeTree, CVisibilityBuilder::kWholeTree);
    state.PauseTiming();
    pairs += counter.iPairs;
    builder.Shutdown();
    scene.reset();
    state.ResumeTiming();
  }
  state.counters["pair_tests"] = benchmark::Counter(static_cast<double>(pairs), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_PairTests)->Args({3, 17})->Unit(benchmark::kMillisecond)->UseRealTime();

// processes = 0 means one per core.
void BM_Batch(benchmark::State& state) {
  const std::string exe = plat::GetExecutableDirectory() + "/visjob";
  if (!std::filesystem::exists(exe)) {
    state.SkipWithError("visjob is not built beside the benchmark");
    return;
  }
  int processes = static_cast<int>(state.range(0));
  if (processes == 0) processes = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
  char tmpl[] = "/tmp/sarvok-visbench-XXXXXX";
  const char* dir = ::mkdtemp(tmpl);
  if (!dir) {
    state.SkipWithError("no scratch folder");
    return;
  }
  std::string cmd = "cd " + std::string(dir) + " && (";
  for (int i = 0; i < processes; ++i) cmd += exe + " pvs 3 rays 17 batch > /dev/null 2>&1 & ";
  cmd += "wait)";
  for (auto _ : state) {
    state.PauseTiming();
    std::filesystem::remove(std::string(dir) + "/visnodes_map0_depth3_rays17_Nodes88.bin");
    state.ResumeTiming();
    if (std::system(("bash -c '" + cmd + "'").c_str()) != 0) state.SkipWithError("a visjob process failed");
  }
  state.counters["processes"] = processes;
  if (!std::filesystem::exists(std::string(dir) + "/visnodes_map0_depth3_rays17_Nodes88.bin"))
    state.SkipWithError("the batch did not merge");
  std::filesystem::remove_all(dir);
}
BENCHMARK(BM_Batch)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
}  // namespace
