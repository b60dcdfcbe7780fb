#pragma once
// A static terrain box: the simplest ground and wall an octree query sees.
#include "spatial/octree/ObjectFlags.h"
#include "spatial/octree/Octree.h"

class CTerrainBox : public CBoundedObject {
public:
  explicit CTerrainBox(const TAabb& b) {
    box = b;
    uObjectFlags = ObjectFlags::StaticTerrain;
  }
};
