/*
 * Builds small levels of terrain polygons and strikes them with rays and texel queries, then tests
 * the patch collision cache against a made-up patch source. The polygon tests go through a level
 * helper that builds mesh, instance, octree and polygons in that order, and ask single polygons
 * directly rather than the tree. The cache tests make their own cache object, so their build
 * counts start at nothing and do not depend on other tests.
 */
#include <gtest/gtest.h>

#include "physics/terrain/TerrainCollisionCache.h"
#include "physics/terrain/TerrainPolygons.h"
#include "scene/instance/MeshInstance.h"
#include "spatial/octree/Octree.h"
#include "support/PhysicsMeshes.h"

namespace {

// A level with its own octree. The members depend on the ones declared before them, and the
// destructor drops the polygons while the tree still stands.
struct CLevel {
  std::unique_ptr<ShadedMesh> mesh;
  CMeshInstance instance;
  COctree tree;
  CTerrainPolygonSet set;

  explicit CLevel(const MeshDescription& d) : mesh(phystest::Build(d)) {
    instance.InitFromMesh(mesh.get(), false, false, false, 0, 0, nullptr, false, nullptr);
    tree.CreateRoot(TAabb{{-50, -50, -50}, {50, 50, 50}});
    BuildTerrainPolygons(&tree, &instance, set, 7, nullptr, true, false);
  }
  ~CLevel() { set.vBlocks.clear(); }
  // Counts what a query of the whole tree returns; the collected pointers themselves are thrown
  // away.
  size_t InTree() {
    std::vector<CBoundedObject*> all;
    return tree.QueryAll(&all, 0);
  }
  CTerrainPolygon& Polygon(size_t i) { return set.vBlocks[0].pPolygons[i]; }
};

// A floor of one textured square whose every texel has the given alpha.
MeshDescription AlphaFloor(uint8_t alpha) {
  MeshDescription d = phystest::Floor(1, 4.0f, 0.0f, 0);
  MeshDescription::Texture t;
  t.sName = "alpha";
  // The alpha goes in the top byte above the colour 0x806040, so an alpha of 200 (0xC8) makes
  // 0xC8806040.
  t.vPixels.assign(64, (uint32_t(alpha) << 24) | 0x00806040u);
  d.vTextures.push_back(t);
  return d;
}

}  // namespace

TEST(TerrainPolygons, EveryFaceEntersTheOctreeExceptADegenerateOne) {
  MeshDescription d = phystest::Floor(2, 1.0f);
  // A face whose corners lie on one line has no normal.
  const uint16_t a = static_cast<uint16_t>(d.AddVertex(5, 0, 0)), b = static_cast<uint16_t>(d.AddVertex(6, 0, 0)),
                 c = static_cast<uint16_t>(d.AddVertex(7, 0, 0));
  d.AddFace(a, b, c, -1, 0, 0, 0);
  CLevel level(d);
  // Two by two squares of two triangles make 8 faces; the ninth is the degenerate one, which keeps
  // its place in the block but is not initialised.
  EXPECT_EQ(level.set.CountInitialised(), 8u);
  EXPECT_EQ(level.InTree(), 8u);
  // The writer may reorder faces: find the one left out.
  int left = -1;
  // A negative face index marks the polygon that was left uninitialised.
  for (int i = 0; i < 9; ++i)
    if (level.Polygon(static_cast<size_t>(i)).iFaceIndex < 0) left = i;
  ASSERT_GE(left, 0);
  // Takes a polygon that was initialised, wherever the left-out face ended up.
  const CTerrainPolygon& p = level.Polygon(left == 0 ? 1 : 0);
  const uint32_t expected = ObjectFlags::ColliderObject | ObjectFlags::NoPenetration | ObjectFlags::StaticTerrain |
                            ObjectFlags::DoNotDelete | ObjectFlags::BackfaceCull | ObjectFlags::StaticOccluder;
  EXPECT_EQ(p.uObjectFlags & expected, expected);
  EXPECT_EQ(p.collisionInfo.iKind, CollisionKind::StaticPrimitive);
}

