// Terrain patches are struck at the level of detail the scene keeps for
// them, through the patch state of their instance.
#include <gtest/gtest.h>

#include <memory>

#include "physics/terrain/PatchCollisionSource.h"
#include "physics/terrain/TerrainPolygons.h"
#include "scene/decal/MeshLayer.h"
#include "scene/instance/MeshInstance.h"
#include "scene/instance/MeshSection.h"
#include "scene/mesh/MeshWriter.h"
#include "scene/patch/PatchLOD.h"
#include "spatial/octree/Intersection.h"

namespace {
// One flat patch over a 4 × 4 grid spanning 12 × 12 at z = 0, bent up in
// the middle by raising its four inner control points.
struct CPatchTerrain {
  // Declared before the instance made from it, so it is destroyed after the instance.
  std::unique_ptr<ShadedMesh> mesh = std::make_unique<ShadedMesh>();
  CMeshInstance inst;
  explicit CPatchTerrain(float bump) {
    auto p = std::make_unique<PatchMeshData>();
    for (int j = 0; j < 4; ++j)
      for (int i = 0; i < 4; ++i) {
        // True for i and j of 1 or 2, which are four of the sixteen points.
        const bool inner = i > 0 && i < 3 && j > 0 && j < 3;
        // Points 4 apart run from 0 to 12, while the texture coordinates run from 0 to 1.
        p->vControl.push_back({TVector3(4.0f * i, 4.0f * j, inner ? bump : 0.0f), i / 3.0f, j / 3.0f});
      }
    PatchRecord r;
    // Row length 4 matches the order of the loops above: point (i, j) is stored at j × 4 + i.
    r.uFirst = 0;
    r.uRowLength = 4;
    p->vPatches = {r};
    // One section holding every face, drawn by patch object 0.
    PatchSection section;
    // The end is exclusive, so 0 to 1 holds face 0 alone.
    section.uFirstFace = 0;
    section.uEndFace = 1;
    p->vSections = {section};
    MeshDescription d;
    d.sName = "patchterrain";
    d.AddVertex(0, 0, 0), d.AddVertex(1, 0, 0), d.AddVertex(0, 1, 0);
    // One ordinary triangle goes with the patch, so the terrain built from this mesh has a polygon
    // as well.
    d.AddFace(0, 1, 2, -1, 0, 0, 0);
    d.AddUv(0, 0);
    d.pPatch = std::move(p);
    // EXPECT is used because an ASSERT returns from the function, which a constructor does not
    // allow.
    EXPECT_TRUE(BuildMesh(d, *mesh));
    EXPECT_TRUE(inst.InitFromMesh(mesh.get(), false, false, false, 0, 0, nullptr, false, nullptr));
  }
};

// Gives every side of the first patch the same number of segments, which makes its tessellation a
// regular grid.
void SetSides(PatchLODState& state, uint8_t segments) {
  for (uint8_t& s : state.vRecords[0].auSides) s = segments;
}
}  // namespace

