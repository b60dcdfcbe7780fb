#pragma once
// Interval timer over the high-resolution counter, with the counter-call
// overhead measured once per calibration and subtracted.
#include <cstdint>

class CStopwatch {
public:
  void Calibrate();
  void Start();
  double Stop();  // seconds since Start

  // 0 not calibrated, 1 high-resolution counter, 2 processor clock (ms).
  static int GetMode() { return iMode; }
  // The world sets the mode back to 0 at every step and frame, so the
  // stopwatch used there calibrates anew.
  static void ResetMode() { iMode = 0; }
  static int GetNesting() { return iNesting; }

private:
  uint64_t uFrequency = 0;
  uint64_t uStart = 0;
  static int iMode;
  static int64_t iOverhead;
  static int iNesting;
};
