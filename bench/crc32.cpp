/*
 * Measures UpdateCrc32 throughput over a buffer of one repeated byte, at 1,747 bytes and at 1 MiB
 * (1 << 20).
 */
#include <benchmark/benchmark.h>

#include <vector>

#include "core/Crc32.h"

static void BM_UpdateCrc32(benchmark::State& state) {
  std::vector<uint8_t> data(static_cast<size_t>(state.range(0)), 0x5a);
  for (auto _ : state) benchmark::DoNotOptimize(UpdateCrc32(0, data.data(), static_cast<int>(data.size())));
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * state.range(0));
}
BENCHMARK(BM_UpdateCrc32)->Arg(1747)->Arg(1 << 20);
