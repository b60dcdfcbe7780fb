#include <gtest/gtest.h>

#include <cmath>

#include "physics/rigid/RigidCollisionBody.h"
#include "physics/terrain/TerrainPolygons.h"
#include "physics/wheel/Wheel.h"
#include "scene/instance/MeshInstance.h"
#include "spatial/octree/Octree.h"
#include "support/PhysicsMeshes.h"

namespace {

constexpr float kDt = 1.0f / 30.0f;

// A 2 by 1 cart of 40 kg on four wheels, over a floor at z = 0.
struct CCart {
  std::unique_ptr<ShadedMesh> floorMesh = phystest::Build(phystest::Floor(20, 2.0f));
  CMeshInstance floor;
  COctree tree;
  CTerrainPolygonSet set;
  std::unique_ptr<ShadedMesh> bodyMesh;
  CRigidObjectDesc desc;
  CRigidCollisionBody body;
  CWheel wheels[4];
  TVector3 lastCentre[4];

  explicit CCart(float height = 1.2f) {
    floor.InitFromMesh(floorMesh.get(), false, false, false, 0, 0, nullptr, false, nullptr);
    tree.CreateRoot(TAabb{{-40, -40, -40}, {40, 40, 40}});
    BuildTerrainPolygons(&tree, &floor, set, 7, nullptr, false, false);
    bodyMesh = phystest::Build(phystest::BoxBody(0.5f, 0.1f, 40.0f));
    EXPECT_TRUE(desc.BuildFromMesh(bodyMesh.get()));
    TTransform at = TTransform::Identity();
    at.origin.Set(0, 0, height);
    EXPECT_TRUE(body.InitFromDesc(&desc, at, {0, 0, 0}, {0, 0, 0}));
    tree.Insert(&body);
    for (int i = 0; i < 4; ++i) {
      WheelParams p;
      p.vMount.Set((i & 1) ? 1.0f : -1.0f, (i & 2) ? 0.6f : -0.6f, -0.3f);
      p.vAxis.Set(0, 0, -1);
      // A softer spring than the default, for a cart this light.
      p.fStiffness = 4000.0f;
      p.fDamping = 800.0f;
      p.fRestLength = 0.5f;
      p.fRadius = 0.3f;
      p.fInertia = 0.5f * p.fMass * p.fRadius * p.fRadius;
      wheels[i].Attach(&body, p.fRestLength, 0.0f, p);
      lastCentre[i] = wheels[i].GetCentreWorld();
    }
  }
  ~CCart() { set.vBlocks.clear(); }

  void Step(float rearTorque = 0.0f) {
    body.ApplyGravityAndDrag(1.0f / kDt);
    for (int i = 0; i < 4; ++i) {
      CWheel& w = wheels[i];
      w.Sweep(&tree, kDt);
      const TVector3 c = w.GetCentreWorld();
      w.vVelocity = (c - lastCentre[i]) * (1.0f / kDt);
      lastCentre[i] = c;
      w.UpdateSuspension(kDt);
      body.body.ApplyForceAtPoint(w.vSuspensionForce, w.GetMountWorld());
      w.ApplyTyreForces(kDt);
      if (!(i & 1)) w.ApplyDriveTorque(rearTorque, kDt);
    }
    body.ResolveContacts(kDt);
    body.body.IntegrateEuler(kDt);
    body.body.ClearAccumulators();
    body.CollideWithWorld(&tree, kDt);
    for (CWheel& w : wheels) w.UpdateTransform(&tree);
  }
  int Gripping() const {
    int n = 0;
    for (const CWheel& w : wheels) n += w.bGripping ? 1 : 0;
    return n;
  }
};

}  // namespace

TEST(Wheel, ACartSettlesOnItsSuspensionWithoutInterpenetrationWarnings) {
  CCart cart;
  for (int i = 0; i < 90; ++i) cart.Step();
  float zMin = 10, zMax = -10, vzSum = 0;
  int contacts = 0, grips = 0;
  for (int i = 0; i < 60; ++i) {
    cart.Step();
    zMin = std::min(zMin, cart.body.body.vPosition.z);
    zMax = std::max(zMax, cart.body.body.vPosition.z);
    vzSum += std::fabs(cart.body.body.vVelocity.z);
    for (const CWheel& w : cart.wheels) contacts += w.pContactObject ? 1 : 0;
    grips += cart.Gripping();
  }
  // Rest height 1.1 (mount 0.3 below, rest length 0.5, radius 0.3), a little
  // lower under load.
  EXPECT_GT(zMin, 1.0f);
  EXPECT_LT(zMax, 1.11f);
  EXPECT_LT(vzSum / 60.0f, 0.1f);
  EXPECT_GT(contacts, 4 * 60 * 3 / 4);
  EXPECT_GT(grips, 4 * 60 / 2);
  // Landing after the drop is no interpenetration.
  for (const CWheel& w : cart.wheels) EXPECT_EQ(w.uPenetrationWarnings, 0u);
}

