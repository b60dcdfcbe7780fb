// A whole local match as the game plays it, drawn each step: the
// composition's services, a challenge started through StartMatch on a
// synthetic arena (three fighters a side, team elimination; bare or with a
// small skinned test body each), the player's
// first fighter released and the match begun, then per step the world's
// tick and its frame through the render manager on a rasterizer that
// draws nothing. Reports the median and the worst step of each match
// (thread processor time), which step the worst was, the allocations per
// step (all, after the first two seconds, and those of the frame alone)
// and the triangles that reached the rasterizer.
#include <benchmark/benchmark.h>

#include "bench/support/AllocationCounter.h"

#include <algorithm>
#include <ctime>
#include <filesystem>
#include <memory>
#include <vector>

#include "app/Composition.h"
#include "game/match/MatchStart.h"
#include "game/match/RootGameLogic.h"
#include "game/match/team/TeamSpawn.h"
#include "world/camera/GenericCam.h"
#include "scene/render/RenderManager.h"
#include "support/FighterMeshes.h"
#include "support/MatchTestWorld.h"
#include "support/NullSceneRasterizer.h"

namespace {

constexpr float kDt = 1.0f / 30.0f;
constexpr int kTeamSize = 3;
constexpr int kMaxSteps = 30 * 600;

double ThreadMicros() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) * 1e6 + static_cast<double>(t.tv_nsec) * 1e-3;
}

// The rules, the challenge and the arena, once for the binary.
struct CArena {
  CArena() {
    InstallServices();
    combattest::LoadTestRules();
    std::vector<std::unique_ptr<CSarvokOpponentInfo>> jackals;
    for (int i = 0; i < kTeamSize; ++i) jackals.push_back(matchtest::Opponent("Jackal", kOpponentSarvok, 0));
    matchtest::AddChallenge(std::move(jackals));
    MeshDescription terrain = leveltest::Terrain();
    const float z = combattest::CombatWorldTest::kStandHeight;
    for (float y : {-10.0f, -13.0f, -16.0f}) {
      terrain.vAttributes.push_back(leveltest::Marker(levelmarker::kStartPosition, leveltest::Words({1}), {-3, y, z}));
      terrain.vAttributes.push_back(leveltest::Marker(levelmarker::kStartPosition, leveltest::Words({2}), {3, y, z}));
    }
    ok = level.WriteTerrain(terrain);
    // The fighters' body meshes are found by relative names: the binary
    // runs in the scratch folder, where the test fighter stands in for them
    // while a match wants bodies.
    std::filesystem::create_directories(level.dir.Path() + "/data/creatures/SarvokRaven");
    ok = ok && WriteMesh(fightermesh::Fighter(), level.dir.Path() + "/body.mesh");
    std::filesystem::current_path(level.dir.Path());
    level.WriteFile("navpath.bin", {'g', 'r', 'i', 'd'});
  }
  // Without the body mesh the fighters stand as bare collision spheres.
  void UseBodies(bool bodies) {
    const std::filesystem::path body = "data/creatures/SarvokRaven/Raven.mesh";
    std::error_code e;
    if (!bodies) std::filesystem::remove(body, e);
    else if (!std::filesystem::exists(body)) std::filesystem::copy_file("body.mesh", body, e);
  }
  leveltest::CSyntheticLevel level;
  bool ok = false;
};

CArena& Arena() {
  static CArena arena;
  return arena;
}

// Counts what reaches the device, so the figures show the scene was drawn.
class CCountingRasterizer : public CNullSceneRasterizer {
public:
  void DrawTriangles(const TLVertex*, int, const uint16_t*, int triangleCount, CTexture*, CTexture*, float) override {
    lTriangles += triangleCount;
  }
  long lTriangles = 0;
};

