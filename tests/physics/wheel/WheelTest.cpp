#include <gtest/gtest.h>

#include <cmath>

#include "physics/rigid/RigidCollisionBody.h"
#include "physics/terrain/TerrainPolygons.h"
#include "physics/wheel/Wheel.h"
#include "scene/instance/MeshInstance.h"
#include "spatial/octree/Octree.h"
#include "spatial/rigid/SecondOrderSolution.h"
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

  explicit CCart(float height = 1.2f, float stiffness = 0.0f, float damping = 0.0f) {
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
      // The wheel block's own spring unless a test asks for another.
      if (stiffness > 0.0f) p.fStiffness = stiffness;
      if (damping > 0.0f) p.fDamping = damping;
      p.fRestLength = 0.5f;
      p.fRadius = 0.3f;
      p.fInertia = 0.5f * p.fMass * p.fRadius * p.fRadius;
      wheels[i].Attach(&body, p.fRestLength, 0.0f, p);
    }
  }
  ~CCart() { set.vBlocks.clear(); }

  void Step(float rearTorque = 0.0f) {
    body.ApplyGravityAndDrag(1.0f / kDt);
    StepWheels(wheels, 4, &tree, kDt);
    for (int i = 0; i < 4; i += 2) wheels[i].ApplyDriveTorque(rearTorque, kDt);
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

TEST(Wheel, ACartComesToRestOnItsSuspensionAtTheLoadsEquilibrium) {
  // The wheel block's default spring (20000, damping 5000) and a soft one.
  struct Case {
    float stiffness, damping;
  } cases[] = {{0.0f, 0.0f}, {4000.0f, 800.0f}};
  for (const Case& c : cases) {
    CCart cart(1.2f, c.stiffness, c.damping);
    SCOPED_TRACE(cart.wheels[0].params.fStiffness);
    for (int i = 0; i < 90; ++i) cart.Step();
    // Mount 0.3 below the centre, the rest length compressed by the
    // wheel's share of the weight, the radius and the contact margin.
    const WheelParams& p = cart.wheels[0].params;
    const float sag = p.fLoadShare * cart.body.body.fMass * 9.8f / p.fStiffness;
    const float rest = 0.3f + (p.fRestLength - sag) + p.fRadius + CWheel::kContactMargin;
    for (int i = 0; i < 60; ++i) {
      cart.Step();
      EXPECT_NEAR(cart.body.body.vPosition.z, rest, 2e-3f) << i;
      EXPECT_LT(std::fabs(cart.body.body.vVelocity.z), 0.01f) << i;
      EXPECT_LT(cart.body.body.vAngularVelocity.Length(), 0.01f) << i;
      for (const CWheel& w : cart.wheels) EXPECT_NE(w.pContactObject, nullptr) << i;
      EXPECT_EQ(cart.Gripping(), 4) << i;
    }
    // Landing after the drop is no interpenetration.
    for (const CWheel& w : cart.wheels) EXPECT_EQ(w.uPenetrationWarnings, 0u);
  }
}

// The damped spring started at x(0) = length - q, with q the compression
// under the load, measures the spring from full compression: its mean force
// over a step falls short of the load at every length above zero, so the
// body sinks until the suspension is pressed flat and has no travel left.
// Started at the deviation from rest (length - rest - q), as the wheel does,
// it carries the load above rest - sag and gives way below it.
TEST(Wheel, ASpringStartedAtItsLengthInsteadOfItsDeviationHoldsNothingUp) {
  const WheelParams p;
  const float rest = 0.5f, share = 10.0f, weight = share * 9.8f, q = -weight / p.fStiffness;
  auto upward = [&](float x0) {
    CSecondOrderGeneralSolution s;
    EXPECT_TRUE(s.SetCoefficients(share, p.fDamping, p.fStiffness));
    EXPECT_TRUE(s.SetInitialConditions(x0, 0.0));
    const double mean = (s.Integral(kDt) - s.Integral(0.0)) / kDt;
    const double along = p.fStiffness * (q + mean) + p.fDamping * (s.Value(kDt) - x0) / kDt;
    return -float(along);  // the axis points down, away from the body
  };
  for (float length : {0.02f, 0.1f, 0.25f, 0.45f, 0.49f, 0.5f}) {
    SCOPED_TRACE(length);
    EXPECT_LT(upward(length - q), weight);
    EXPECT_EQ(upward(length - rest - q) > weight, length < rest + q);
  }
}

TEST(Wheel, TheSuspensionMassIsTheShareUnlessTheBodyTurnsMoreReadily) {
  CCart cart;
  const CWheel& w = cart.wheels[0];
  // A body of 40 kg whose 20 kg m² pitch inertia, under four wheels a unit
  // ahead and behind, gives less than its 10 kg share at each mount.
  EXPECT_FLOAT_EQ(w.GetSupportedMass(), 10.0f);
  EXPECT_LT(w.GetSuspensionMass(), 0.5f * w.GetSupportedMass());
  EXPECT_GT(w.GetSuspensionMass(), 0.0f);
  // A body that cannot turn gives just its share.
  cart.body.body.bRotationLocked = true;
  EXPECT_FLOAT_EQ(w.GetSuspensionMass(), 10.0f);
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

// A cart at rest on gripping tyres, knocked sideways at 0.3 m/s: the grip
// takes the slip out within a few centimetres and the cart stays there; it
// does not rock across its track. (The tyres' forces act below the body's
// centre and roll it as they stop it, so each takes the mass it moves there,
// as the spring does: with the plain share of the body the cart already
// rocks while it stands still.)
TEST(Wheel, GrippingTyresStopASidewaysKnockWithoutSwaying) {
  CCart cart;
  for (int i = 0; i < 90; ++i) cart.Step();
  ASSERT_EQ(cart.Gripping(), 4);
  const float startY = cart.body.body.vPosition.y;
  cart.body.body.vVelocity.y = 0.3f;
  cart.body.body.bResting = false;
  int reversals = 0;
  float lastVy = 0.3f;
  for (int i = 0; i < 60; ++i) {
    cart.Step();
    const float vy = cart.body.body.vVelocity.y;
    if (std::fabs(vy) > 2e-3f) {
      if ((vy > 0.0f) != (lastVy > 0.0f)) ++reversals;
      lastVy = vy;
    }
    if (i >= 20) {
      EXPECT_LT(std::fabs(vy), 0.01f) << i;
    }
    EXPECT_LT(std::fabs(cart.body.body.vPosition.y - startY), 0.06f) << i;
  }
  EXPECT_EQ(cart.Gripping(), 4);
  EXPECT_LE(reversals, 1);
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
