/*
 * Builds path graphs from triangles placed in an octree and checks which nodes and edges come out.
 * Level owns the tree and the triangles and installs ReadFake as the global polygon reader,
 * through which BuildFromPolygons gets at corners, normal and material. The reader is shared state
 * that Level's destructor takes out again, so the tests keep one Level alive at a time.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "objects/path/PathGraph.h"
#include "objects/path/PathPolygons.h"
#include "spatial/octree/Intersection.h"
#include "spatial/octree/ObjectFlags.h"
#include "spatial/octree/Octree.h"

namespace {

// Stands in for a static terrain polygon: one triangle with its material.
class FakeTerrainPolygon : public CBoundedObject {
public:
  FakeTerrainPolygon(const TVector3& a, const TVector3& b, const TVector3& c, uint32_t materialClass = 0) {
    poly.corners[0] = a;
    poly.corners[1] = b;
    poly.corners[2] = c;
    // The winding decides which way the normal points. The first floor triangle gives (4, 0, 0) x
    // (4, 4, 0) = (0, 0, 16), which is straight up once normalized.
    poly.normal = Cross(b - a, c - a);
    poly.normal.Normalize();
    poly.uMaterialClass = materialClass;
    box.SetFromTriangle(a, b, c);
    uObjectFlags = ObjectFlags::StaticTerrain | ObjectFlags::ColliderObject;
  }
  bool Intersect(GenericIntersection* query) override {
    return query->IntersectPolygon(poly.corners[0], poly.corners[1], poly.corners[2], poly.normal, false, &box);
  }
  PathPolygon poly;
};

// For an object of another type the cast gives null, and out is left untouched.
bool ReadFake(const CBoundedObject* object, PathPolygon& out) {
  auto* p = dynamic_cast<const FakeTerrainPolygon*>(object);
  if (!p) return false;
  out = p->poly;
  return true;
}

struct Level {
  Level() {
    tree.CreateRoot(TAabb({-16, -16, -16}, {16, 16, 16}));
    SetPathPolygonReader(&ReadFake);
  }
  ~Level() {
    polys.clear();
    SetPathPolygonReader(nullptr);
  }
  void Add(const TVector3& a, const TVector3& b, const TVector3& c, uint32_t materialClass = 0) {
    polys.push_back(std::make_unique<FakeTerrainPolygon>(a, b, c, materialClass));
    tree.Insert(polys.back().get());
  }
  // A 4 by 4 floor split along its diagonal.
  void AddFloor(uint32_t materialClass = 0) {
    Add({0, 0, 0}, {4, 0, 0}, {4, 4, 0}, materialClass);
    Add({0, 0, 0}, {4, 4, 0}, {0, 4, 0}, materialClass);
  }
  // The settings suit AddFloor: a floor's normal z of 1 passes the 0.7 limit and a wall's 0 does
  // not. Zero points per edge still yields the midpoint of a shared edge, and the base height
  // lifts such points to 0.6 while centroids stay at 0.
  PathBuildParams Params() const {
    PathBuildParams p;
    p.pOctree = const_cast<COctree*>(&tree);
    p.fMinNormalZ = 0.7f;
    p.fRadius = 0.5f;
    p.uTestCount = 2;
    p.fBaseHeight = 0.6f;
    p.fPointsPerEdge = 0.0f;
    p.bAddCentres = true;
    p.fGridSpacingX = p.fGridSpacingY = 4.0f;
    return p;
  }
  COctree tree;
  std::vector<std::unique_ptr<FakeTerrainPolygon>> polys;
};

TEST(PathGraphBuild, LinksCentresThroughTheSharedEdge) {
  Level level;
  level.AddFloor();
  C3DPath g;
  g.BuildFromPolygons(level.Params());
  // The diagonal's midpoint, lifted, and the two centroids.
  ASSERT_EQ(g.GetNodes().size(), 3u);
  // Two links, one from each centroid to the midpoint, stored as one edge per direction.
  EXPECT_EQ(g.GetEdges().size(), 4u);
  int mid = -1;
  for (size_t i = 0; i < g.GetNodes().size(); ++i)
    if (g.GetNodes()[i].position.z > 0.5f) mid = int(i);
  ASSERT_GE(mid, 0);
  EXPECT_NEAR(g.GetNodes()[size_t(mid)].position.x, 2.0f, 1e-5f);
  EXPECT_NEAR(g.GetNodes()[size_t(mid)].position.z, 0.6f, 1e-5f);
  ASSERT_EQ(g.GetNames().size(), 1u);
  EXPECT_EQ(g.GetNames()[0], "");
  // The three indices 0, 1 and 2 add up to 3, so the last one follows from the other two: with mid
  // 1, a is 0 and b is 2.
  int a = mid == 0 ? 1 : 0, b = 3 - mid - a;
  std::vector<GraphStep> path;
  ASSERT_TRUE(g.FindPath(a, b, &path));
  EXPECT_EQ(path.size(), 3u);
}

TEST(PathGraphBuild, GridSamplesAndEdgePointsPerEdge) {
  Level level;
  level.AddFloor();
  PathBuildParams p = level.Params();
  p.bAddCentres = false;
  p.bAddGrid = true;
  p.fGridSpacingX = p.fGridSpacingY = 2.0f;
  // Fractions 0, 1/3 and 2/3 along the shared edge, walked from either end by
  // the two polygons: both ends and the two inner points.
  p.fPointsPerEdge = 2.0f;
  C3DPath g;
  g.BuildFromPolygons(p);
  int lifted = 0;
  for (const CPathNode& n : g.GetNodes())
    if (n.position.z > 0.5f) ++lifted;
  // Along x one polygon gives 0, 4/3 and 8/3, the other 4, 8/3 and 4/3. The inner points coincide
  // and merge, which leaves four nodes instead of six.
  EXPECT_EQ(lifted, 4);
  EXPECT_GT(g.GetNodes().size(), 3u);
  for (size_t i = 0; i < g.GetNodes().size(); ++i) EXPECT_GT(g.CountEdges(int(i)), 0);
}

TEST(PathGraphBuild, SteepExcludedOrUnreadablePolygonsGiveNoGraph) {
  {
    Level level;
    level.AddFloor(kPathExcludedMaterialClass);
    C3DPath g;
    g.BuildFromPolygons(level.Params());
    EXPECT_TRUE(g.GetNodes().empty());
  }
  {
    Level level;
    // The normal is (0, -1, 0), so its z of 0 is below the limit.
    level.Add({0, 0, 0}, {4, 0, 0}, {4, 0, 4});  // a wall
    level.Add({0, 0, 0}, {4, 0, 4}, {0, 0, 4});
    C3DPath g;
    g.BuildFromPolygons(level.Params());
    EXPECT_TRUE(g.GetNodes().empty());
  }
  {
    Level level;
    level.AddFloor();
    // The triangles are still in the tree, but without a reader nothing can be learnt from them.
    SetPathPolygonReader(nullptr);
    C3DPath g;
    g.BuildFromPolygons(level.Params());
    EXPECT_TRUE(g.GetNodes().empty());
    PathBuildParams none = level.Params();
    none.pOctree = nullptr;
    g.BuildFromPolygons(none);
    EXPECT_TRUE(g.GetNodes().empty());
  }
}

}  // namespace
