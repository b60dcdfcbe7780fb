// Sphere movers: bounce, rest, slopes, creases, placement and their shape.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "spatial/collision/CollisionFixture.h"
#include "spatial/collision/SphereCollisionObject.h"
#include "spatial/octree/Octree.h"
#include "spatial/sweep/SweptQueries.h"

namespace {

constexpr float kStep = 0.033f;
constexpr float kGravity = 9.8f;
constexpr float kPi = 3.14159265f;

TTransform At(const TVector3& p) {
  TTransform t = TTransform::Identity();
  t.origin = p;
  return t;
}

class SphereWorld : public ::testing::Test {
protected:
  // GoogleTest builds a new fixture for each test, so every test starts from an empty tree. The
  // root spans 64 units each way, which holds all the placements used here, the farthest being x =
  // 20.
  void SetUp() override { tree.CreateRoot(TAabb(TVector3(-64, -64, -64), TVector3(64, 64, 64))); }
  // One game frame of a creature: gravity through the slope rule, then the
  // collision step.
  void Frame(CSphereCollisionObject& s) {
    // Gravity goes in before the move, so the collision step already works with this frame's
    // velocity. In free fall a frame adds 9.8 * 0.033 = 0.3234 to the downward speed.
    s.ApplyAcceleration(TVector3(0, 0, -1), kGravity, kStep);
    s.CollideWithWorld(&tree, kStep);
  }
  // A plane through the origin tilted about y by the given angle.
  void AddSlope(float degrees) {
    // The two axes span a plane with normal (sin a, 0, cos a), for 30 degrees (0.5, 0, 0.866), so
    // downhill is towards +x. The tests build their contact normals and start positions from the
    // same formula.
    const float a = degrees * kPi / 180.0f;
    ground.Build(tree, TVector3(0, 0, 0), TVector3(std::cos(a), 0, -std::sin(a)), TVector3(0, 1, 0), 2.0f, 20);
  }
  std::unique_ptr<CSphereCollisionObject> MakeSphere(const TVector3& at, float restitution, float friction,
                                                     float slopeLimit) {
    // The tree gets a plain pointer while the caller keeps ownership. A negative restitution makes
    // the sphere non-solid, which several tests rely on.
    auto s = std::make_unique<CSphereCollisionObject>();
    s->Init(At(at), TVector3(0, 0, 0), 0.5f, nullptr, restitution, friction, slopeLimit, 0.0f);
    tree.Insert(s.get());
    return s;
  }
  // Declared before ground and therefore destroyed after it, so the tree still exists while the
  // triangles built into it go away.
  COctree tree;
  CTestGround ground;
};

// With no frame normals recorded, Bounce reflects off the hit's normal. The normal part -4 turns
// round and is scaled by restitution to 4 * 0.5 = 2; the tangential part 3 loses the friction
// share, 3 * (1 - 0.2) = 2.4.
TEST(SphereBounce, ReflectWithRestitutionAndFriction) {
  CSphereCollisionObject s;
  s.Init(At({0, 0, 0}), TVector3(3, 0, -4), 0.5f, nullptr, 0.5f, 0.2f, 1.0f, 0.0f);
  IntersectionHit hit;
  hit.normal.Set(0, 0, 1);
  s.Bounce(hit);
  EXPECT_NEAR(s.vVelocity.x, 2.4f, 1e-5f);
  EXPECT_NEAR(s.vVelocity.y, 0.0f, 1e-5f);
  EXPECT_NEAR(s.vVelocity.z, 2.0f, 1e-5f);
}

TEST(SphereBounce, CreaseKeepsMotionAlongItAndPushesOut) {
  CSphereCollisionObject s;
  s.Init(At({0, 0, 0}), TVector3(1, 2, -3), 0.5f, nullptr, 0.5f, 0.2f, 1.0f, 0.0f);
  TVector3 n1(0.8f, 0, 0.6f), n2(-0.8f, 0, 0.6f);
  s.vFrameContactNormals = {n1, n2};
  // The hit is left at its defaults because with several frame normals the result comes from
  // those. Friction and restitution do not touch the motion along the crease, so y keeps its full
  // 2 while x and the -3 in z vanish.
  s.Bounce(IntersectionHit());
  // The crease runs along y; the push is 0.005 along n1 + n2 = (0, 0, 1.2)
  // over its fast length 1.2.
  EXPECT_NEAR(s.vVelocity.x, 0.0f, 1e-5f);
  EXPECT_NEAR(std::fabs(s.vVelocity.y), 2.0f, 1e-5f);
  EXPECT_NEAR(s.vVelocity.z, 0.005f, 1e-5f);

  // A middle normal opposing the crease motion stops it.
  s.vVelocity.Set(1, 2, -3);
  // Here c is (0, -1, 0) and the velocity's part along it is (0, 2, 0), so against becomes (0, -1,
  // 0), straight into the motion that the crease would have kept.
  TVector3 c = Cross(n1, n2);
  c.Normalize();
  TVector3 along = c * Dot(TVector3(1, 2, -3), c);
  TVector3 against = along * -1.0f;
  against.Normalize();
  // The first and last entries still span the crease. The middle one stops the motion but adds
  // nothing to the push, which is why z is again 0.005 and y is exactly cancelled.
  s.vFrameContactNormals = {n1, against, n2};
  s.Bounce(IntersectionHit());
  EXPECT_NEAR(s.vVelocity.y, 0.0f, 1e-5f);
  EXPECT_NEAR(s.vVelocity.z, 0.005f, 1e-5f);
}

TEST(SphereSlopeRule, GentleSlopeKeepsOnlyTheNormalPart) {
  struct Case {
    float degrees;
    bool slides;
  };
  // The slope limit is 1.0 in both cases, and the slopes' tangents lie on either side of it: 0.577
  // for 30 degrees and 1.19 for 50.
  for (Case c : {Case{30.0f, false}, Case{50.0f, true}}) {
    CSphereCollisionObject s;
    s.Init(At({0, 0, 0}), TVector3(0, 0, 0), 0.5f, nullptr, 0.0f, 0.5f, 1.0f, 0.0f);
    // This flat triangle merely gives the sphere a contact object. The tilt comes from the normal
    // written into contactHit below, not from the triangle's own geometry.
    CTestTriangle floor(TVector3(0, 0, 0), TVector3(1, 0, 0), TVector3(0, 1, 0), TVector3(0, 0, 1));
    const float a = c.degrees * kPi / 180.0f;
    s.pContactObject = &floor;
    s.contactHit.normal.Set(std::sin(a), 0, std::cos(a));
    // An acceleration of 10 over one second makes the velocity change easy to read: whole gravity
    // is (0, 0, -10).
    s.ApplyAcceleration(TVector3(0, 0, -1), 10.0f, 1.0f);
    if (c.slides) {
      EXPECT_NEAR(s.vVelocity.z, -10.0f, 1e-4f) << c.degrees;
      EXPECT_NEAR(s.vVelocity.x, 0.0f, 1e-4f) << c.degrees;
    } else {
      // The normal part of gravity: −10 cos a along n, no downhill part.
      const TVector3& n = s.contactHit.normal;
      // At 30 degrees the part along n is -8.66, which leaves the velocity at (-4.33, 0, -7.5).
      // The next check projects it on the downhill direction, which is perpendicular to n.
      EXPECT_NEAR(Dot(s.vVelocity, n), -10.0f * std::cos(a), 1e-4f);
      EXPECT_NEAR(Dot(s.vVelocity, TVector3(std::cos(a), 0, -std::sin(a))), 0.0f, 1e-4f);
    }
  }
}

TEST_F(SphereWorld, DroppedSphereBouncesAndComesToRest) {
  ground.Build(tree, TVector3(0, 0, 0), TVector3(1, 0, 0), TVector3(0, 1, 0), 2.0f, 10);
  auto s = MakeSphere({0.3f, 0.2f, 3.0f}, 0.5f, 0.2f, 1.0f);
  bool bounced = false;
  float lowest = 10.0f;
  // 300 frames are 9.9 seconds. The centre falls 2.5 before touching, hits at about 7 and leaves
  // at about 3.5, well over the threshold of 1 that marks a bounce; later bounces halve the speed
  // again until it rests.
  for (int i = 0; i < 300; ++i) {
    Frame(*s);
    lowest = std::min(lowest, s->transform.origin.z);
    if (s->vVelocity.z > 1.0f) bounced = true;
  }
  EXPECT_TRUE(bounced);
  // The radius is 0.5, so a centre at 0.45 allows a sink of 0.05 into the floor and no more.
  EXPECT_GE(lowest, 0.45f);
  EXPECT_NEAR(s->transform.origin.z, 0.5f, 0.1f);
  EXPECT_LT(s->vVelocity.Length(), 0.5f);
  EXPECT_NEAR(s->transform.origin.x, 0.3f, 1e-3f);
}

TEST_F(SphereWorld, HoldsOnThirtyDegreesSlidesOnFifty) {
  struct Case {
    float degrees;
    bool slides;
  };
  for (Case c : {Case{30.0f, false}, Case{50.0f, true}}) {
    // Both cases share one tree, so the previous slope's triangles are dropped before the next one
    // is built.
    ground.vTriangles.clear();
    AddSlope(c.degrees);
    const float a = c.degrees * kPi / 180.0f;
    // Resting on the slope at the origin.
    auto s = MakeSphere(TVector3(std::sin(a), 0, std::cos(a)) * 0.55f, 0.0f, 0.3f, 1.0f);
    // Settling onto the surface takes a few free frames, in which gravity
    // acts whole.
    for (int i = 0; i < 30; ++i) Frame(*s);
    // Measured after settling, so that the drop through the initial gap of 0.05 does not count as
    // sliding.
    const TVector3 start = s->transform.origin;
    for (int i = 0; i < 60; ++i) Frame(*s);
    const float moved = (s->transform.origin - start).Length();
    if (c.slides)
      EXPECT_GT(moved, 0.5f) << c.degrees;
    else
      EXPECT_LT(moved, 0.01f) << c.degrees;
  }
}

TEST_F(SphereWorld, NonSolidSphereSweepsAndTellsButNeverBounces) {
  ground.Build(tree, TVector3(0, 0, 0), TVector3(1, 0, 0), TVector3(0, 1, 0), 2.0f, 4);
  auto s = MakeSphere({0, 0, 1.0f}, -1.0f, 0.2f, 1.0f);
  EXPECT_EQ(s->GetCollisionInfo(nullptr), nullptr);
  EXPECT_FALSE(s->HasFlag(ObjectFlags::NoPenetration));
  EXPECT_FALSE(s->HasFlag(ObjectFlags::RigidDynamic));
  // Without a descriptor it tells through its reaction list only.
  CollisionInfo splash;
  splash.iKind = 5;
  s->vReactions.push_back(&splash);
  // One step covers 30 * 0.033 = 0.99, taking the centre from 1.0 to about 0.01, where a solid
  // sphere would have stopped near 0.5. Frame is not used, as its gravity would change the
  // velocity compared below.
  s->vVelocity.Set(0, 0, -30.0f);
  EXPECT_TRUE(s->CollideWithWorld(&tree, kStep));
  // Straight through the floor, which heard of it.
  EXPECT_LT(s->transform.origin.z, 0.1f);
  EXPECT_FLOAT_EQ(s->vVelocity.z, -30.0f);
  // Summed over the whole floor, since it does not matter which triangles the sweep touched.
  int told = 0;
  for (auto& t : ground.vTriangles) told += t->iTold;
  EXPECT_GT(told, 0);
}

TEST_F(SphereWorld, PlacementFindsSolidMoversOnlyAndRestoresOwnFlag) {
  auto other = MakeSphere({0, 0, 0}, 0.5f, 0.2f, 1.0f);
  auto ghost = MakeSphere({10, 0, 0}, -1.0f, 0.2f, 1.0f);
  auto me = MakeSphere({20, 0, 0}, 0.5f, 0.2f, 1.0f);
  // True means the place is taken. Two radii of 0.5 overlap when the centres are less than 1.0
  // apart, so 0.9 is blocked and 1.2 is free.
  EXPECT_TRUE(me->TestPlacement(At({0.9f, 0, 0}), &tree));
  EXPECT_FALSE(me->TestPlacement(At({1.2f, 0, 0}), &tree));
  EXPECT_FALSE(me->TestPlacement(At({10.0f, 0, 0}), &tree));  // not solid
  EXPECT_FALSE(me->TestPlacement(At({20.0f, 0, 0}), &tree));  // itself
  EXPECT_TRUE(me->HasFlag(ObjectFlags::NoPenetration));
  // A non-solid sphere is still blocked by solid ones, and the test must not leave it with the
  // solid flag afterwards.
  EXPECT_TRUE(ghost->TestPlacement(At({0.9f, 0, 0}), &tree));
  EXPECT_FALSE(ghost->HasFlag(ObjectFlags::NoPenetration));
}

TEST(SphereMotionQuery, RepeatedContactsWithOneObjectNudgeTheMotion) {
  CSphereCollisionObject s;
  s.Init(At({1, 2, 3}), TVector3(1, 0, 0), 0.5f, nullptr, 0.5f, 0.2f, 1.0f, 0.0f);
  CTestTriangle a(TVector3(0, 0, 0), TVector3(1, 0, 0), TVector3(0, 1, 0), TVector3(0, 0, 1));
  CTestTriangle b(TVector3(0, 0, 0), TVector3(1, 0, 0), TVector3(0, 1, 0), TVector3(0, 0, 1));
  // The first entry is a, and the third repeats it with normal z, which lifts the beam's end by
  // 0.01: (1, 2, 3) + (1, 0, 0) + (0, 0, 0.01). Had b's normal counted, y would have moved too.
  s.vFrameContactObjects = {&a, &b, &a};
  s.vFrameContactNormals = {TVector3(0, 0, 1), TVector3(0, 1, 0), TVector3(0, 0, 1)};
  auto* q = static_cast<BeamArrayInfo*>(s.GetMotionQuery(1.0f));
  ASSERT_EQ(q->vItems.size(), 1u);
  EXPECT_NE(q->uFlags & kSharedQueryFlag, 0u);
  const BeamInfo& beam = q->vItems[0];
  EXPECT_EQ(beam.vStart, TVector3(1, 2, 3));
  // Only the later contact with the first entry's object counts.
  EXPECT_NEAR(beam.vEnd.x, 2.0f, 1e-6f);
  EXPECT_NEAR(beam.vEnd.y, 2.0f, 1e-6f);
  EXPECT_NEAR(beam.vEnd.z, 3.01f, 1e-6f);
}

// Mesh services stand-ins: a mesh is an opaque handle here.
int gMeshToken = 0;
// Creations minus deletions, so a return to 0 proves that each instance was released.
int gInstances = 0;
void TwoSpheres(const ShadedMesh*, std::vector<CollisionSphere>& out) {
  out.push_back({TVector3(0, 0, 0.5f), 0.5f});
  out.push_back({TVector3(0, 0, 1.5f), 0.25f});
}
CMeshInstance* NewInstance(ShadedMesh*, const TTransform&, float, float, uint32_t) {
  ++gInstances;
  return reinterpret_cast<CMeshInstance*>(&gMeshToken);
}
void FreeInstance(CMeshInstance*) { --gInstances; }
float Radius(const CMeshInstance*) { return 3.0f; }

TEST(SphereShape, SpheresComeFromTheMeshWhenNoRadiusIsGiven) {
  // The hooks are global, so a copy is kept and put back at the end for later tests. The checks in
  // between are EXPECT, which carry on after a failure and so still reach the restore.
  CollisionHooks saved = GetCollisionHooks();
  GetCollisionHooks().pfnCollectCollisionSpheres = TwoSpheres;
  GetCollisionHooks().pfnCreateInstance = NewInstance;
  GetCollisionHooks().pfnDeleteInstance = FreeInstance;
  GetCollisionHooks().pfnGetWorldRadius = Radius;
  auto* mesh = reinterpret_cast<ShadedMesh*>(&gMeshToken);
  {
    // The inner scope destroys the spheres while FreeInstance is still installed; restoring the
    // hooks first would send the deletion elsewhere.
    CSphereCollisionObject s;
    s.Init(At({0, 0, 10}), TVector3(0, 0, 0), 0.0f, mesh, 0.5f, 0.2f, 1.0f, 0.0f);
    EXPECT_EQ(s.vSpheres.size(), 2u);
    EXPECT_FLOAT_EQ(s.fSize, 0.75f);
    EXPECT_EQ(gInstances, 1);
    // The spheres' box joined with the cube of the mesh's radius.
    EXPECT_FLOAT_EQ(s.localBox.min.x, -3.0f);
    // The spheres reach up to 1.75 locally, less than the mesh radius of 3, so the cube decides
    // the top: 10 + 3.
    EXPECT_FLOAT_EQ(s.box.max.z, 13.0f);

    CSphereCollisionObject bare;
    // With neither a positive radius nor a mesh there are no spheres, and the size falls back to
    // the last argument.
    bare.Init(At({0, 0, 0}), TVector3(0, 0, 0), -1.0f, nullptr, 0.5f, 0.2f, 1.0f, 100.0f);
    EXPECT_FALSE(bare.HasCollisionSpheres());
    EXPECT_FLOAT_EQ(bare.fSize, 100.0f);
  }
  EXPECT_EQ(gInstances, 0);
  GetCollisionHooks() = saved;
}

}  // namespace
