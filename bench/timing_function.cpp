// Evaluating a five-term timing function.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <vector>

#include "bench/support/AllocationCounter.h"
#include "core/timing/TimingFunction.h"

namespace {

// The machine is shared: the fastest repetition is the one least disturbed.
double MinOf(const std::vector<double>& v) { return *std::min_element(v.begin(), v.end()); }

// Parses the text once, then times Evaluate while t sweeps from 0 to tEnd in steps of 0.013, so
// the result is an average over the curve and not the cost of one time point. With tEnd = 10 a
// sweep takes about 770 calls.
void Run(benchmark::State& state, const char* text, float tEnd) {
  std::vector<uint8_t> s;
  TimingFunction::Parse(text, s);
  float t = 0;
  // Read after Parse, so that allocations made while filling s are not charged to the evaluations.
  long before = gBenchAllocations;
  for (auto _ : state) {
    benchmark::DoNotOptimize(TimingFunction::Evaluate(s, t));
    t += 0.013f;
    // Wraps right after the step, so Evaluate is never given a t above tEnd.
    if (t > tEnd) t = 0;
  }
  state.counters["allocs/eval"] = double(gBenchAllocations - before) / double(state.iterations());
}

void BM_TimingFunctionEvaluate(benchmark::State& state) {
  Run(state,
      "function( type=SMOOTH_SPIKE, P ) * 2 + function( type=LINEAR_RISE, period=3 ) - function( type=NOISE, P ) + "
      "function( type=(0, 1, 0.5), P ) * function( type=FAST_FALL, mask=0.5, P )",
      10);
}
BENCHMARK(BM_TimingFunctionEvaluate)->Repetitions(5)->ComputeStatistics("min", MinOf);

// Five plain terms summed: the simplest five-term shape.
void BM_TimingFunctionEvaluateSum5(benchmark::State& state) {
  // With tEnd = 1 a sweep is about 77 evaluations long.
  Run(state,
      "function(type=LINEAR_RISE) + function(type=SMOOTH_SPIKE) + function(type=LINEAR_FALL) + "
      "function(type=FAST_RISE) + function(type=SLOW_FALL)",
      1);
}
BENCHMARK(BM_TimingFunctionEvaluateSum5)->Repetitions(5)->ComputeStatistics("min", MinOf);

}  // namespace
