#pragma once
// The frame clock and the high-resolution counter. Tests replace the clock
// with their own so that frame timing can be driven step by step.
#include <cstdint>

namespace plat {

class IClock {
public:
  virtual ~IClock() = default;
  // Milliseconds since an arbitrary start; wraps at 2^32, so callers compare
  // with unsigned differences.
  virtual uint32_t GetTimeMs() = 0;
};

uint32_t GetTimeMs();
// Installs a clock (null restores the system clock).
void SetClock(IClock* clock);

// Monotonic counter and its ticks per second.
uint64_t GetPerformanceCounter();
uint64_t GetPerformanceFrequency();
// Processor time used by the process, in milliseconds.
uint64_t GetProcessClockMs();

void SleepMs(uint32_t ms);

// A clock that only moves when told to.
class CManualClock : public IClock {
public:
  uint32_t GetTimeMs() override { return uNow; }
  void Advance(uint32_t ms) { uNow += ms; }
  void Set(uint32_t ms) { uNow = ms; }

private:
  uint32_t uNow = 0;
};

}  // namespace plat
