#pragma once
// The visibility precompute's progress in the main window's title: the
// remaining hours while pairs are tested, the entry counts once the lists
// are compressed.
#include "spatial/visibility/VisibilityDebug.h"

class CVisibilityDebugWindowText : public CVisibilityDebugInterface {
public:
  void ReportOptimizeComplete(int64_t entriesBefore, int64_t entriesAfter) override;
  void ReportProgress(double callsMade, double callsExpected, int chunkA, int chunkB) override;
  void ReportNode(COctreeNode*, uint32_t, uint32_t) override {}
  void ReportPair(COctreeNode*, COctreeNode*, bool, bool, CVisibilityBuilder*) override {}
  void ReportOwbProgress(int callsLeft, int second) override;
};
