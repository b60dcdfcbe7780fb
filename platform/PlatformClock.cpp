/*
 * Reads the system clocks, and lets an installed IClock replace the millisecond clock alone: the
 * performance counter, process time and SleepMs stay on real time.
 */
#include "platform/PlatformClock.h"

#include <time.h>

namespace plat {
namespace {
IClock* gClock = nullptr;

uint64_t MonotonicNs() {
  timespec ts;
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return static_cast<uint64_t>(ts.tv_sec) * 1000000000ull + static_cast<uint64_t>(ts.tv_nsec);
}
}  // namespace

uint32_t GetTimeMs() {
  if (gClock) return gClock->GetTimeMs();
  return static_cast<uint32_t>(MonotonicNs() / 1000000ull);
}

// The pointer is kept, not owned, so the clock must outlive its use here.
void SetClock(IClock* clock) { gClock = clock; }

uint64_t GetPerformanceCounter() { return MonotonicNs(); }
uint64_t GetPerformanceFrequency() { return 1000000000ull; }

uint64_t GetProcessClockMs() {
  timespec ts;
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
  return static_cast<uint64_t>(ts.tv_sec) * 1000ull + static_cast<uint64_t>(ts.tv_nsec) / 1000000ull;
}

void SleepMs(uint32_t ms) {
  // 1500 ms becomes 1 s and 500000000 ns.
  timespec ts{static_cast<time_t>(ms / 1000), static_cast<long>((ms % 1000) * 1000000l)};
  nanosleep(&ts, nullptr);
}

}  // namespace plat
