#pragma once
// Counts heap allocations made by the benchmark binary that includes it
// (once: it replaces the global operator new), so benchmarks can show that
// a query path allocates nothing.
#include <atomic>
#include <cstdlib>
#include <new>

inline std::atomic<long> gBenchAllocations{0};

void* operator new(size_t n) {
  ++gBenchAllocations;
  if (void* p = std::malloc(n ? n : 1)) return p;
  throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, size_t) noexcept { std::free(p); }
