/*
 * Prints a readable dump of an octree, walking it breadth first so that each pass of the outer
 * loop handles one depth. WriteOctreeDump writes a heading to both streams for each layer, then
 * calls WriteNodeBlock for every node in it. That helper prints the node to the first stream and
 * adds its counts to the layer's totals, which go to the second stream once the layer is done. One
 * table of flag bits and print formats drives both outputs. DumpOctreeToFiles only opens, checks
 * and closes the two files around this.
 */
#include "spatial/octree/OctreeDump.h"

#include <vector>

#include "platform/PlatformFile.h"
#include "spatial/octree/Octree.h"

namespace {
// Pairs one object flag bit with the formats of its lines. Both formats must take exactly one int,
// as they go straight to fprintf; a null layerText makes the layer summary reuse nodeText.
struct CFlagLine {
  uint32_t bit;
  const char* nodeText;
  const char* layerText;
};
// Lines print in table order, not in bit order: 0x800 comes before 0x100. Bits without a row, such
// as 0x1 and 0x2, are not counted.
const CFlagLine kFlagLines[] = {
    {0x4, "%d Collider Object\n", nullptr},
    {0x8, "%d Effect Gen On React\n", nullptr},
    {0x10, "%d Reaction Pair\n", nullptr},
    {0x20, "%d Update Before Critical\n", nullptr},
    {0x40, "%d No Penetration\n", nullptr},
    {0x80, "%d React Active Critical\n", nullptr},
    {0x800, "%d Foreground Object\n", nullptr},
    {0x100, "%d Backface Cull\n", nullptr},
    {0x200, "%d Renderable\n", nullptr},
    {0x400, "%d Casts Shadows\n", nullptr},
    {0x1000, "%d Rec Shadows\n", nullptr},
    {0x2000, "%d Rec Lights\n", nullptr},
    {0x4000, "%d Light\n", nullptr},
    {0x8000, "%d Rigid Dynamic\n", nullptr},
    {0x10000, "%d Game Object\n", nullptr},
    {0x20000, "%d No Camara Pass\n", nullptr},
    {0x40000, "%d Static Occluder\n", nullptr},
    {0x80000, "%d Do Not Delete\n", nullptr},
    {0x200000, "%d Targetable\n", nullptr},
    {0x400000, "%d Check Collision Reaction\n", nullptr},
    {0x800000, "%d Path\n", nullptr},
    {0x100000, "%d Static Terrain\n", nullptr},
    {0x1000000, "%d Spline\n", nullptr},
    {0x2000000, "%d Walkable\n", "%d Tactics View Render\n"},
    {0x4000000, "%d Potential Cover Poly\n", nullptr},
};
constexpr int kLines = static_cast<int>(sizeof(kFlagLines) / sizeof(kFlagLines[0]));

void WriteBoth(std::FILE* a, std::FILE* b, const char* text) {
  std::fputs(text, a);
  std::fputs(text, b);
}

// Counts first into local arrays, since the block must show this node alone, and adds them to the
// caller's layer totals at the end. An object linked into two nodes of a layer is counted twice
// there.
void WriteNodeBlock(std::FILE* f, const COctreeNode* n, int counts[kLines], int& objectCount) {
  int local[kLines] = {};
  int objects = 0;
  for (COctreeLink* l = n->objects.Head(); l; l = l->pNext) {
    ++objects;
    for (int i = 0; i < kLines; ++i)
      if (l->pObject->uObjectFlags & kFlagLines[i].bit) ++local[i];
  }
  std::fputs("----------------------\n", f);
  std::fprintf(f, "Node Number %d has %d objects", static_cast<int>(n->GetId()), objects);
  if (objects == 0 && !n->pVisList && !n->HasChildren())
    std::fputs("THIS NODE HAS NO OBJECTS NO DATA AND NO CHILDREN!!!!!!!", f);
  std::fputs("\n", f);
  std::fputs("----------------------\n", f);
  if (objects > 0) {
    std::fputs("Object flags break down as follows...\n", f);
    for (int i = 0; i < kLines; ++i)
      if (local[i]) std::fprintf(f, kFlagLines[i].nodeText, local[i]);
    std::fputs("\n", f);
  }
  if (n->pVisList) {
    if ((n->pVisList->uWord & COctreeVisList::kSeesSky) == 0)
      std::fputs("This node is set as not able to see the sky.\n", f);
    std::fputs("This node can see the following nodes by number...\n", f);
    for (COctreeNode* v : n->pVisList->vNodes) std::fprintf(f, "%d ", static_cast<int>(v->GetId()));
    std::fputs("\n", f);
  }
  std::fputs("\n", f);
  for (int i = 0; i < kLines; ++i) counts[i] += local[i];
  objectCount += objects;
}
}  // namespace

void WriteOctreeDump(const COctree& tree, std::FILE* nodeDump, std::FILE* layerList) {
  std::vector<const COctreeNode*> layer, next;
  if (tree.GetRoot()) layer.push_back(tree.GetRoot());
  int layerNumber = 0;
  while (!layer.empty()) {
    char heading[64];
    WriteBoth(nodeDump, layerList, "======================\n");
    std::snprintf(heading, sizeof(heading), "Layer %d has %d Nodes\n", layerNumber, static_cast<int>(layer.size()));
    WriteBoth(nodeDump, layerList, heading);
    WriteBoth(nodeDump, layerList, "======================\n\n");
    int counts[kLines] = {};
    int objects = 0;
    // The previous layer's nodes are still in this vector after the swap below, so it has to be
    // emptied before children are gathered.
    next.clear();
    for (const COctreeNode* n : layer) {
      WriteNodeBlock(nodeDump, n, counts, objects);
      for (COctreeNode* c : n->pChildren)
        if (c) next.push_back(c);
    }
    if (objects > 0) {
      std::fprintf(layerList, "This layer has %d total objects\n", objects);
      std::fputs("Object flags break down as follows...\n", layerList);
      for (int i = 0; i < kLines; ++i)
        if (counts[i])
          std::fprintf(layerList, kFlagLines[i].layerText ? kFlagLines[i].layerText : kFlagLines[i].nodeText,
                       counts[i]);
      std::fputs("\n", layerList);
    }
    layer.swap(next);
    ++layerNumber;
  }
}

bool DumpOctreeToFiles(const COctree& tree) {
  std::FILE* nodes = std::fopen(plat::ResolvePath("NodeDump.txt").c_str(), "w");
  std::FILE* layers = std::fopen(plat::ResolvePath("OTLList.txt").c_str(), "w");
  // WriteOctreeDump writes to both streams without a null check, so both must be open; if only one
  // is, it is closed here so its handle does not leak.
  if (!nodes || !layers) {
    if (nodes) std::fclose(nodes);
    if (layers) std::fclose(layers);
    return false;
  }
  WriteOctreeDump(tree, nodes, layers);
  std::fclose(nodes);
  std::fclose(layers);
  return true;
}
