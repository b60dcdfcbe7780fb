#pragma once
// Makes a static mesh instance collidable: one terrain polygon per face and
// one terrain patch per patch, for the instance and each child instance,
// entered in the octree. The set owns the primitives and must go before
// the instances they name (each leaves the octree as it goes).
#include <cstdint>
#include <memory>
#include <vector>

#include "physics/terrain/PatchCollisionSource.h"
#include "physics/terrain/StaticPrimitives.h"

class COctree;
class CMeshInstance;
struct PathPolygon;

struct CTerrainPolygonSet {
  struct Block {
    CMeshInstance* pInstance = nullptr;
    std::unique_ptr<CTerrainPolygon[]> pPolygons;
    uint32_t uPolygonCount = 0;
    std::unique_ptr<CPatchLODCollisionSource> pPatchSource;
    std::unique_ptr<CTerrainPatch[]> pPatches;
    uint32_t uPatchCount = 0;
  };
  // Patches first go, then their source, then the polygons.
  std::vector<Block> vBlocks;

  size_t CountInitialised() const;
  // Takes every primitive out of the tree that holds them (the tree need
  // not be the process's current one, which their destructors would use).
  void RemoveFrom(COctree* octree);
};

// octree may be null (no entry, no root growth). The registry argument of
// the older form is the set that keeps what is made.
void BuildTerrainPolygons(COctree* octree, CMeshInstance* instance, CTerrainPolygonSet& set, int maxLevel,
                          CBoundedObject* owner, bool growRoot, bool castsShadows);

// The face of a terrain polygon in world space for the offline visibility
// and the path build; false for any other object and for a polygon left
// out (degenerate).
bool GetTerrainPolygonFace(const CBoundedObject* object, TVector3& t0, TVector3& t1, TVector3& t2, TVector3& normal,
                           uint32_t& materialClass);

// The face a terrain polygon stands for, -1 for anything else. A patch's
// number names a patch, not a face, so a patch answers -1 too (its decal
// takes the whole instance).
int64_t GetTerrainPolygonFaceIndex(CBoundedObject* object);
// Registers GetTerrainPolygonFaceIndex as the scene's terrain face lookup.
void RegisterTerrainFaceLookup();
