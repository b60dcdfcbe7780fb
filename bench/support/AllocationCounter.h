#pragma once
// Counts heap allocations made by the benchmark binary that includes it
// (once: it replaces the global operator new), so benchmarks can show that
// a query path allocates nothing.
#include <atomic>
#include <cstdlib>
#include <new>

inline std::atomic<long> gBenchAllocations{0};

[[gnu::noinline]] void* operator new(size_t n) {
  ++gBenchAllocations;
  if (void* p = std::malloc(n ? n : 1)) return p;
  throw std::bad_alloc();
}
// Kept out of line: once inlined next to the replaced new, the compiler takes
// the malloc/free pair for a mismatch with the operator pair.
[[gnu::noinline]] void operator delete(void* p) noexcept { std::free(p); }
[[gnu::noinline]] void operator delete(void* p, size_t) noexcept { std::free(p); }
