/*
 * Turns each progress report into text in one static buffer and puts it in the window title, so a
 * new report replaces the one before.
 */
#include "world/debug/VisibilityDebugWindowText.h"

#include "platform/PlatformClock.h"
#include "platform/window/PlatformWindow.h"

namespace {
// Shared by all three reports, so they must not run on two threads at once.
char gTitle[256];
}

void CVisibilityDebugWindowText::ReportOptimizeComplete(int64_t entriesBefore, int64_t entriesAfter) {
  FormatVisibilityOptimizeTitle(gTitle, sizeof(gTitle), entriesBefore, entriesAfter);
  plat::SetWindowTitle(gTitle);
}

// The integer division drops the fraction: 2999 ms counts as 2 seconds, and the first second as 0.
void CVisibilityDebugWindowText::ReportProgress(double callsMade, double callsExpected, int chunkA, int chunkB) {
  // Whole seconds, as the estimate was tuned for.
  const double elapsed = static_cast<double>((plat::GetTimeMs() - uStartTimeMs) / 1000u);
  FormatVisibilityProgressTitle(gTitle, sizeof(gTitle), chunkA, chunkB, callsMade, callsExpected,
                                VisibilityHoursRemaining(elapsed, callsMade, callsExpected));
  plat::SetWindowTitle(gTitle);
}

void CVisibilityDebugWindowText::ReportOwbProgress(int callsLeft, int) {
  FormatVisibilityOwbTitle(gTitle, sizeof(gTitle), callsLeft);
  plat::SetWindowTitle(gTitle);
}