TEST(Wheel, TorqueDrivesTheCartWhileTheTyresGripAndTooMuchMakesThemSlide) {
  CCart cart;
  for (int i = 0; i < 90; ++i) cart.Step();
  int grips = 0;
  for (int i = 0; i < 60; ++i) {
    cart.Step(20.0f);
    grips += cart.Gripping();
  }
  EXPECT_GT(cart.body.body.vVelocity.x, 0.3f);
  EXPECT_LT(std::fabs(cart.body.body.vVelocity.y), cart.body.body.vVelocity.x) << cart.body.body.vVelocity.x;
  EXPECT_GT(grips, 4 * 60 / 2);
  // A torque far beyond what static friction carries breaks the grip and
  // spins the driven wheels up.
  cart.Step(5000.0f);
  EXPECT_FALSE(cart.wheels[0].bGripping);
  EXPECT_FALSE(cart.wheels[2].bGripping);
  EXPECT_GT(cart.wheels[0].fSpinRate, cart.wheels[1].fSpinRate + 10.0f);
}

TEST(Wheel, InTheAirTheSuspensionSettlesAtRestLengthAndLockedWheelsIgnoreReverseTorque) {
  CWheel w;
  WheelParams p;
  p.fRestLength = 0.5f;
  CRigidCollisionBody body;
  w.Attach(&body, 0.2f, 0.0f, p);
  for (int i = 0; i < 60; ++i) {
    w.UpdateSuspension(kDt);
    w.fLength = w.fSweptLength;
    w.fRate = w.fSweptRate;
  }
  EXPECT_NEAR(w.fLength, 0.5f, 1e-3f);
  w.SetLocked(true);
  w.ApplyDriveTorque(-100.0f, kDt);
  EXPECT_EQ(w.fSpinRate, 0.0f);
  w.ApplyDriveTorque(10.0f, kDt);
  EXPECT_NEAR(w.fSpinRate, 10.0f / p.fInertia * kDt, 1e-5f);
}

TEST(Wheel, AHitAtTheMountWarnsAndUsesTheRestLength) {
  CCart cart(5.0f);
  CWheel& w = cart.wheels[0];
  CollisionInfo ground;
  ground.iKind = CollisionKind::StaticPrimitive;
  IntersectionHit hit;
  hit.normal.Set(0, 0, 1);
  // The plane the centre must reach lies above the mount.
  hit.point = w.GetMountWorld() + TVector3(0, 0, 0.1f);
  w.OnHitStatic(&ground, hit);
  EXPECT_EQ(w.uPenetrationWarnings, 1u);
  EXPECT_FLOAT_EQ(w.fSweptLength, w.params.fRestLength);
  // Within reach below the mount: the length of the contact, no warning.
  hit.point = w.GetMountWorld() - TVector3(0, 0, 0.6f);
  w.OnHitStatic(&ground, hit);
  EXPECT_EQ(w.uPenetrationWarnings, 1u);
  EXPECT_NEAR(w.fSweptLength, 0.6f - 0.3f - 0.01f, 1e-4f);
}

TEST(WheelParams, TheStoredBlockIsReadBoundedAndZeroSpringsAreRefused) {
  WheelParams p;
  uint8_t block[WheelParams::kBlockSize];
  p.fStiffness = 12345.0f;
  p.WriteBlock(block);
  WheelParams q;
  std::vector<uint8_t> longer(block, block + sizeof block);
  longer.resize(300, 0xff);
  EXPECT_TRUE(q.ReadBlock(longer.data(), longer.size()));
  EXPECT_FLOAT_EQ(q.fStiffness, 12345.0f);
  for (float bad : {0.0f, -1.0f}) {
    WheelParams r;
    std::vector<uint8_t> b(block, block + sizeof block);
    std::memcpy(b.data() + 4, &bad, 4);
    EXPECT_FALSE(r.ReadBlock(b.data(), b.size()));
    EXPECT_FLOAT_EQ(r.fStiffness, 20000.0f);
  }
}
