/*
 * Checks ray picking on mesh instances, both by direct calls and through an octree. Each test
 * builds a mesh from a description, initialises an instance from it, casts a ray along x and looks
 * at the hit record and the two optional outputs, the instance hit and the face index. Instances
 * keep a raw pointer to the mesh, so the mesh is declared before the instance and dies after it.
 * The octree test also depends on global state: the collision hooks must be registered before the
 * query, and the skipped instance must be cleared afterwards.
 */
#include <gtest/gtest.h>

#include <cfloat>
#include <memory>

#include "InstanceTestUtil.h"
#include "scene/instance/MeshInstanceCollision.h"
#include "spatial/collision/CollisionHooks.h"
#include "spatial/octree/Intersection.h"
#include "spatial/octree/Octree.h"

using namespace insttest;

namespace {
// A world object that forwards ray tests to its instance, as movers do.
class CPickable : public CBoundedObject {
public:
  // Goes through the global hook table, so RegisterMeshInstanceCollisionHooks must run before a
  // tree holding such an object is queried. pMeshInstance has to be set by then too.
  bool Intersect(GenericIntersection* q) override { return GetCollisionHooks().pfnIntersectRay(pMeshInstance, q); }
};

void Place(CMeshInstance& inst, const TVector3& at) {
  TTransform t = TTransform::Identity();
  t.origin = at;
  inst.SetLocalTransform(t, true);
}

// Fills all 64 texels with one grey and puts alpha in the top byte, so the outcome does not depend
// on where the ray lands. An alpha of 128 gives 0x80808080.
MeshDescription AlphaSquare(uint32_t alpha) {
  MeshDescription d = Square("alpha");
  d.vTextures[0].vPixels.assign(64, (alpha << 24) | 0x00808080u);
  return d;
}
}  // namespace

TEST(MeshInstancePicking, MissLeavesTheRecordAlone) {
  auto mesh = Build(Square());
  CMeshInstance inst;
  Init(inst, mesh.get());
  RayInfo ray(TVector3(0, 5, 0), TVector3(20, 5, 0));  // passes beside the square
  // Recognisable values are planted first. On a miss the hit record must keep them, while the two
  // outputs are reset to null and -1.
  ray.hit.t = 0.75f;
  ray.hit.u = 0.25f;
  CMeshInstance* hitInst = &inst;
  int32_t face = 7;
  EXPECT_FALSE(inst.IntersectRay(ray, &hitInst, &face));
  EXPECT_EQ(ray.hit.t, 0.75f);
  EXPECT_EQ(ray.hit.u, 0.25f);
  EXPECT_EQ(hitInst, nullptr);
  EXPECT_EQ(face, -1);
}

TEST(MeshInstancePicking, HitIsReportedInWorldSpace) {
  auto mesh = Build(Square("sq", 0.0f));
  CMeshInstance inst;
  Init(inst, mesh.get());
  Place(inst, TVector3(10, 0, 0));
  RayInfo ray(TVector3(0, 0.5f, 0.25f), TVector3(20, 0.5f, 0.25f));
  CMeshInstance* hitInst = nullptr;
  int32_t face = -1;
  ASSERT_TRUE(inst.IntersectRay(ray, &hitInst, &face));
  EXPECT_EQ(hitInst, &inst);
  EXPECT_GE(face, 0);
  // The hit parameter is a fraction of the segment: the square stands at x = 10 on a ray from 0 to
  // 20, hence 0.5. The mesh itself lies at x = 0, so the 10 comes from the instance's transform.
  EXPECT_NEAR(ray.hit.t, 0.5f, 1e-6f);
  EXPECT_NEAR(ray.hit.point.x, 10.0f, 1e-5f);
  EXPECT_NEAR(ray.hit.point.y, 0.5f, 1e-5f);
  EXPECT_NEAR(ray.hit.normal.x, -1.0f, 1e-5f);
}

TEST(MeshInstancePicking, OctreePicksTheNearerOfTwoInstances) {
  RegisterMeshInstanceCollisionHooks();
  auto mesh = Build(Square("sq", 0.0f));
  CMeshInstance nearInst, farInst;
  Init(nearInst, mesh.get());
  Init(farInst, mesh.get());
  Place(nearInst, TVector3(12, 0, 0));
  Place(farInst, TVector3(6, 0, 0));  // nearer to the ray's start at 0
  COctree tree;
  tree.CreateRoot(TAabb(TVector3(-64, -64, -64), TVector3(64, 64, 64)));
  CPickable a, b;
  a.pMeshInstance = &nearInst;
  b.pMeshInstance = &farInst;
  nearInst.GetWorldBounds(a.box, true);
  farInst.GetWorldBounds(b.box, true);
  // Boxes of zero thickness along x would be missed by the box test.
  a.box.min.x -= 0.01f, a.box.max.x += 0.01f, b.box.min.x -= 0.01f, b.box.max.x += 0.01f;
  // The nearer object goes in second, so insertion order and distance disagree and the result has
  // to come from distance.
  ASSERT_TRUE(tree.Insert(&a));
  ASSERT_TRUE(tree.Insert(&b));
  RayInfo ray(TVector3(0, 0.2f, 0.1f), TVector3(20, 0.2f, 0.1f));
  ray.uFlags |= IntersectionFlags::MeshTriangles;
  CBoundedObject* hit = nullptr;
  ASSERT_TRUE(tree.IntersectRay(ray, &hit, 0, true, 1.0f, 0));
  EXPECT_EQ(hit, &b);
  // The widened box begins at x = 5.99, outside this tolerance, so the point must come from the
  // triangles and not from the box.
  EXPECT_NEAR(ray.hit.point.x, 6.0f, 1e-4f);

  // The instance being skipped (a shadow caster's own light test) is passed over.
  SetRaySkipInstance(&farInst);
  RayInfo again(TVector3(0, 0.2f, 0.1f), TVector3(20, 0.2f, 0.1f));
  ASSERT_TRUE(tree.IntersectRay(again, &hit, 0, true, 1.0f, 0));
  EXPECT_EQ(hit, &a);
  // The skipped instance is global and would otherwise stay set, pointing at a dead local, for
  // later tests.
  SetRaySkipInstance(nullptr);
  // Both objects are declared after the tree and are destroyed before it, so they are taken out
  // while still alive.
  tree.Remove(&a);
  tree.Remove(&b);
}