TEST(TerrainPolygons, OneSidedFacesAreStruckFromTheFrontUnlessTheQueryTestsBothSides) {
  CLevel level(phystest::Floor(1, 4.0f));
  CTerrainPolygon& p = level.Polygon(0);
  // The floor faces up, so the ray starting at z = -1 meets its back and passes. The texel flag
  // makes the same ray strike from both sides.
  struct Case {
    float fromZ;
    uint32_t flags;
    bool hits;
  } cases[] = {{1, 0, true}, {-1, 0, false}, {-1, IntersectionFlags::TexelAlpha, true}};
  for (const Case& c : cases) {
    RayInfo ray(TVector3(-1.0f, -0.5f, c.fromZ), TVector3(-1.0f, -0.5f, -c.fromZ));
    ray.uFlags |= c.flags;
    // Either triangle of the square may lie under the ray, so both are asked.
    EXPECT_EQ(p.Intersect(&ray) || level.Polygon(1).Intersect(&ray), c.hits) << c.fromZ << " " << c.flags;
  }
}

TEST(TerrainPolygons, AlphaTestedRaysPassTexelsOfAlpha64AndStopAt65) {
  for (uint8_t alpha : {uint8_t(64), uint8_t(65)}) {
    CLevel level(AlphaFloor(alpha));
    RayInfo ray(TVector3(0.5f, -0.3f, 1), TVector3(0.5f, -0.3f, -1));
    ray.uFlags |= IntersectionFlags::TexelAlpha;
    const bool hit = level.Polygon(0).Intersect(&ray) || level.Polygon(1).Intersect(&ray);
    // The limit itself still lets the ray pass: 64 is no hit, 65 is.
    EXPECT_EQ(hit, alpha == 65) << int(alpha);
    // A plain ray ignores the texels.
    RayInfo plain(TVector3(0.5f, -0.3f, 1), TVector3(0.5f, -0.3f, -1));
    EXPECT_TRUE(level.Polygon(0).Intersect(&plain) || level.Polygon(1).Intersect(&plain));
  }
}

TEST(TerrainPolygons, FacesReadBackForPathsAndVisibility) {
  CLevel level(phystest::Floor(1, 2.0f, 3.0f));
  TVector3 t0, t1, t2, n;
  // Starts at a value the face does not have, so the 0 read back below must have been written by
  // the call.
  uint32_t cls = 99;
  ASSERT_TRUE(GetTerrainPolygonFace(&level.Polygon(0), t0, t1, t2, n, cls));
  EXPECT_FLOAT_EQ(t0.z, 3.0f);
  EXPECT_NEAR(n.z, 1.0f, 1e-3f);
  EXPECT_EQ(cls, 0u);
  CBoundedObject other;
  EXPECT_FALSE(GetTerrainPolygonFace(&other, t0, t1, t2, n, cls));
}

