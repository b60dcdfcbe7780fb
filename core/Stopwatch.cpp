/*
 * Times an interval as the difference between two clock readings. Calibration picks the clock, and
 * the mode it sets is shared by every stopwatch, so it must not change between Start and Stop.
 */
#include "core/Stopwatch.h"

#include "platform/PlatformClock.h"

int CStopwatch::iMode = 0;
int64_t CStopwatch::iOverhead = 0;
int CStopwatch::iNesting = 0;

namespace {
__attribute__((noinline)) void EmptyCall() { asm volatile(""); }
}  // namespace

void CStopwatch::Calibrate() {
  iMode = 2;
  uFrequency = plat::GetPerformanceFrequency();
  if (uFrequency == 0) return;
  iMode = 1;
  // The smallest of twenty samples is kept, which drops samples stretched by an interruption; 200
  // ticks stands when none is lower.
  iOverhead = 200;
  for (int i = 0; i < 20; ++i) {
    uint64_t a = plat::GetPerformanceCounter();
    EmptyCall();
    uint64_t b = plat::GetPerformanceCounter();
    int64_t d = static_cast<int64_t>(b - a);
    if (d >= 0 && d < iOverhead) iOverhead = d;
  }
}

void CStopwatch::Start() {
  if (iMode == 0 || uFrequency == 0) Calibrate();
  ++iNesting;
  uStart = (iMode == 1) ? plat::GetPerformanceCounter() : plat::GetProcessClockMs();
}

double CStopwatch::Stop() {
  double seconds;
  if (iMode == 1) {
    int64_t ticks = static_cast<int64_t>(plat::GetPerformanceCounter() - uStart) - iOverhead;
    seconds = static_cast<double>(ticks) / static_cast<double>(uFrequency);
  } else {
    seconds = static_cast<double>(plat::GetProcessClockMs() - uStart) * 0.001;
  }
  --iNesting;
  return seconds;
}
