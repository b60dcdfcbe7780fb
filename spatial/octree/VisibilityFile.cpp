/*
 * Serialises a tree's visibility data into one memory buffer and saves it with a single atomic
 * write.
 */
#include "spatial/octree/VisibilityFile.h"

#include <cstdio>
#include <vector>

#include "core/DebugLog.h"
#include "platform/PlatformFile.h"
#include "spatial/octree/Octree.h"

std::string VisibilityChunkFileName(int mapIndex, int depth, int rays, int chunkA, int chunkB) {
  // Five ints of at most 11 characters plus the fixed text stay well below 160.
  char name[160];
  std::snprintf(name, sizeof(name), "visnodes_map%i_depth%i_rays%i_Nodes%i%i.bin", mapIndex, depth, rays, chunkA,
                chunkB);
  return name;
}

bool WriteVisibilityNodes(const COctree& tree, bool chunk, int mapIndex, int depth, int rays, int chunkA,
                          int chunkB) {
  std::string name = chunk ? VisibilityChunkFileName(mapIndex, depth, rays, chunkA, chunkB) : "visnodes.bin";
  // WriteVisData receives no length, so the buffer must have its full size beforehand.
  std::vector<uint8_t> data(tree.GetVisDataSize());
  tree.WriteVisData(data.data());
  if (!plat::WriteWholeFileAtomic(name, data.data(), data.size())) {
    LogFileCreateError(name);
    return false;
  }
  return true;
}
