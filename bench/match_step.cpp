// The world step of a 10-fighter match (two teams of five under their team
// AIs on a floor with its navigation grid: AI, navigation, combat and
// physics, no drawing). BM_MatchStep times single steps over whole matches
// (a new seed whenever one ends); BM_WholeMatch plays one match per
// iteration and reports the median and the worst step of it (thread
// processor time).
#include <benchmark/benchmark.h>

#include "bench/support/AllocationCounter.h"

#include <algorithm>
#include <ctime>
#include <memory>
#include <vector>

#include "core/DebugLog.h"
#include "game/fighters/teamai/HeadlessMatch.h"

namespace {

// The thread's own processor time: a shared machine's preemptions would
// otherwise make the worst step the scheduler's.
double ThreadMicros() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) * 1e6 + static_cast<double>(t.tv_nsec) * 1e-3;
}

HeadlessMatchSettings Settings(uint32_t seed) {
  HeadlessMatchSettings s;
  s.uSeed = seed;
  s.iTeamSize = 5;
  return s;
}

void BM_MatchStep(benchmark::State& state) {
  uint32_t seed = 1;
  auto match = std::make_unique<CHeadlessMatch>(Settings(seed));
  long steps = 0, allocations = 0, teamAIAllocations = 0;
  // After the first two seconds of a match its lists have their storage.
  long lateSteps = 0, lateTeamAIAllocations = 0;
  for (auto _ : state) {
    const long before = gBenchAllocations.load();
    match->StepTeamAIs();
    const long between = gBenchAllocations.load();
    const bool more = match->StepWorld();
    teamAIAllocations += between - before;
    if (match->GetResult().iSteps > 60) lateTeamAIAllocations += between - before, ++lateSteps;
    allocations += gBenchAllocations.load() - before;
    ++steps;
    if (!more) {
      state.PauseTiming();
      match.reset();
      match = std::make_unique<CHeadlessMatch>(Settings(++seed));
      state.ResumeTiming();
    }
  }
  state.counters["allocs_per_step"] = static_cast<double>(allocations) / static_cast<double>(std::max(1l, steps));
  state.counters["teamai_allocs_per_step"] =
      static_cast<double>(teamAIAllocations) / static_cast<double>(std::max(1l, steps));
  state.counters["teamai_allocs_per_late_step"] =
      static_cast<double>(lateTeamAIAllocations) / static_cast<double>(std::max(1l, lateSteps));
  state.counters["matches"] = seed;
}
BENCHMARK(BM_MatchStep)->Unit(benchmark::kMicrosecond);

void BM_WholeMatch(benchmark::State& state) {
  uint32_t seed = 100;
  std::vector<double> times;
  double medianSum = 0.0, worst = 0.0, stepsSum = 0.0;
  int matches = 0;
  for (auto _ : state) {
    state.PauseTiming();
    CHeadlessMatch match(Settings(seed++));
    times.clear();
    state.ResumeTiming();
    for (bool more = true; more;) {
      const double t0 = ThreadMicros();
      more = match.Step();
      times.push_back(ThreadMicros() - t0);
    }
    state.PauseTiming();
    std::sort(times.begin(), times.end());
    medianSum += times[times.size() / 2];
    worst = std::max(worst, times.back());
    stepsSum += static_cast<double>(times.size());
    ++matches;
    state.ResumeTiming();
  }
  state.counters["median_step_us"] = medianSum / std::max(1, matches);
  state.counters["worst_step_us"] = worst;
  state.counters["steps_per_match"] = stepsSum / std::max(1, matches);
}
BENCHMARK(BM_WholeMatch)->Unit(benchmark::kMillisecond)->Iterations(20);

}  // namespace
