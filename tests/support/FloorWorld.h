#pragma once
// A local world whose octree holds a floor of terrain polygons: the ground
// the creature, fighter and combat tests (and the fighter benchmark) walk on.
#include <memory>

#include "physics/terrain/TerrainPolygons.h"
#include "scene/instance/MeshInstance.h"
#include "spatial/octree/Octree.h"
#include "support/PhysicsMeshes.h"
#include "world/GameWorld.h"

namespace floortest {

struct CFloorWorld {
  // A fresh local world with a 20 x 20 floor of 4-unit cells through the
  // origin, its height rising by slope per unit of x, inside a root box of
  // +-100.
  void MakeFloorWorld(float slope = 0.0f) {
    world.reset();
    world = std::make_unique<CGameWorld>(nullptr, nullptr);
    world->SetNetworkMode(NetworkMode::Local);
    MeshDescription d = phystest::Floor(20, 4.0f);
    if (slope != 0.0f)
      for (TVector3& v : d.vPositions) v.z = v.x * slope;
    floorMesh = phystest::Build(d);
    floor = std::make_unique<CMeshInstance>();
    floor->InitFromMesh(floorMesh.get(), false, false, false, 0, 0, nullptr, false, nullptr);
    world->GetOctree()->CreateRoot(TAabb{{-100, -100, -100}, {100, 100, 100}});
    BuildTerrainPolygons(world->GetOctree(), floor.get(), set, 7, nullptr, false, false);
  }
  // The world goes first: its objects still point into the floor's polygons.
  void ReleaseFloorWorld() {
    world.reset();
    set.vBlocks.clear();
  }

  std::unique_ptr<CGameWorld> world;
  std::unique_ptr<ShadedMesh> floorMesh;
  std::unique_ptr<CMeshInstance> floor;
  CTerrainPolygonSet set;
};

}  // namespace floortest