namespace {
// Flat unit patches side by side along x, each one or two triangles.
class CFlatPatches : public CPatchCollisionSource {
public:
  CFlatPatches(uint32_t count, uint32_t triangles) : uCount(count), uTriangles(triangles) {}
  uint32_t GetPatchCount() const override { return uCount; }
  // These counts must agree with what BuildPatchTriangles writes: always four vertices, and one or
  // two triangles.
  void GetPatchCounts(uint32_t, uint32_t& v, uint32_t& t) const override {
    v = 4;
    t = uTriangles;
  }
  // Fills in parameters and corner indices only; positions come from EvaluatePoint. Both triangles
  // run counter-clockwise seen from above, so the patch faces +z. With one triangle the fourth
  // vertex goes unused.
  void BuildPatchTriangles(uint32_t, TerrainCacheVertex* v, TerrainCacheTriangle* t) override {
    const float uv[4][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    for (int i = 0; i < 4; ++i) v[i].u = uv[i][0], v[i].v = uv[i][1];
    t[0].auVertex[0] = 0, t[0].auVertex[1] = 1, t[0].auVertex[2] = 2;
    if (uTriangles > 1) t[1].auVertex[0] = 0, t[1].auVertex[1] = 2, t[1].auVertex[2] = 3;
  }
  // Patch p covers x from p to p + 1, so a hit at x = 2.75 on patch 2 has u = 0.75.
  TVector3 EvaluatePoint(uint32_t patch, float u, float v) const override {
    return {static_cast<float>(patch) + u, v, 0};
  }
  TTransform GetWorldTransform() const override { return TTransform::Identity(); }
  TAabb GetPatchBounds(uint32_t p) const override {
    return TAabb{{static_cast<float>(p), 0, 0}, {static_cast<float>(p) + 1, 1, 0}};
  }
  bool HasAlphaLayer(uint32_t) const override { return false; }
  CTexture* GetPatchTexture(uint32_t) const override { return nullptr; }
  uint32_t uCount, uTriangles;
};
}  // namespace

TEST(TerrainCollisionCache, TheSixtyFifthPatchEvictsTheLeastRecentlyStruck) {
  CTerrainCollisionCache cache;
  CFlatPatches patches(70, 2);
  // The 64 different patches fill the cache without evicting any, one build each.
  for (uint32_t p = 0; p < 64; ++p) ASSERT_NE(cache.Lookup(&patches, p), nullptr);
  EXPECT_EQ(cache.GetBuildCount(), 64u);
  // Striking patch 0 again keeps it: patch 1 is now the least recent.
  cache.Lookup(&patches, 0);
  // A lookup that finds its patch builds nothing, but it does renew the patch's place in the order
  // of use.
  EXPECT_EQ(cache.GetBuildCount(), 64u);
  CTerrainCollisionCache::Entry* e = cache.Lookup(&patches, 64);
  EXPECT_EQ(cache.GetBuildCount(), 65u);
  EXPECT_EQ(e->iPatch, 64);
  // The source records which cache slot holds each of its patches. Eviction has to reset that
  // record, or the source would go on pointing at a slot that now holds patch 64.
  EXPECT_EQ(patches.vCacheSlots[1], CPatchCollisionSource::kNoSlot);
  EXPECT_NE(patches.vCacheSlots[0], CPatchCollisionSource::kNoSlot);
  // The evicted patch is rebuilt when struck again.
  e = cache.Lookup(&patches, 1);
  // Bringing patch 1 back costs one more build and another eviction, as the cache is still full.
  EXPECT_EQ(cache.GetBuildCount(), 66u);
  EXPECT_EQ(e->iPatch, 1);
  EXPECT_EQ(e->vTriangles.size(), 2u);
}

TEST(TerrainCollisionCache, HitsGivePatchParametersAndSmallPatchesStayOneLeaf) {
  CTerrainCollisionCache cache;
  for (uint32_t tris : {1u, 2u}) {
    CFlatPatches patches(3, tris);
    CTerrainCollisionCache::Entry* e = cache.Lookup(&patches, 2);
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->vNodes.size(), 1u) << tris;
    // The point has v below u, so it lies in the first triangle and is struck with one triangle as
    // well as with two. The surface is halfway between z = 1 and -1, hence t = 0.5.
    RayInfo ray(TVector3(2.75f, 0.25f, 1), TVector3(2.75f, 0.25f, -1));
    ASSERT_TRUE(cache.Intersect(e, &ray));
    EXPECT_NEAR(ray.hit.u, 0.75f, 1e-5f);
    EXPECT_NEAR(ray.hit.v, 0.25f, 1e-5f);
    EXPECT_NEAR(ray.hit.t, 0.5f, 1e-5f);
    // One-sided: from below the patch is not struck.
    RayInfo below(TVector3(2.75f, 0.25f, -1), TVector3(2.75f, 0.25f, 1));
    EXPECT_FALSE(cache.Intersect(e, &below));
  }
}

TEST(TerrainPolygons, ContactsReadTheTexelColourOfTheFaceUnderThem) {
  // One level at a time: primitives leave the process's current octree.
  {
    CLevel level(AlphaFloor(200));
    uint32_t colour = 0;
    bool any = false;
    // The point lies over only part of the floor, so all polygons are asked and the colour is kept
    // from one that answers.
    for (uint32_t i = 0; i < level.set.vBlocks[0].uPolygonCount; ++i) {
      uint32_t c = 0;
      if (GetTerrainTexelColor(&level.Polygon(i), TVector3(0.5f, -0.3f, 0.0f), c)) any = true, colour = c;
    }
    ASSERT_TRUE(any);
    EXPECT_EQ(colour, 0xC8806040u);
  }
  // Without a texture there is nothing to read; nor on anything but a polygon.
  CLevel bare(phystest::Floor(1, 4.0f, 0.0f, -1));
  uint32_t c = 0;
  EXPECT_FALSE(GetTerrainTexelColor(&bare.Polygon(0), TVector3(0.5f, -0.3f, 0.0f), c));
  EXPECT_FALSE(GetTerrainTexelColor(nullptr, TVector3(0, 0, 0), c));
  // A patch is terrain too, but the texel query reads polygons only and has to refuse it.
  CTerrainPatch patch;
  EXPECT_FALSE(GetTerrainTexelColor(&patch, TVector3(0, 0, 0), c));
}
