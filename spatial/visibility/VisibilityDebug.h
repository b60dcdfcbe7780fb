#pragma once
// What the offline visibility computation tells its caller while it runs:
// classification, pair verdicts and the progress of the work estimate. The
// game side shows the progress in the main window's title.
#include <cstdint>

class COctreeNode;
class CVisibilityBuilder;

class CVisibilityDebugInterface {
public:
  virtual ~CVisibilityDebugInterface() = default;

  virtual void ReportOptimizeComplete(int64_t entriesBefore, int64_t entriesAfter) = 0;
  // The counts come from the work estimate, which outgrows 32 bits from
  // depth 6, so they travel as doubles.
  virtual void ReportProgress(double callsMade, double callsExpected, int chunkA, int chunkB) = 0;
  virtual void ReportNode(COctreeNode* node, uint32_t classification, uint32_t flags) = 0;
  virtual void ReportPair(COctreeNode* a, COctreeNode* b, bool visible, bool decided, CVisibilityBuilder* builder) = 0;
  virtual void ReportOwbProgress(int callsLeft, int second) = 0;

  // Milliseconds of the platform clock when the current run started; the
  // builder stamps it.
  uint32_t uStartTimeMs = 0;
};

// A reporter that ignores everything, for callers without a display.
class CVisibilityDebugSilent : public CVisibilityDebugInterface {
public:
  void ReportOptimizeComplete(int64_t, int64_t) override {}
  void ReportProgress(double, double, int, int) override {}
  void ReportNode(COctreeNode*, uint32_t, uint32_t) override {}
  void ReportPair(COctreeNode*, COctreeNode*, bool, bool, CVisibilityBuilder*) override {}
  void ReportOwbProgress(int, int) override {}
};

// W(d): the number of pair tests a run to depth d makes at most; W(1) = 26,
// W(5) = 368934762, exact in a double far beyond any depth a node id allows.
double VisibilityWorkEstimate(int depth);

// Hours left when `made` of `expected` calls took `elapsedSeconds` (whole
// seconds): (e * expected / (made + 1) - e) / 3600. Never divides by zero.
double VisibilityHoursRemaining(double elapsedSeconds, double made, double expected);

// The window-title texts of the progress reports (buffers of at least 128
// bytes; the text is cut to fit).
void FormatVisibilityProgressTitle(char* out, unsigned size, int chunkA, int chunkB, double made, double expected,
                                   double hoursRemaining);
void FormatVisibilityOptimizeTitle(char* out, unsigned size, int64_t entriesBefore, int64_t entriesAfter);
void FormatVisibilityOwbTitle(char* out, unsigned size, int callsLeft);