// One run of the program from the team selection to the first step.
struct CMatchRun {
  explicit CMatchRun(uint32_t seed) : run(Arena().level.sFolder) {
    plat::SRand(seed);
    CSarvokTeamSettings& team = *run.world.GetPlayerTeam();
    team.record.SetName("Ravens");
    for (int n = 0; n < kTeamSize; ++n) {
      char name[24];
      std::snprintf(name, sizeof name, "Raven %d", n);
      team.AddFighter(FighterRecord::Make(name, 10, 10, 10, 0));
      team.SelectedFighters.push_back(n);
    }
    MatchStartRequest request;
    request.pTeam = &team;
    started = StartMatch(run.world, request);
    if (!started) return;
    StartLocalFighters(run.world);  // the first fighter released, the match begun
    CGenericCam* camera = run.world.GetCurrentCamera();
    started = camera && rm.Attach(&raster, camera->view, nullptr, nullptr, 0);
    run.world.SetRenderManager(&rm);
  }
  ~CMatchRun() { run.world.SetRenderManager(nullptr); }
  // False once the results are up.
  bool Step() {
    run.world.Tick(kDt);
    const long drawn = gBenchAllocations.load();
    run.world.Render(&rm, 0.0f);
    lDrawAllocations += gBenchAllocations.load() - drawn;
    CRootGameLogic* logic = run.world.GetCurrentGameLogic();
    return logic && logic->GetResultsPushCount() == 0 && ++steps < kMaxSteps;
  }
  leveltest::CSyntheticLevel::Run run;
  CCountingRasterizer raster;
  CRenderManager rm;
  bool started = false;
  int steps = 0;
  long lDrawAllocations = 0;
};

void BM_DrawnMatch(benchmark::State& state) {
  if (!Arena().ok) {
    state.SkipWithError("the arena was not written");
    return;
  }
  Arena().UseBodies(state.range(0) != 0);
  uint32_t seed = 200;
  std::vector<double> times;
  double medianSum = 0.0, worst = 0.0, stepsSum = 0.0, allocations = 0.0, triangles = 0.0, drawAllocations = 0.0;
  // Past the first two seconds the match's lists have their storage.
  double lateAllocations = 0.0, lateSteps = 0.0;
  double worstAt = 0.0;  // the step of a match the worst step was
  int capped = 0;        // matches stopped at ten minutes
  int matches = 0;
  for (auto _ : state) {
    state.PauseTiming();
    auto match = std::make_unique<CMatchRun>(seed++);
    if (!match->started) {
      state.SkipWithError("the match did not start");
      return;
    }
    times.clear();
    times.reserve(kMaxSteps);
    const long before = gBenchAllocations.load();
    state.ResumeTiming();
    long lateBefore = before;
    for (bool more = true; more;) {
      if (match->steps == 60) lateBefore = gBenchAllocations.load();
      const double t0 = ThreadMicros();
      more = match->Step();
      times.push_back(ThreadMicros() - t0);
    }
    state.PauseTiming();
    allocations += static_cast<double>(gBenchAllocations.load() - before);
    if (match->steps > 60) {
      lateAllocations += static_cast<double>(gBenchAllocations.load() - lateBefore);
      lateSteps += static_cast<double>(times.size() - 60);
    }
    triangles += static_cast<double>(match->raster.lTriangles);
    drawAllocations += static_cast<double>(match->lDrawAllocations);
    const auto slowest = std::max_element(times.begin(), times.end());
    if (*slowest > worst) worstAt = static_cast<double>(slowest - times.begin());
    std::sort(times.begin(), times.end());
    medianSum += times[times.size() / 2];
    worst = std::max(worst, times.back());
    stepsSum += static_cast<double>(times.size());
    ++matches;
    if (match->steps >= kMaxSteps) ++capped;
    match.reset();
    state.ResumeTiming();
  }
  state.counters["median_step_us"] = medianSum / std::max(1, matches);
  state.counters["worst_step_us"] = worst;
  state.counters["worst_step_index"] = worstAt;
  state.counters["matches_capped"] = capped;
  state.counters["steps_per_match"] = stepsSum / std::max(1, matches);
  state.counters["allocs_per_step"] = allocations / std::max(1.0, stepsSum);
  state.counters["draw_allocs_per_step"] = drawAllocations / std::max(1.0, stepsSum);
  state.counters["allocs_per_late_step"] = lateAllocations / std::max(1.0, lateSteps);
  state.counters["triangles_per_step"] = triangles / std::max(1.0, stepsSum);
}
// 0: fighters as collision spheres; 1: with skinned body meshes.
BENCHMARK(BM_DrawnMatch)->ArgName("bodies")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
