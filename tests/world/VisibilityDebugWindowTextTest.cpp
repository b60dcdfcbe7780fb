#include <gtest/gtest.h>

#include <string>

#include "platform/PlatformClock.h"
#include "platform/window/PlatformWindow.h"
#include "spatial/visibility/VisibilityDebug.h"
#include "world/debug/VisibilityDebugWindowText.h"

TEST(VisibilityDebugWindowText, TitlesShowProgressAndTheOptimization) {
  plat::CManualClock clock;
  plat::SetClock(&clock);
  clock.Set(5000);
  CVisibilityDebugWindowText text;
  text.uStartTimeMs = 5000;
  // Nothing made and no time gone: no division by zero, no hours left.
  text.ReportProgress(0, 87658, 0, 4);
  EXPECT_EQ(std::string(plat::GetWindowTitle()), "04 - Calls made: 0 out of 87658. 0.000000 Hours Remaining");
  // An hour for a tenth of a count beyond 32 bits: nine hours to go.
  clock.Advance(3600 * 1000 + 999);
  const double expected = VisibilityWorkEstimate(6);
  text.ReportProgress(expected / 10 - 1, expected, 8, 8);
  EXPECT_EQ(std::string(plat::GetWindowTitle()),
            "88 - Calls made: 2397951434 out of 23979514346. 9.000000 Hours Remaining");
  text.ReportOptimizeComplete(7184, 72);
  EXPECT_EQ(std::string(plat::GetWindowTitle()), "Optimize Complete - 7184 nodes compressed to 72.");
  text.ReportOwbProgress(12, 99);
  EXPECT_EQ(std::string(plat::GetWindowTitle()), "Doing OWB test: 12 calls to IntersectRay() left.");
  plat::SetClock(nullptr);
}
