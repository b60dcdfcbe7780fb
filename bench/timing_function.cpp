// Evaluating a five-term timing function.
#include <benchmark/benchmark.h>

#include <vector>

#include "core/timing/TimingFunction.h"

static void BM_TimingFunctionEvaluate(benchmark::State& state) {
  std::vector<uint8_t> s;
  TimingFunction::Parse(
      "function( type=SMOOTH_SPIKE, P ) * 2 + function( type=LINEAR_RISE, period=3 ) - function( type=NOISE, P ) + "
      "function( type=(0, 1, 0.5), P ) * function( type=FAST_FALL, mask=0.5, P )",
      s);
  float t = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(TimingFunction::Evaluate(s, t));
    t += 0.013f;
    if (t > 10) t = 0;
  }
}
BENCHMARK(BM_TimingFunctionEvaluate);

// Five plain terms summed: the simplest five-term shape.
static void BM_TimingFunctionEvaluateSum5(benchmark::State& state) {
  std::vector<uint8_t> s;
  TimingFunction::Parse(
      "function(type=LINEAR_RISE) + function(type=SMOOTH_SPIKE) + function(type=LINEAR_FALL) + "
      "function(type=FAST_RISE) + function(type=SLOW_FALL)",
      s);
  float t = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(TimingFunction::Evaluate(s, t));
    t += 0.013f;
    if (t > 1) t = 0;
  }
}
BENCHMARK(BM_TimingFunctionEvaluateSum5);
