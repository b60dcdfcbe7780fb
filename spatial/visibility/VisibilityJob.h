#pragma once
// The precompute job: one chunk of the computation, or the whole job shared
// among any number of processes started alike in one folder. Processes meet
// only through files in the working directory: a chunk pair is claimed by
// creating its marker exclusively, done when its result exists, and the
// process that finds all 36 results and no marker claims the merge the same
// way and writes the merged data as the result of the pair (8, 8).
#include <string>

class COctree;
class CVisibilityDebugInterface;
class CVisibilityOccluderFaces;

struct VisibilityJobParams {
  static constexpr int kMaxDepth = 10;  // node ids are 32-bit
  static constexpr int kMaxRays = 1024;

  int iMapIndex = 0;
  int iDepth = 0;
  int iRays = 0;
  bool bBatch = false;
  // The chunk of a single job: two root octants, or 8 and 8 for the whole
  // tree in one go.
  int iChunkA = 8;
  int iChunkB = 8;
};

enum class VisibilityJobResult {
  Complete,       // single job written, or the batch merged
  Pending,        // this process's share is written; others still compute
  BadParameters,  // nothing was computed
  WriteFailed,    // a result or the merged file could not be written
  MissingData,    // a chunk result vanished or was unreadable at the merge
};

// 0 for Complete and Pending, 2 for BadParameters, 1 otherwise.
int VisibilityJobExitCode(VisibilityJobResult result);

// False (logged) for a depth outside 1..10, rays outside 0..1024, a
// negative map index or chunk, or a chunk above 7 that is not 8 and 8.
bool CheckVisibilityJobParams(const VisibilityJobParams& params);

std::string VisibilityMarkerFileName(int mapIndex, int depth, int rays, int chunkA, int chunkB);

// Runs the job on the tree as the level left it, in the working directory.
// faces may be null (no surface samples).
VisibilityJobResult RunVisibilityJob(COctree& tree, const VisibilityJobParams& params,
                                     CVisibilityDebugInterface* debug, CVisibilityOccluderFaces* faces);
