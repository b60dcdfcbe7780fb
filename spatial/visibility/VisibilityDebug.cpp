/*
 * Does the arithmetic and title formatting for the progress reports, keeping no state between
 * calls.
 */
#include "spatial/visibility/VisibilityDebug.h"

#include <cstdio>

double VisibilityWorkEstimate(int depth) {
  double w = 0.0;
  double eight = 1.0;
  for (int k = 0; k < depth; ++k) {
    // The first pass counts the previous total as 1, giving 64 - 38 = 26; the second gives 26 + 64
    // * 26 - 38 * 8 = 1386.
    double wPrime = k == 0 ? 1.0 : w;
    w = w + 64.0 * wPrime - 38.0 * eight;
    eight *= 8.0;
  }
  return w;
}

double VisibilityHoursRemaining(double elapsedSeconds, double made, double expected) {
  // The added 1 gives a finite figure before any call is made. With 3600 seconds and 99 of 200
  // calls, 3600 * 200 / 100 - 3600 leaves one hour.
  double denominator = made + 1.0;
  if (denominator < 1.0) denominator = 1.0;
  return (elapsedSeconds * expected / denominator - elapsedSeconds) / 3600.0;
}

void FormatVisibilityProgressTitle(char* out, unsigned size, int chunkA, int chunkB, double made, double expected,
                                   double hoursRemaining) {
  std::snprintf(out, size, "%i%i - Calls made: %.0f out of %.0f. %f Hours Remaining", chunkA, chunkB, made, expected,
                hoursRemaining);
}

void FormatVisibilityOptimizeTitle(char* out, unsigned size, int64_t entriesBefore, int64_t entriesAfter) {
  std::snprintf(out, size, "Optimize Complete - %lld nodes compressed to %lld.", static_cast<long long>(entriesBefore),
                static_cast<long long>(entriesAfter));
}

void FormatVisibilityOwbTitle(char* out, unsigned size, int callsLeft) {
  std::snprintf(out, size, "Doing OWB test: %d calls to IntersectRay() left.", callsLeft);
}
