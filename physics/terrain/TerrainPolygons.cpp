/*
 * Builds the collision pieces of a mesh instance and its children and files them in an octree.
 * Each instance with a mesh adds one block to the set, holding a polygon per face and, where a
 * patch source exists, its patches. The set owns the pieces while the octree is given their
 * addresses; RemoveFrom takes them out again. The lookup functions at the end answer for mesh
 * faces only and turn patches down.
 */
#include "physics/terrain/TerrainPolygons.h"

#include "core/DebugLog.h"
#include "scene/decal/MeshLayer.h"
#include "scene/instance/MeshInstance.h"
#include "spatial/octree/Octree.h"
#include "spatial/rigid/SurfaceMaterial.h"

// Faces skipped as degenerate keep index -1 and are not counted.
size_t CTerrainPolygonSet::CountInitialised() const {
  size_t n = 0;
  for (const Block& b : vBlocks)
    for (uint32_t i = 0; i < b.uPolygonCount; ++i)
      if (b.pPolygons[i].iFaceIndex >= 0) ++n;
  return n;
}

void CTerrainPolygonSet::RemoveFrom(COctree* octree) {
  if (!octree) return;
  for (Block& b : vBlocks) {
    for (uint32_t i = 0; i < b.uPatchCount; ++i)
      if (b.pPatches[i].HasFlag(ObjectFlags::InOctree)) octree->Remove(&b.pPatches[i]);
    for (uint32_t i = 0; i < b.uPolygonCount; ++i)
      if (b.pPolygons[i].HasFlag(ObjectFlags::InOctree)) octree->Remove(&b.pPolygons[i]);
  }
}

void BuildTerrainPolygons(COctree* octree, CMeshInstance* instance, CTerrainPolygonSet& set, int maxLevel,
                          CBoundedObject* owner, bool growRoot, bool castsShadows) {
  if (!instance || !instance->pMesh) return;
  instance->CacheWorldVertices();
  if (octree && growRoot) {
    TAabb bounds;
    instance->GetWorldBounds(bounds, false);
    if (octree->GetRoot()) {
      const TAabb root = octree->GetRoot()->box;
      // The root only grows: it is rebuilt over the union when the new bounds stick out, and left
      // alone otherwise.
      if (!root.Contains(bounds)) {
        TAabb grown;
        grown.SetUnion(root, bounds);
        octree->Rebuild(grown);
      }
    } else {
      octree->CreateRoot(bounds);
    }
  }
  ShadedMesh* mesh = instance->pMesh;
  CTerrainPolygonSet::Block block;
  block.pInstance = instance;
  if (mesh->uFaceCount) {
    block.uPolygonCount = mesh->uFaceCount;
    block.pPolygons = std::make_unique<CTerrainPolygon[]>(mesh->uFaceCount);
    for (uint32_t i = 0; i < mesh->uFaceCount; ++i) {
      TVector3 t0, t1, t2, n;
      CTerrainPolygon& p = block.pPolygons[i];
      // The face is tried on loan: GetTriangle needs the instance and index, and both are cleared
      // again so that a skipped slot still reads as uninitialised. Array positions stay equal to
      // face numbers.
      p.pMeshInstance = instance;
      p.iFaceIndex = static_cast<int32_t>(i);
      const bool ok = p.GetTriangle(t0, t1, t2, n);
      p.pMeshInstance = nullptr;
      p.iFaceIndex = -1;
      if (!ok || n.LengthSquared() == 0.0f) {
        DebugPrintf("Degenerate Polygon at Face %i\n", static_cast<int>(i));
        continue;
      }
      p.Init(instance, static_cast<int32_t>(i), owner);
      p.uObjectFlags |= ObjectFlags::DoNotDelete | ObjectFlags::SingleNode;
      // Applied after Init so that the caller's choice replaces what the flags held.
      if (castsShadows)
        p.uObjectFlags |= ObjectFlags::CastsShadows;
      else
        p.uObjectFlags &= ~ObjectFlags::CastsShadows;
      if (octree) octree->InsertLimited(&p, maxLevel);
    }
  }
  // Patches are struck at the level the scene's patch level of detail
  // keeps for them.
  block.pPatchSource.reset(CPatchLODCollisionSource::Create(instance));
  if (block.pPatchSource) {
    block.uPatchCount = block.pPatchSource->GetPatchCount();
    block.pPatches = std::make_unique<CTerrainPatch[]>(block.uPatchCount);
    for (uint32_t n = 0; n < block.uPatchCount; ++n) {
      CTerrainPatch& p = block.pPatches[n];
      p.Init(instance, block.pPatchSource.get(), static_cast<int32_t>(n), owner);
      p.uObjectFlags |= ObjectFlags::DoNotDelete | ObjectFlags::SingleNode;
      if (octree) octree->InsertLimited(&p, maxLevel);
    }
  }
  // Moving the block moves the array pointers, not the arrays, so addresses given to the octree
  // stay valid.
  set.vBlocks.push_back(std::move(block));
  for (const MeshChildEntry& c : instance->GetChildren())
    if (c.pInstance) BuildTerrainPolygons(octree, c.pInstance, set, maxLevel, owner, growRoot, castsShadows);
}

bool GetTerrainPolygonFace(const CBoundedObject* object, TVector3& t0, TVector3& t1, TVector3& t2, TVector3& normal,
                           uint32_t& materialClass) {
  const auto* p = dynamic_cast<const CTerrainPolygon*>(object);
  if (!p || dynamic_cast<const CTerrainPatch*>(object)) return false;
  if (!p->GetTriangle(t0, t1, t2, normal)) return false;
  // Set only on success; a polygon without a material gives 0.
  materialClass = p->collisionInfo.pMaterial ? p->collisionInfo.pMaterial->uReserved : 0;
  return true;
}

// A polygon that was never initialised also gives -1, its default index.
int64_t GetTerrainPolygonFaceIndex(CBoundedObject* object) {
  const auto* polygon = dynamic_cast<const CTerrainPolygon*>(object);
  if (!polygon || dynamic_cast<const CTerrainPatch*>(object)) return -1;
  return polygon->GetFaceIndex();
}

void RegisterTerrainFaceLookup() { SetTerrainPolygonFaceLookup(GetTerrainPolygonFaceIndex); }
