/*
 * Builds rigid-body descriptions from small meshes and drives collision bodies made from them,
 * either step by step over a terrain floor or by setting a contact by hand and calling one method.
 * The description tests check mass scaling, refused parameters and the type reported by the mesh
 * conversion. The body tests use the description by pointer, so each keeps it alive longer than
 * its bodies. Those that need a world share a floor whose polygons sit in an octree, and a body
 * must be inserted in that tree before another body can meet it there.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "physics/rigid/RigidCollisionBody.h"
#include "physics/rigid/RigidObjectDesc.h"
#include "physics/terrain/TerrainPolygons.h"
#include "scene/instance/MeshInstance.h"
#include "spatial/octree/Octree.h"
#include "support/PhysicsMeshes.h"

namespace {

constexpr float kDt = 1.0f / 30.0f;

// A floor whose faces are entered in an octree as terrain polygons. The destructor drops the
// polygons while the tree and the mesh instance still exist.
struct CFloorWorld {
  std::unique_ptr<ShadedMesh> floorMesh = phystest::Build(phystest::Floor(8, 2.0f));
  CMeshInstance floor;
  COctree tree;
  CTerrainPolygonSet set;
  CFloorWorld() {
    floor.InitFromMesh(floorMesh.get(), false, false, false, 0, 0, nullptr, false, nullptr);
    // The root has to exist before the polygons are built into the tree.
    tree.CreateRoot(TAabb{{-20, -20, -20}, {20, 20, 20}});
    BuildTerrainPolygons(&tree, &floor, set, 7, nullptr, false, false);
  }
  ~CFloorWorld() { set.vBlocks.clear(); }
};

// Keeps the mesh beside the description built from it, so both live equally long. ok stays false
// when the mesh cannot be built or the description refuses it, which lets a test expect a refusal.
struct CDesc {
  std::unique_ptr<ShadedMesh> mesh;
  CRigidObjectDesc desc;
  bool ok = false;
  explicit CDesc(const MeshDescription& d) : mesh(phystest::Build(d)) { ok = mesh && desc.BuildFromMesh(mesh.get()); }
};

// One simulation step. Forces are gathered first, because ResolveContacts answers the accumulated
// force; the accumulators are cleared after integrating so that no force counts twice. The contact
// found by the closing CollideWithWorld is the one the next step resolves. Gravity and drag take
// the step rate, 30 for the default dt, where the other calls take dt itself.
void Step(CRigidCollisionBody& b, COctree* tree, float dt = kDt) {
  b.ApplyGravityAndDrag(1.0f / dt);
  b.ResolveContacts(dt);
  b.body.IntegrateEuler(dt);
  b.body.ClearAccumulators();
  b.CollideWithWorld(tree, dt);
}

TTransform At(float x, float y, float z) {
  TTransform t = TTransform::Identity();
  t.origin.Set(x, y, z);
  return t;
}

}  // namespace

TEST(RigidObjectDesc, TotalMassScalesThePointMasses) {
  RigidPhysicsParams p;
  p.fTotalMass = 50.0f;
  MeshDescription d = phystest::BoxBody(0.5f, 0.1f, 8.0f, p);
  // The box's own point masses are taken out, so the two added below are the only ones that count.
  d.vAttributes.erase(std::remove_if(d.vAttributes.begin(), d.vAttributes.end(),
                                     [](const auto& a) { return a.iType == RigidMeshEntry::kPointMass; }),
                      d.vAttributes.end());
  d.vAttributes.push_back(phystest::Entry(RigidMeshEntry::kPointMass, {1, 0, 0}, phystest::Floats({1, 0.5f})));
  d.vAttributes.push_back(phystest::Entry(RigidMeshEntry::kPointMass, {-1, 0, 0}, phystest::Floats({3, 0.5f})));
  CDesc c(d);
  ASSERT_TRUE(c.ok);
  ASSERT_EQ(c.desc.vPointMasses.size(), 2u);
  // The masses 1 and 3 add up to 4, and a total of 50 scales both by 12.5, to 12.5 and 37.5. Their
  // centre is then (12.5 - 37.5) / 50 = -0.5 along x.
  EXPECT_FLOAT_EQ(c.desc.vPointMasses[0].fMass, 12.5f);
  EXPECT_FLOAT_EQ(c.desc.vPointMasses[1].fMass, 37.5f);
  EXPECT_FLOAT_EQ(c.desc.massProperties.fMass, 50.0f);
  // The mesh is moved so that its centre of mass is the body's origin.
  EXPECT_NEAR(c.desc.vCentreOfMass.x, -0.5f, 1e-5f);
  EXPECT_EQ(c.desc.vSpheres.size(), 8u);
  // Moving that centre to the origin shifts the box by +0.5, so its far side passes the 0.5 it had
  // before.
  EXPECT_GT(c.desc.box.max.x, 0.5f);
}

TEST(RigidObjectDesc, PhysicsEntriesAreReadWithinTheStructureAndBadMassesAreRefused) {
  // A short entry changes only what it covers; a long one no more than the
  // structure holds.
  RigidPhysicsParams p;
  // Three floats are 12 bytes and cover the gravity alone, so the rest speed below keeps its
  // default.
  const std::vector<uint8_t> gravity = phystest::Floats({0, 0, -3});
  p.Overlay(gravity.data(), gravity.size());
  EXPECT_FLOAT_EQ(p.vGravity.z, -3.0f);
  EXPECT_FLOAT_EQ(p.fRestSpeedSquared, 0.5f);
  std::vector<uint8_t> longer(400, 0);
  RigidPhysicsParams q;
  q.Overlay(longer.data(), longer.size());
  EXPECT_FLOAT_EQ(q.vGravity.z, 0.0f);

  // Each refused row differs from the sound one in a single value, so that value alone causes the
  // refusal. With radius 0 the only point mass lies on the centre of mass and has no inertia about
  // any axis.
  struct Case {
    const char* what;
    float mass, radius, total;
    bool ok;
  } cases[] = {{"sound", 1, 0.2f, -1, true},    {"zero point mass", 0, 0.2f, -1, false},
               {"negative mass", -2, 0.2f, -1, false}, {"zero total mass", 1, 0.2f, 0, false},
               {"zero inertia", 1, 0.0f, -1, false}};
  for (const Case& k : cases) {
    RigidPhysicsParams params;
    params.fTotalMass = k.total;
    MeshDescription d;
    d.AddVertex(0, 0, 0), d.AddVertex(1, 0, 0), d.AddVertex(0, 1, 0), d.AddUv(0, 0);
    d.AddFace(0, 2, 1, -1, 0, 0, 0);
    d.vAttributes.push_back(phystest::Entry(RigidMeshEntry::kPointMass, {0, 0, 0}, phystest::Floats({k.mass, k.radius})));
    d.vAttributes.push_back(phystest::Entry(RigidMeshEntry::kPhysics, {0, 0, 0}, phystest::PhysicsEntry(params)));
    CDesc c(d);
    EXPECT_EQ(c.ok, k.ok) << k.what;
  }
}

TEST(RigidObjectDesc, MeshesWithAPhysicsEntryLoadAsType4) {
  auto mesh = phystest::Build(phystest::BoxBody(0.5f, 0.1f, 8.0f));
  // Only the type number in the low bits may change, from 1 to 4; the higher bit has to come
  // through untouched.
  uint32_t type = 1 | 0x20000u;
  void* object = ConvertMeshToRigidDesc(mesh.release(), type);
  ASSERT_NE(object, nullptr);
  EXPECT_EQ(type, 4u | 0x20000u);
  FreeRigidResource(object);
  auto plain = phystest::Build(phystest::Floor(1, 1.0f));
  type = 1;
  // A mesh without a physics entry comes back as the same pointer, so the test keeps ownership and
  // passes get() where the converted mesh was released.
  EXPECT_EQ(ConvertMeshToRigidDesc(plain.get(), type), plain.get());
  EXPECT_EQ(type, 1u);
}

TEST(RigidCollisionBody, BoxesDroppedOnTheFloorComeToRestAndStayThere) {
  CFloorWorld w;
  CDesc c(phystest::BoxBody(0.4f, 0.1f, 8.0f));
  ASSERT_TRUE(c.ok);
  // Set down, and dropped from a height with a little spin: each lands,
  // settles and then holds still on its face, in contact, every step.
  struct Case {
    float height, spin;
  } cases[] = {{0.45f, 0.0f}, {0.45f, 0.05f}, {1.4f, 0.05f}, {2.0f, 0.3f}};
  for (const Case& k : cases) {
    SCOPED_TRACE(k.height);
    CRigidCollisionBody body;
    ASSERT_TRUE(body.InitFromDesc(&c.desc, At(0.3f, 0.2f, k.height), {0, 0, 0}, {0, 0, k.spin}));
    w.tree.Insert(&body);
    // At 30 steps a second this allows five seconds to land and settle; the next two seconds are
    // checked step by step.
    for (int i = 0; i < 150; ++i) Step(body, &w.tree);
    for (int i = 0; i < 60; ++i) {
      Step(body, &w.tree);
      EXPECT_TRUE(body.IsAtRest()) << i;
      EXPECT_TRUE(body.bStopped) << i;
      EXPECT_NE(body.pContactObject, nullptr) << i;
      EXPECT_EQ(body.body.vVelocity, TVector3(0, 0, 0)) << i;
      EXPECT_EQ(body.body.vAngularVelocity, TVector3(0, 0, 0)) << i;
    }
    // On its face: corner spheres of radius 0.1 at 0.3 from the centre.
    EXPECT_NEAR(body.body.vPosition.z, 0.4f, 0.03f);
    EXPECT_TRUE(body.IsSupportedOnContact());
    // The body is a local of this iteration and the tree is not, so it leaves the tree first.
    w.tree.Remove(&body);
  }
}

TEST(RigidCollisionBody, OnlyABodyStandingOnItsContactHoldsIt) {
  CFloorWorld w;
  CDesc c(phystest::BoxBody(0.4f, 0.1f, 8.0f));
  ASSERT_TRUE(c.ok);
  CTerrainPolygon& floor = w.set.vBlocks[0].pPolygons[0];
  // The contact is set by hand and no step is run, so the pose alone decides the answer. The
  // contact point lies on the floor straight below the body's origin.
  auto standing = [&](const TTransform& t) {
    CRigidCollisionBody body;
    EXPECT_TRUE(body.InitFromDesc(&c.desc, t, {0, 0, 0}, {0, 0, 0}));
    body.pContactObject = &floor;
    body.contactHit.normal.Set(0, 0, 1);
    body.contactHit.point.Set(t.origin.x, t.origin.y, 0);
    return body.IsSupportedOnContact();
  };
  // Flat on the floor it stands.
  EXPECT_TRUE(standing(At(0, 0, 0.4f)));
  // Tipped onto an edge (45° about x) or a corner it does not, nor 5 cm up.
  TTransform edge = At(0, 0, 0.3f * std::sqrt(2.0f) + 0.1f);
  // Sine and cosine of 45°. The corner spheres' centres lie 0.3 out in y and z, so turned by 45°
  // the lowest are 0.3 × √2 = 0.424 below the centre; with the radius of 0.1 the edge just touches
  // the floor at a height of 0.524.
  const float h = std::sqrt(0.5f);
  edge.rot.rows[1].Set(0, h, h);
  edge.rot.rows[2].Set(0, -h, h);
  EXPECT_FALSE(standing(edge));
  EXPECT_FALSE(standing(At(0, 0, 0.45f)));
  // Without a contact there is nothing to stand on.
  CRigidCollisionBody loose;
  ASSERT_TRUE(loose.InitFromDesc(&c.desc, At(0, 0, 0.4f), {0, 0, 0}, {0, 0, 0}));
  EXPECT_FALSE(loose.IsSupportedOnContact());
}

TEST(RigidCollisionBody, HullBodiesStandOnTheWorldAndOnEachOther) {
  CFloorWorld w;
  MeshDescription d = phystest::BoxBody(0.5f, 0.1f, 8.0f);
  d.vAttributes.push_back(phystest::BoxHull(0.5f));
  CDesc c(d);
  ASSERT_TRUE(c.ok);
  ASSERT_EQ(c.desc.GetHullPieceCount(), 1u);
  CRigidCollisionBody lower, upper;
  // Both boxes reach 0.5 from their centres, so the lower starts 0.2 above the floor and the upper
  // 0.5 above the lower one's top. At rest they would stand near 0.5 and 1.5; the limits below
  // leave room for some sinking.
  ASSERT_TRUE(lower.InitFromDesc(&c.desc, At(0, 0, 0.7f), {0, 0, 0}, {0, 0, 0}));
  ASSERT_TRUE(upper.InitFromDesc(&c.desc, At(0.1f, 0, 2.2f), {0, 0, 0}, {0, 0, 0}));
  w.tree.Insert(&lower);
  w.tree.Insert(&upper);
  for (int i = 0; i < 120; ++i) {
    Step(lower, &w.tree);
    Step(upper, &w.tree);
  }
  // Against the world the spheres sweep: the hull body does not fall through.
  EXPECT_GT(lower.body.vPosition.z, 0.35f);
  // Against the other hull body the closest-feature test holds it up.
  EXPECT_GT(upper.body.vPosition.z, lower.body.vPosition.z + 0.8f);
}

TEST(RigidCollisionBody, SlidingFrictionIsCappedByTheForceThatStopsTheSlide) {
  CDesc c(phystest::BoxBody(0.5f, 0.1f, 10.0f));
  ASSERT_TRUE(c.ok);
  CStaticCollisionPrimative ground;
  const float uk = CombineSlidingFriction(GetSurfaceMaterial(0), c.desc.params.material);
  // A mass of 10 at speed 2 is stopped within one step by a force of 10 × 2 / dt: 600 at 1/30 s
  // but only 20 at 1 s. Friction beyond that would turn the slide round.
  struct Case {
    float dt;
  } cases[] = {{kDt}, {1.0f}};
  for (const Case& k : cases) {
    CRigidCollisionBody b;
    ASSERT_TRUE(b.InitFromDesc(&c.desc, At(0, 0, 1), {2, 0, 0}, {0, 0, 0}));
    b.pContactObject = &ground;
    b.contactHit.normal.Set(0, 0, 1);
    b.body.AddForce({0, 0, -100});
    b.ResolveContacts(k.dt);
    const float expected = std::min(uk * 100.0f, 10.0f * 2.0f / k.dt);
    EXPECT_NEAR(b.body.vForce.x, -expected, 1e-3f) << k.dt;
    // The contact cancels the whole push of 100 into the ground.
    EXPECT_NEAR(b.body.vForce.z, 0.0f, 1e-3f);
    EXPECT_FALSE(b.bStopped);
  }
  // A slow body with no push along the surface stops.
  CRigidCollisionBody slow;
  ASSERT_TRUE(slow.InitFromDesc(&c.desc, At(0, 0, 1), {0.3f, 0, 0}, {0, 0, 0}));
  slow.pContactObject = &ground;
  slow.contactHit.normal.Set(0, 0, 1);
  slow.body.AddForce({0, 0, -100});
  slow.ResolveContacts(kDt);
  EXPECT_TRUE(slow.bStopped);
  EXPECT_TRUE(slow.body.vVelocity.IsZero());
}

TEST(RigidCollisionBody, RestNeedsSmallSpinAboutEveryAxisWhicheverItsSense) {
  CDesc c(phystest::BoxBody(0.5f, 0.1f, 10.0f));
  // Both signs are tried because the limit of 0.15 holds for the size of the spin; a signed
  // comparison would take -1 for rest.
  for (float spin : {0.1f, -0.1f, 1.0f, -1.0f}) {
    CRigidCollisionBody b;
    ASSERT_TRUE(b.InitFromDesc(&c.desc, At(0, 0, 1), {0, 0, 0}, {0, 0, spin}));
    EXPECT_EQ(b.IsAtRest(), std::fabs(spin) < 0.15f) << spin;
  }
}

TEST(RigidCollisionBody, DragNeverMoreThanStopsTheBodyAndTransformsKeepTheLastPose) {
  RigidPhysicsParams p;
  p.vGravity.Set(0, 0, 0);
  p.vLinearDrag.Set(100, 100, 100);
  CDesc c(phystest::BoxBody(0.5f, 0.1f, 10.0f, p));
  CRigidCollisionBody b;
  ASSERT_TRUE(b.InitFromDesc(&c.desc, At(0, 0, 1), {3, 0, 0}, {0, 0, 0}));
  b.ApplyGravityAndDrag(1.0f / kDt);
  // Without gravity, drag is the only force. It is held to mass × speed / dt = 10 × 3 × 30 = 900,
  // which takes away exactly the whole speed in one step.
  EXPECT_NEAR(b.body.vForce.x, -10.0f * 3.0f / kDt, 1e-2f);

  b.SetTransform(At(1, 2, 3));
  b.SetTransform(At(4, 5, 6));
  // The body's sphere tree is the description's tree carried to the second pose, so taking off its
  // x of 4 gives the description's centre again.
  EXPECT_NEAR(b.pCurrentTree->centre.x - 4.0f, c.desc.sphereTree.centre.x, 1e-5f);
  EXPECT_NEAR(b.box.GetCentre().z, 6.0f, 1e-5f);
}