TEST(MeshInstancePicking, ChildAtTheSameDistanceDoesNotReplaceTheParent) {
  MeshDescription d = Square("parent");
  MeshDescription child = Square("child");
  child.vTextures.clear();
  for (auto& f : child.vFaces) f.iTexture = -1;
  d.vAttributes.push_back(FloatAttribute(9, 1.0f));
  d.vChildren.push_back(std::move(child));
  d.vChildAttachment.push_back(0);
  auto mesh = Build(d);
  CMeshInstance inst;
  Init(inst, mesh.get());
  ASSERT_EQ(inst.GetChildren().size(), 1u);
  // Parent and child squares share one plane and give equal distances. A child has to be strictly
  // nearer to take over the hit.
  RayInfo ray(TVector3(0, 0.5f, 0.25f), TVector3(20, 0.5f, 0.25f));
  CMeshInstance* hitInst = nullptr;
  int32_t face = -1;
  ASSERT_TRUE(inst.IntersectRay(ray, &hitInst, &face));
  EXPECT_EQ(hitInst, &inst);
}

TEST(MeshInstancePicking, LevelOfDetailChildrenAreNeverTested) {
  MeshDescription d = WithLevels({0.5f});
  d.vFaces.clear();  // only the level of detail has faces
  auto mesh = Build(d);
  CMeshInstance inst;
  Init(inst, mesh.get());
  RayInfo ray(TVector3(0, 0.5f, 0.25f), TVector3(20, 0.5f, 0.25f));
  EXPECT_FALSE(inst.IntersectRay(ray, nullptr, nullptr));
}

TEST(MeshInstancePicking, TexelAlphaStopsTheRayOnlyWhenAsked) {
  // With the alpha test on, 127 lets the ray through and 128 stops it. Without the flag even alpha
  // 0 is hit.
  struct Case {
    uint32_t alpha;
    bool alphaTest;
    bool hits;
  } cases[] = {{127, true, false}, {128, true, true}, {0, false, true}, {255, true, true}};
  for (const Case& c : cases) {
    auto mesh = Build(AlphaSquare(c.alpha));
    CMeshInstance inst;
    Init(inst, mesh.get());
    RayInfo ray(TVector3(0, 0.5f, 0.25f), TVector3(20, 0.5f, 0.25f));
    if (c.alphaTest) ray.uFlags |= IntersectionFlags::TexelAlpha;
    EXPECT_EQ(inst.IntersectRay(ray, nullptr, nullptr), c.hits) << "alpha " << c.alpha;
  }
}

TEST(MeshInstancePicking, FacesInMeshSpaceLeaveNoHitAsFltMax) {
  auto mesh = Build(Square());
  CMeshInstance inst;
  Init(inst, mesh.get());
  RayInfo ray(TVector3(0, 5, 0), TVector3(20, 5, 0));
  ray.hit.t = 0.5f;
  int32_t face = 3;
  EXPECT_FALSE(inst.IntersectFaces(ray, &face));
  // Unlike IntersectRay, which keeps the old record on a miss, this call overwrites t. A caller
  // must not expect an earlier hit to survive it.
  EXPECT_EQ(ray.hit.t, FLT_MAX);
  EXPECT_EQ(face, -1);
}

TEST(MeshInstancePicking, SilhouetteReachesEveryChild) {
  MeshDescription d = Square("parent");
  MeshDescription child = Square("child");
  child.vTextures.clear();
  for (auto& f : child.vFaces) f.iTexture = -1;
  d.vAttributes.push_back(FloatAttribute(9, 1.0f));
  d.vChildren.push_back(std::move(child));
  d.vChildAttachment.push_back(0);
  auto mesh = Build(d);
  CMeshInstance inst;
  Init(inst, mesh.get());
  inst.SetSilhouette(true, true);
  EXPECT_EQ(inst.bSilhouette, 1);
  EXPECT_EQ(inst.GetChildren()[0].pInstance->bSilhouette, 1);
  // With the second argument false the change stops at this instance, so the child keeps the 1 set
  // before.
  inst.SetSilhouette(false, false);
  EXPECT_EQ(inst.bSilhouette, 0);
  EXPECT_EQ(inst.GetChildren()[0].pInstance->bSilhouette, 1);
}
