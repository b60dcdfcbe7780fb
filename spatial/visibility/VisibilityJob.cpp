/*
 * Checks a job's parameters, then either computes one chunk and writes its result, or works
 * through the batch. In a batch the process takes each pair that has neither result nor marker,
 * computes it under its own marker, and afterwards looks at whether the batch is complete. If it
 * is, one process joins the chunk files into a single buffer, loads that into the tree and writes
 * the tree out as the merged result. The order of file operations carries the coordination: marker
 * before computing, result before the marker goes, merged file verified before the chunks go.
 */
#include "spatial/visibility/VisibilityJob.h"

#include <cstdio>
#include <cstring>
#include <vector>

#include "core/DebugLog.h"
#include "platform/PlatformFile.h"
#include "platform/PlatformRandom.h"
#include "spatial/octree/Octree.h"
#include "spatial/octree/VisibilityFile.h"
#include "spatial/visibility/VisibilityBuilder.h"
#include "spatial/visibility/VisibilityChunkFile.h"

namespace {
constexpr int kWhole = CVisibilityBuilder::kWholeTree;

struct ChunkPair {
  int a, b;
};

// b starts at a, so (3, 5) is listed and (5, 3) is not: 8 + 7 + ... + 1 = 36 pairs. The claiming
// loop, the completeness check and the merge all walk this list, so they agree on which files make
// up a batch.
std::vector<ChunkPair> AllPairs() {
  std::vector<ChunkPair> pairs;
  for (int a = 0; a < 8; ++a)
    for (int b = a; b < 8; ++b) pairs.push_back({a, b});
  return pairs;
}

std::string ResultName(const VisibilityJobParams& p, int a, int b) {
  return VisibilityChunkFileName(p.iMapIndex, p.iDepth, p.iRays, a, b);
}

std::string MarkerName(const VisibilityJobParams& p, int a, int b) {
  return VisibilityMarkerFileName(p.iMapIndex, p.iDepth, p.iRays, a, b);
}

// Its content is its own name with the terminating zero.
plat::ExclusiveCreate Claim(const std::string& marker) {
  return plat::CreateFileExclusive(marker, marker.c_str(), marker.size() + 1);
}

// Each chunk starts the generator afresh, so a chunk's result does not
// depend on which process computed it or what it computed before.
void SeedForChunk(int a, int b) { plat::SRand(static_cast<uint32_t>(1 + a * 8 + b)); }

bool ComputeAndWrite(COctree& tree, const VisibilityJobParams& p, int a, int b, CVisibilityDebugInterface* debug,
                     CVisibilityOccluderFaces* faces) {
  // Numbers above 7 fold to 8, so every whole-tree run gets seed 1 + 64 + 8 = 73. Octant pairs get
  // distinct seeds from 1 to 64; (2, 5) gives 22.
  SeedForChunk(a > 7 ? 8 : a, b > 7 ? 8 : b);
  CVisibilityBuilder builder;
  builder.Init(&tree, debug, faces);
  builder.Run(p.iDepth, p.iRays, 0, a, b);
  // The computed lists sit on the tree's nodes, so the writer needs the tree and not the builder.
  bool written = WriteVisibilityNodes(tree, true, p.iMapIndex, p.iDepth, p.iRays, a, b);
  builder.Shutdown();
  return written;
}

// Complete when no chunk marker remains and every result exists. Markers
// left behind are named, since only a person can tell a crashed job from a
// running one.
bool BatchComplete(const VisibilityJobParams& p, bool log) {
  bool complete = true;
  for (const ChunkPair& c : AllPairs()) {
    std::string marker = MarkerName(p, c.a, c.b);
    // The marker is looked at first because a result is written while its marker still stands, so
    // a result beside a marker may be half written. The loop runs on after a gap so that every
    // leftover marker gets logged.
    if (plat::FileExists(marker)) {
      if (log)
        DebugPrintf("Visibility batch incomplete: marker '%s' remains; if no process is computing that chunk, "
                    "delete the marker by hand and run the batch again.\n",
                    marker.c_str());
      complete = false;
    } else if (!plat::FileExists(ResultName(p, c.a, c.b))) {
      complete = false;
    }
  }
  return complete;
}

// Validates and joins all chunk files in memory before touching the tree, so a missing or damaged
// chunk leaves the tree's lists as they were. RunBatch calls it only while holding the merge
// marker.
VisibilityJobResult Merge(COctree& tree, const VisibilityJobParams& p) {
  const std::vector<ChunkPair> pairs = AllPairs();
  std::vector<std::vector<uint8_t>> chunks(pairs.size());
  uint64_t records = 0;
  // One 4-byte count heads the merged data, and each chunk adds its size less its own count:
  // chunks of 24 and 44 bytes give 4 + 20 + 40 = 64.
  size_t total = 4;
  bool missing = false;
  for (size_t i = 0; i < pairs.size(); ++i) {
    std::string name = ResultName(p, pairs[i].a, pairs[i].b);
    uint32_t m = 0;
    if (!plat::ReadWholeFile(name, chunks[i]) || !CheckVisibilityChunk(chunks[i].data(), chunks[i].size(), &m)) {
      DebugPrintf("Missing vis data!!!!!!!!!!.\n");
      DebugPrintf("Visibility merge: '%s' is missing or damaged\n", name.c_str());
      chunks[i].clear();
      missing = true;
      continue;
    }
    records += m;
    total += chunks[i].size() - 4;
  }
  // A merge without every chunk would install a visibility set with holes
  // as if it were whole; the chunk files stay for another attempt.
  if (missing) return VisibilityJobResult::MissingData;
  // The sum is kept in 64 bits because 36 counts of 32 bits each can exceed the 32-bit count
  // field.
  if (records > 0xFFFFFFFFull) {
    DebugPrintf("Visibility merge: %llu records do not fit the file\n", static_cast<unsigned long long>(records));
    return VisibilityJobResult::MissingData;
  }
  std::vector<uint8_t> merged;
  merged.reserve(total);
  const uint32_t count = static_cast<uint32_t>(records);
  // The count goes out low byte first: 300 becomes 2C 01 00 00 in hex.
  for (int s = 0; s < 4; ++s) merged.push_back(static_cast<uint8_t>(count >> (8 * s)));
  // Skipping 4 bytes is valid for every chunk here, since the check above refuses anything
  // shorter.
  for (const std::vector<uint8_t>& c : chunks) merged.insert(merged.end(), c.begin() + 4, c.end());

  // The tree may still carry lists from chunks this process computed itself; they are dropped so
  // that the result comes from the chunk files alone.
  if (tree.GetRoot()) tree.GetRoot()->ClearVisLists();
  if (!tree.MergeVisData(merged.data(), merged.size())) {
    DebugPrintf("Visibility merge: the chunk data does not fit this octree\n");
    return VisibilityJobResult::MissingData;
  }
  if (!WriteVisibilityNodes(tree, true, p.iMapIndex, p.iDepth, p.iRays, kWhole, kWhole))
    return VisibilityJobResult::WriteFailed;
  // Read back what was written before the chunks it came from are deleted.
  std::vector<uint8_t> expected(tree.GetVisDataSize());
  tree.WriteVisData(expected.data());
  std::vector<uint8_t> back;
  std::string mergedName = ResultName(p, kWhole, kWhole);
  if (!plat::ReadWholeFile(mergedName, back) || back != expected) {
    DebugPrintf("Visibility merge: '%s' does not read back as written; the chunk results are kept\n",
                mergedName.c_str());
    return VisibilityJobResult::WriteFailed;
  }
  for (const ChunkPair& c : pairs) plat::DeleteFile(ResultName(p, c.a, c.b));
  DebugPrintf("Visibility merge: %u records written to '%s'\n", count, mergedName.c_str());
  return VisibilityJobResult::Complete;
}

// Makes one pass over the pairs and does not wait for other processes: pairs they hold are
// skipped, and Pending is returned if any is unfinished at the end.
VisibilityJobResult RunBatch(COctree& tree, const VisibilityJobParams& p, CVisibilityDebugInterface* debug,
                             CVisibilityOccluderFaces* faces) {
  bool writeFailed = false;
  for (const ChunkPair& c : AllPairs()) {
    const std::string result = ResultName(p, c.a, c.b);
    const std::string marker = MarkerName(p, c.a, c.b);
    if (plat::FileExists(result) || plat::FileExists(marker)) continue;
    plat::ExclusiveCreate claim = Claim(marker);
    if (claim == plat::ExclusiveCreate::AlreadyExists) continue;
    // A marker that cannot be created does not stop the work. The chunk is computed unclaimed, at
    // the risk of another process doing it too, and the Created tests below keep this process from
    // deleting a marker it did not make.
    if (claim == plat::ExclusiveCreate::Failed) LogFileCreateError(marker);
    // Another process may have finished the pair between the look and the
    // claim.
    if (plat::FileExists(result)) {
      if (claim == plat::ExclusiveCreate::Created) plat::DeleteFile(marker);
      continue;
    }
    // A failed write is remembered, not returned at once, so the remaining chunks still get
    // computed.
    if (!ComputeAndWrite(tree, p, c.a, c.b, debug, faces)) writeFailed = true;
    // The marker goes even when the write failed, which leaves the pair free for a later run to
    // claim.
    if (claim == plat::ExclusiveCreate::Created) plat::DeleteFile(marker);
  }
  if (writeFailed) return VisibilityJobResult::WriteFailed;
  if (!BatchComplete(p, true)) return VisibilityJobResult::Pending;

  // Several processes can see the batch complete at once: only the one that
  // creates the merge marker merges.
  const std::string mergeMarker = MarkerName(p, kWhole, kWhole);
  plat::ExclusiveCreate claim = Claim(mergeMarker);
  if (claim == plat::ExclusiveCreate::AlreadyExists) {
    DebugPrintf("Visibility batch: another process is merging (marker '%s'); if none is, delete the marker by hand "
                "and run the batch again.\n",
                mergeMarker.c_str());
    return VisibilityJobResult::Pending;
  }
  // Unlike a chunk, the merge never goes ahead unclaimed, because it deletes the files that
  // another merging process would be reading.
  if (claim == plat::ExclusiveCreate::Failed) {
    LogFileCreateError(mergeMarker);
    return VisibilityJobResult::WriteFailed;
  }
  // A merge that finished while this process looked has deleted the chunks.
  VisibilityJobResult r = BatchComplete(p, false) ? Merge(tree, p) : VisibilityJobResult::Pending;
  // Removed whatever the outcome, so that a failed merge can be tried again.
  plat::DeleteFile(mergeMarker);
  return r;
}
}  // namespace

