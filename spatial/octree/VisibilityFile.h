#pragma once
// Writing a tree's visibility data to visnodes.bin, or to the per-chunk file
// of the cooperative precompute.
#include <string>

class COctree;

std::string VisibilityChunkFileName(int mapIndex, int depth, int rays, int chunkA, int chunkB);
// False (logged) when the file cannot be created.
bool WriteVisibilityNodes(const COctree& tree, bool chunk, int mapIndex, int depth, int rays, int chunkA, int chunkB);
