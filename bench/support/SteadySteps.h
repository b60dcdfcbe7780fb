#pragma once
// Times a scene's step once its shared lists have grown: the cost per item
// (fighter, mover) and step in microseconds, and the allocations per step.
#include <benchmark/benchmark.h>

#include "bench/support/AllocationCounter.h"

template <typename Scene>
void TimeSteadySteps(benchmark::State& state, Scene& scene, int warmUpSteps, int items, const char* perItemCounter) {
  for (int i = 0; i < warmUpSteps; ++i) scene.Step();
  const long before = gBenchAllocations;
  for (auto _ : state) scene.Step();
  const double steps = double(state.iterations());
  state.counters[perItemCounter] = benchmark::Counter(
      steps * items, benchmark::Counter::kIsRate | benchmark::Counter::kInvert, benchmark::Counter::kIs1000);
  state.counters["allocs/step"] = double(gBenchAllocations - before) / steps;
}