// Pending counts as success because this process has done its share; WriteFailed and MissingData
// take the default.
int VisibilityJobExitCode(VisibilityJobResult result) {
  switch (result) {
    case VisibilityJobResult::Complete:
    case VisibilityJobResult::Pending:
      return 0;
    case VisibilityJobResult::BadParameters:
      return 2;
    default:
      return 1;
  }
}

// Map 3, depth 5, 16 rays and pair (0, 7) give visnodes_map3_depth5_rays16_Nodes07.xxx. Depth and
// rays are part of the name, so batches with other settings do not block each other.
std::string VisibilityMarkerFileName(int mapIndex, int depth, int rays, int chunkA, int chunkB) {
  char name[160];
  std::snprintf(name, sizeof(name), "visnodes_map%i_depth%i_rays%i_Nodes%i%i.xxx", mapIndex, depth, rays, chunkA,
                chunkB);
  return name;
}

bool CheckVisibilityJobParams(const VisibilityJobParams& p) {
  if (p.iDepth < 1 || p.iDepth > VisibilityJobParams::kMaxDepth) {
    DebugPrintf("Visibility job: pvs depth %d is outside 1..%d\n", p.iDepth, VisibilityJobParams::kMaxDepth);
    return false;
  }
  if (p.iRays < 0 || p.iRays > VisibilityJobParams::kMaxRays) {
    DebugPrintf("Visibility job: ray count %d is outside 0..%d\n", p.iRays, VisibilityJobParams::kMaxRays);
    return false;
  }
  if (p.iMapIndex < 0) {
    DebugPrintf("Visibility job: map index %d is negative\n", p.iMapIndex);
    return false;
  }
  // 8 is accepted only for both chunks at once: (8, 8) passes, (8, 3) is refused.
  const bool whole = p.iChunkA == kWhole && p.iChunkB == kWhole;
  if (!whole && (p.iChunkA < 0 || p.iChunkA > 7 || p.iChunkB < 0 || p.iChunkB > 7)) {
    DebugPrintf("Visibility job: chunk pair %d, %d is not two octants 0..7 (or 8, 8)\n", p.iChunkA, p.iChunkB);
    return false;
  }
  return true;
}

VisibilityJobResult RunVisibilityJob(COctree& tree, const VisibilityJobParams& params,
                                     CVisibilityDebugInterface* debug, CVisibilityOccluderFaces* faces) {
  if (!CheckVisibilityJobParams(params)) return VisibilityJobResult::BadParameters;
  if (!tree.GetRoot()) {
    DebugPrintf("Visibility job: the octree has no root\n");
    return VisibilityJobResult::BadParameters;
  }
  // A batch ignores the chunk fields, though the check above has still ranged them.
  if (params.bBatch) return RunBatch(tree, params, debug, faces);
  return ComputeAndWrite(tree, params, params.iChunkA, params.iChunkB, debug, faces)
             ? VisibilityJobResult::Complete
             : VisibilityJobResult::WriteFailed;
}
