/*
 * Dumps one octree on the first update; a file-wide flag follows the layer's lifetime and answers
 * IsActive.
 */
#include "world/debug/NodeDumpMode.h"

#include "world/GameWorld.h"
#include "spatial/octree/OctreeDump.h"

namespace {
bool gDumpLayerExists = false;
}

CNodeDumpMode::CNodeDumpMode() { gDumpLayerExists = true; }

CNodeDumpMode::~CNodeDumpMode() { gDumpLayerExists = false; }

bool CNodeDumpMode::IsActive() { return gDumpLayerExists; }

void CNodeDumpMode::Update(float) {
  COctree* tree = pTree;
  if (!tree)
    if (CGameWorld* world = GetGameWorld()) tree = world->GetOctree();
  if (tree) DumpOctreeToFiles(*tree);
  // Reached even when no tree was found, so the layer cannot linger and keep IsActive true.
  MarkForDeletion();
}
