// The visibility step of the level load: the level's visnodes.bin into the
// octree, or, in the precompute mode, the precompute job on the finished
// tree, after which the process ends.
#include <cstdlib>

#include "core/DebugLog.h"
#include "game/match/SarvokWorld.h"
#include "game/match/level/LevelHooks.h"
#include "game/match/level/LevelLoader.h"
#include "spatial/octree/Octree.h"
#include "spatial/visibility/VisibilityJob.h"
#include "world/debug/VisibilityDebugWindowText.h"

namespace {
// Ends the process without the normal shutdown, as the job's own end.
void (*gExitProcess)(int) = [](int code) { std::_Exit(code); };
}  // namespace

void SetVisibilityJobExit(void (*exitProcess)(int)) {
  gExitProcess = exitProcess ? exitProcess : [](int code) { std::_Exit(code); };
}

void CSarvokLevelLoader::ComputeVisibility() {
  COctree* octree = world.GetOctree();
  DebugPrintf("Octree Nodes Before Visibility: %d\n", octree->CountNodes(0));
  report.bVisibilityLoaded = world.LoadVisibilityNodes(nullptr);
  const VisibilityJob* job = world.pVisibilityJob;
  if (!job) {
    DebugPrintf("Octree Nodes After Visibility: %d\n", octree->CountNodes(0));
    return;
  }
  VisibilityJobParams params;
  params.iMapIndex = job->iLevelIndex;
  params.iDepth = job->iDepth;
  params.iRays = job->iRays;
  params.bBatch = job->bBatch != 0;
  params.iChunkA = job->iChunkA;
  params.iChunkB = job->iChunkB;
  CVisibilityDebugWindowText reporter;
  CVisibilityOccluderFaces* faces =
      GetLevelLoaderHooks().pfnGetOccluderFaces ? GetLevelLoaderHooks().pfnGetOccluderFaces() : nullptr;
  const VisibilityJobResult result = RunVisibilityJob(*octree, params, &reporter, faces);
  gExitProcess(VisibilityJobExitCode(result));
}
