// visjob [-l<map>] pvs <depth> rays <count> (batch | childa <a> childb <b>) [nowall] [crash]
// Runs the visibility precompute job on a synthetic level (a floor of
// terrain triangles and a wall across the middle) in the working directory,
// as the program does on a loaded level: one process of a batch, or one
// chunk. "nowall" leaves the wall out; "crash" aborts the process in the
// middle of its first chunk, as a killed job would stop. The exit code is
// the job's.
#include <cstdio>
#include <cstdlib>

#include "core/cmdline/CommandLine.h"
#include "platform/PlatformClock.h"
#include "spatial/visibility/VisibilityDebug.h"
#include "spatial/visibility/VisibilityJob.h"
#include "tests/support/VisibilityScene.h"

namespace {
// The window title's stand-in: the progress line on the standard output,
// at most every two seconds.
class CConsoleProgress : public CVisibilityDebugSilent {
public:
  explicit CConsoleProgress(bool crash) : bCrash(crash) {}
  void ReportProgress(double made, double expected, int a, int b) override {
    if (bCrash) std::abort();
    uint32_t now = plat::GetTimeMs();
    if (now - uLastMs < 2000) return;
    uLastMs = now;
    double elapsed = static_cast<double>((now - uStartTimeMs) / 1000);
    char title[160];
    FormatVisibilityProgressTitle(title, sizeof(title), a, b, made, expected,
                                  VisibilityHoursRemaining(elapsed, made, expected));
    std::printf("%s\n", title);
    std::fflush(stdout);
  }
  void ReportOptimizeComplete(int64_t before, int64_t after) override {
    char title[160];
    FormatVisibilityOptimizeTitle(title, sizeof(title), before, after);
    std::printf("%s\n", title);
  }

private:
  bool bCrash;
  uint32_t uLastMs = 0;
};
}  // namespace

int main(int argc, char** argv) {
  std::string args = BuildArgumentText(argc, argv);
  CommandLineOptions options = ParseCommandLine(args);
  if (!options.IsVisibilityPrecompute()) {
    std::fprintf(stderr, "usage: visjob [-l<map>] pvs <depth> rays <count> (batch | childa <a> childb <b>) "
                         "[nowall] [crash]\n");
    return 2;
  }
  VisibilityJobParams params;
  params.iMapIndex = options.iLevelIndex < 0 ? 0 : options.iLevelIndex;
  params.iDepth = options.iPvsDepth;
  params.iRays = options.iPvsRays;
  params.bBatch = options.bBatch;
  params.iChunkA = options.iChunkA;
  params.iChunkB = options.iChunkB;

  bool wall = FindCommandLineWord(args, "nowall") == std::string_view::npos;
  bool crash = FindCommandLineWord(args, "crash") != std::string_view::npos;
  CVisibilityScene scene(wall);
  CConsoleProgress progress(crash);
  std::printf("Octree Nodes Before Visibility: %d\n", scene.tree.CountNodes(0));
  VisibilityJobResult r = RunVisibilityJob(scene.tree, params, &progress, &scene.faces);
  std::fflush(stdout);
  return VisibilityJobExitCode(r);
}
