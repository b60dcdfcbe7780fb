#pragma once
// A readable dump of the whole octree: NodeDump.txt holds one block per node
// (object flag counts and visibility list), OTLList.txt one summary per
// depth.
#include <cstdio>

class COctree;

// Writes both dumps; the caller opens and closes the files.
void WriteOctreeDump(const COctree& tree, std::FILE* nodeDump, std::FILE* layerList);
// Opens "NodeDump.txt" and "OTLList.txt" in the working directory and writes
// them; false when either cannot be opened (nothing is written then).
bool DumpOctreeToFiles(const COctree& tree);