TEST(PatchCollision, PatchesAreStruckAtTheScenesLevelOnTheBicubicSurface) {
  CPatchTerrain terrain(3.0f);
  ASSERT_NE(terrain.inst.pPatchState, nullptr);
  CTerrainPolygonSet set;
  BuildTerrainPolygons(nullptr, &terrain.inst, set, 6, nullptr, false, false);
  ASSERT_EQ(set.vBlocks.size(), 1u);
  ASSERT_EQ(set.vBlocks[0].uPatchCount, 1u);
  CTerrainPatch& patch = set.vBlocks[0].pPatches[0];
  ASSERT_NE(patch.pSource, nullptr);

  CTerrainCollisionCache& cache = CTerrainCollisionCache::Get();
  // n segments a side give (n + 1)² vertices and 2n² triangles: for 16 that is 17² = 289 and 2 ×
  // 256 = 512.
  struct Case {
    uint8_t segments;
    size_t vertices, triangles;
  } cases[] = {{1, 4, 2}, {2, 9, 8}, {16, 289, 512}};
  float previousGap = 1e9f;
  for (const Case& c : cases) {
    SCOPED_TRACE(int(c.segments));
    SetSides(*terrain.inst.pPatchState, c.segments);
    // The entry of the previous level has to go first, or Lookup could hand back its triangles in
    // place of the new ones.
    cache.Forget(patch.pSource);
    CTerrainCollisionCache::Entry* e = cache.Lookup(patch.pSource, 0);
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->vVertices.size(), c.vertices);
    EXPECT_EQ(e->vTriangles.size(), c.triangles);
    // The centre of the surface lies at 3 × (3/4)² = 1.6875 above the
    // plane; finer levels come closer to it.
    RayInfo ray(TVector3(6, 6, 10), TVector3(6, 6, -10));
    ASSERT_TRUE(patch.Intersect(&ray));
    // The ray falls 20 units from z = 10 and t is the fraction travelled, so t = 0.5 is the plane
    // z = 0.
    const float height = 10.0f - 20.0f * ray.hit.t;
    const float gap = std::fabs(height - 1.6875f);
    // One segment spans only the flat corners and misses by the full 1.6875. Two segments already
    // put a vertex on the centre, so the finest level can only equal them, hence the small
    // tolerance.
    EXPECT_LE(gap, previousGap + 1e-5f);
    previousGap = gap;
    EXPECT_NEAR(ray.hit.u, 0.5f, 1e-3f);
    EXPECT_NEAR(ray.hit.v, 0.5f, 1e-3f);
  }
  EXPECT_LT(previousGap, 0.02f);

  // An instance without a patch state gives no source.
  CMeshInstance plain;
  EXPECT_EQ(CPatchLODCollisionSource::Create(&plain), nullptr);
}

TEST(PatchCollision, TheFaceLookupNamesPolygonFacesAndNeverAPatchNumber) {
  CPatchTerrain terrain(0.0f);
  CTerrainPolygonSet set;
  BuildTerrainPolygons(nullptr, &terrain.inst, set, 6, nullptr, false, false);
  ASSERT_EQ(set.vBlocks.size(), 1u);
  ASSERT_GE(set.vBlocks[0].uPolygonCount, 1u);
  ASSERT_EQ(set.vBlocks[0].uPatchCount, 1u);
  EXPECT_EQ(GetTerrainPolygonFaceIndex(&set.vBlocks[0].pPolygons[0]), 0);
  // The patch is number 0 in its block, as the polygon is. Returning that number would name a
  // wrong face, so -1 is expected.
  EXPECT_EQ(GetTerrainPolygonFaceIndex(&set.vBlocks[0].pPatches[0]), -1);
  EXPECT_EQ(GetTerrainPolygonFaceIndex(nullptr), -1);
  RegisterTerrainFaceLookup();
  EXPECT_EQ(GetTerrainPolygonFace(&set.vBlocks[0].pPolygons[0]), 0);
  EXPECT_EQ(GetTerrainPolygonFace(&set.vBlocks[0].pPatches[0]), -1);
  // The lookup is registered for the whole process; taking it out keeps it from reaching other
  // tests.
  SetTerrainPolygonFaceLookup(nullptr);
}

TEST(PatchCollision, AnUnownedPatchBelongsToThePatchObjectThatDrawsIt) {
  CPatchTerrain terrain(0.0f);
  // The patch objects must exist before the terrain is built, since the build looks up the owner
  // among them.
  terrain.inst.CreateSectionObjects(nullptr);
  ASSERT_NE(terrain.inst.FindPatchForFace(0), nullptr);
  CTerrainPolygonSet set;
  BuildTerrainPolygons(nullptr, &terrain.inst, set, 6, nullptr, false, false);
  ASSERT_EQ(set.vBlocks.size(), 1u);
  ASSERT_EQ(set.vBlocks[0].uPatchCount, 1u);
  EXPECT_EQ(set.vBlocks[0].pPatches[0].GetOwner(), static_cast<CBoundedObject*>(terrain.inst.FindPatchForFace(0)));
  // A given owner stays the owner.
  CBoundedObject level;
  CTerrainPolygonSet owned;
  BuildTerrainPolygons(nullptr, &terrain.inst, owned, 6, &level, false, false);
  EXPECT_EQ(owned.vBlocks[0].pPatches[0].GetOwner(), &level);
}
