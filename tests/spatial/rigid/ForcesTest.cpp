// Forces, the ball joint and the contact impulse rules.
#include <gtest/gtest.h>

#include <cmath>

#include "RigidFixture.h"
#include "spatial/rigid/ContactImpulses.h"
#include "spatial/rigid/Forces.h"
#include "spatial/rigid/RigidBody.h"
#include "spatial/rigid/RigidMath.h"

namespace {

TEST(SpringForceTest, PullsWithStiffnessTimesFastStretch) {
  CRigidBody a, b;
  Place(a, {0, 0, 0}, {0, 0, 0});
  Place(b, {2, 0, 0}, {0, 0, 0});
  CSpringForce spring;
  ASSERT_TRUE(spring.Init(&a, TVector3(0, 0, 0), &b, TVector3(0, 0, 0), 5000.0f, 0.0f, 1.0f));
  spring.Apply();
  // The anchors are 2 apart and the rest length is 1, so the pull is (2 - 1) × 5000, towards the
  // other body.
  EXPECT_FLOAT_EQ(a.vForce.x, 5000.0f);
  EXPECT_FLOAT_EQ(b.vForce.x, -5000.0f);

  // Along the diagonal the fast length of (1, 1, 0) is 1.25.
  a.ClearAccumulators();
  CRigidBody c;
  Place(c, {1, 1, 0}, {0, 0, 0});
  ASSERT_TRUE(spring.Init(&a, TVector3(0, 0, 0), &c, TVector3(0, 0, 0), 4.0f, 0.0f, 0.25f));
  spring.Apply();
  // The true length is about 1.414, but the approximation is used for both the stretch and the
  // direction. The stretch is 1.25 - 0.25 = 1 and each direction component 1 / 1.25 = 0.8, which
  // gives 4 × 1 × 0.8 = 3.2 per axis.
  EXPECT_FLOAT_EQ(a.vForce.x, 4.0f * 1.0f / 1.25f);
  EXPECT_FLOAT_EQ(a.vForce.y, 4.0f * 1.0f / 1.25f);

  // Damping acts on the closing speed.
  a.ClearAccumulators();
  b.ClearAccumulators();
  b.vVelocity.Set(-1, 0, 0);
  // The rest length equals the distance, so the spring term is zero and only damping is left. The
  // bodies close at speed 1, and 3 × 1 pushes the first one away from the other.
  ASSERT_TRUE(spring.Init(&a, TVector3(0, 0, 0), &b, TVector3(0, 0, 0), 1.0f, 3.0f, 2.0f));
  spring.Apply();
  EXPECT_FLOAT_EQ(a.vForce.x, -3.0f);
}

TEST(SpringForceTest, FixedEndsDoNothingAndBadSettingsAreRefused) {
  CSpringForce fixed;
  // A null body makes its end a fixed point in the world.
  ASSERT_TRUE(fixed.Init(nullptr, TVector3(0, 0, 0), nullptr, TVector3(3, 0, 0), 10.0f, 1.0f, 1.0f));
  fixed.Apply();  // nothing to push; must not touch anything

  CRigidBody a;
  Place(a, {0, 0, 0}, {0, 0, 0});
  CSpringForce spring;
  for (float k : {0.0f, -5.0f}) {
    EXPECT_FALSE(spring.Init(&a, TVector3(0, 0, 0), nullptr, TVector3(3, 0, 0), k, 0.0f, 1.0f));
    // After a refused Init the spring stays inert, so calling Apply is allowed and adds nothing.
    spring.Apply();
    EXPECT_EQ(a.vForce, TVector3(0, 0, 0));
  }
  // One end on a fixed point works.
  ASSERT_TRUE(spring.Init(&a, TVector3(0, 0, 0), nullptr, TVector3(3, 0, 0), 2.0f, 0.0f, 1.0f));
  spring.Apply();
  // The stretch is 3 - 1 = 2, times a stiffness of 2.
  EXPECT_FLOAT_EQ(a.vForce.x, 4.0f);
}

TEST(DragForceTest, LinearInSpeedAndScaledByMass) {
  CRigidBody b;
  Place(b, {0, 0, 0}, {0, 0, 0}, 2.0f);
  CViscousDragForce drag(&b, TVector3(0.5f, 0.5f, 0.5f), TVector3(0.1f, 0.1f, 0.1f));
  drag.Apply();
  EXPECT_EQ(b.vForce, TVector3(0, 0, 0));
  EXPECT_EQ(b.vTorque, TVector3(0, 0, 0));

  // The drag at rest added nothing, so the accumulators need no clearing before this case.
  b.vVelocity.Set(3, 0, 0);
  drag.Apply();
  EXPECT_FLOAT_EQ(b.vForce.x, -0.5f * 3.0f * 2.0f);
  // Apply adds to the accumulators. Without clearing, the second reading would include the -3 from
  // the first instead of being -6 alone.
  b.ClearAccumulators();
  b.vVelocity.Set(6, 0, 0);
  drag.Apply();
  EXPECT_FLOAT_EQ(b.vForce.x, -0.5f * 6.0f * 2.0f);

  b.ClearAccumulators();
  b.vVelocity.Set(0, 0, 0);
  b.SetAngularVelocity(TVector3(0, 0, 2));
  drag.Apply();
  // Only the sign is checked: the torque must oppose the spin.
  EXPECT_LT(b.vTorque.z, 0.0f);
  EXPECT_NEAR(b.vTorque.x, 0.0f, 1e-6f);
}

TEST(PointConstraintTest, JointPointsShareOneAcceleration) {
  CRigidBody a, b;
  Place(a, {0, 0, 0}, {0, 0, 0}, 1.0f);
  Place(b, {2, 0, 0}, {0, 0, 0}, 3.0f);
  // The outside forces go in before the joint is applied, since it works out its own force from
  // what the bodies have accumulated by then.
  b.AddForce(TVector3(0, 6, 0));
  a.AddForce(TVector3(1, 0, 0));
  // Both anchors at the world point (1, 0, 0).
  CBodyPairPointConstraint joint(&a, TVector3(1, 0, 0), &b, TVector3(-1, 0, 0));
  joint.Apply();
  const TVector3 p(1, 0, 0);
  // The acceleration is taken at the shared point and not at the centres, so it includes the part
  // that comes from each body's rotation.
  const TVector3 accA = PointAcceleration(a, p), accB = PointAcceleration(b, p);
  EXPECT_NEAR(accA.x, accB.x, 1e-4f);
  EXPECT_NEAR(accA.y, accB.y, 1e-4f);
  EXPECT_NEAR(accA.z, accB.z, 1e-4f);
  // The joint carries the force between them: momentum is unchanged.
  EXPECT_NEAR(a.vForce.y + b.vForce.y, 6.0f, 1e-4f);
}

TEST(PointConstraintTest, SingularResponseIsLoggedAndAppliesNothing) {
  CRigidBody a, b;
  for (CRigidBody* body : {&a, &b}) {
    // With no inverse mass or inertia no force can accelerate either anchor. The response matrix
    // is then zero and cannot be inverted.
    body->fInverseMass = 0.0f;
    body->mWorldInverseInertia = DiagonalMatrix(0, 0, 0);
  }
  b.AddForce(TVector3(1, 0, 0));
  CBodyPairPointConstraint joint(&a, TVector3(0, 0, 0), &b, TVector3(0, 0, 0));
  testing::internal::CaptureStderr();
  joint.Apply();
  EXPECT_NE(testing::internal::GetCapturedStderr().find("Singularity in constraint force solver"), std::string::npos);
  EXPECT_EQ(a.vForce, TVector3(0, 0, 0));
  // The force given beforehand must survive, so the failed solve neither adds to the accumulators
  // nor clears them.
  EXPECT_EQ(b.vForce, TVector3(1, 0, 0));
}

TEST(ContactImpulseTest, StaticContactOnlyWhenApproaching) {
  CRigidBody b;
  Place(b, {0, 0, 1}, {0, 0, -2}, 2.0f);
  const TVector3 n(0, 0, 1);
  const TVector3 p(0, 0, 0);
  // Concrete on concrete: e = 0.2. The contact point below the centre has no
  // lever arm along n, so j = (1 + e)·2·m.
  const float j = ApplyStaticContact(b, p, n, GetSurfaceMaterial(0));
  // The sum is 4.8 + 0.02 = 4.82. Divided by the mass of 2 it changes the speed by 2.41, so the
  // body leaves at 0.41 upwards.
  EXPECT_NEAR(j, 1.2f * 2.0f * 2.0f + 0.02f, 1e-4f);
  EXPECT_NEAR(b.vVelocity.z, j / 2.0f - 2.0f, 1e-4f);

  CRigidBody away;
  Place(away, {0, 0, 1}, {0, 0, 1}, 2.0f);
  const float k = ApplyStaticContact(away, p, n, GetSurfaceMaterial(0));
  // A negative result means the body is already separating and nothing was applied, so callers
  // have to test the sign and not just for zero.
  EXPECT_LT(k, 0.0f);
  EXPECT_EQ(away.vVelocity, TVector3(0, 0, 1));
}

TEST(ContactImpulseTest, PairImpulseOnlyWhenApproaching) {
  CRigidBody a, b;
  // The direction matters: with the normal reversed, approaching bodies would look like separating
  // ones.
  const TVector3 n(1, 0, 0);  // from B towards A
  Place(a, {1, 0, 0}, {-1, 0, 0});
  Place(b, {-1, 0, 0}, {1, 0, 0});
  const float j = ResolvePairContact(a, b, TVector3(0, 0, 0), n);
  EXPECT_GT(j, 0.0f);
  EXPECT_GT(a.vVelocity.x, 0.0f);
  EXPECT_LT(b.vVelocity.x, 0.0f);
  // Both bodies have the same mass and get equal and opposite impulses, so their velocities still
  // add up to zero.
  EXPECT_NEAR(a.vVelocity.x + b.vVelocity.x, 0.0f, 1e-5f);

  CRigidBody c, d;
  Place(c, {1, 0, 0}, {1, 0, 0});
  Place(d, {-1, 0, 0}, {-1, 0, 0});
  EXPECT_LT(ResolvePairContact(c, d, TVector3(0, 0, 0), n), 0.0f);
  EXPECT_EQ(c.vVelocity, TVector3(1, 0, 0));
  EXPECT_EQ(d.vVelocity, TVector3(-1, 0, 0));
}

TEST(ContactImpulseTest, RestingPartnerActsAsStaticUntilThresholdIsPassed) {
  CRigidBody rest, mover;
  Place(rest, {-1, 0, 0}, {0, 0, 0});
  rest.SetRestThreshold(5.0f);
  Place(mover, {1, 0, 0}, {-1, 0, 0});
  // The hit at speed 1 stays under the threshold, so the resting body does not move and the mover
  // bounces as if off a wall.
  ResolvePairContact(mover, rest, TVector3(0, 0, 0), TVector3(1, 0, 0));
  EXPECT_TRUE(rest.bResting);
  EXPECT_EQ(rest.vVelocity, TVector3(0, 0, 0));
  EXPECT_GT(mover.vVelocity.x, 0.0f);

  // Only the mover is set up again. The resting body carries its state over from the first
  // contact, and the hit at speed 10 ends its rest.
  Place(mover, {1, 0, 0}, {-10, 0, 0});
  ResolvePairContact(mover, rest, TVector3(0, 0, 0), TVector3(1, 0, 0));
  EXPECT_FALSE(rest.bResting);
  EXPECT_LT(rest.vVelocity.x, 0.0f);
}

TEST(ContactImpulseTest, CreaseKeepsOnlyMotionAlongIt) {
  CRigidBody b;
  Place(b, {0, 0, 0}, {1, 2, -3}, 2.0f);
  // The normals lean against each other (their dot product is -0.64 + 0.36 = -0.28), and their
  // cross product lies along y. The crease therefore runs along y.
  TVector3 n1(0.8f, 0, 0.6f), n2(-0.8f, 0, 0.6f);
  TVector3 normals[2] = {n1, n2};
  const float j = ResolveCreaseOrStatic(b, normals, 2, GetSurfaceMaterial(0));
  EXPECT_NEAR(b.vVelocity.x, 0.0f, 1e-5f);
  EXPECT_NEAR(b.vVelocity.y, 2.0f, 1e-5f);
  EXPECT_NEAR(b.vVelocity.z, 0.0f, 1e-5f);
  // The velocity lost is (1, 0, -3), of length root 10, and the result is that length times the
  // mass of 2.
  EXPECT_NEAR(j, 2.0f * std::sqrt(10.0f), 1e-4f);

  // Surfaces that do not oppose: the last one is a static contact.
  Place(b, {0, 0, 1}, {0, 0, -2}, 2.0f);
  TVector3 same[2] = {TVector3(0, 0, 1), TVector3(0, 0, 1)};
  EXPECT_GT(ResolveCreaseOrStatic(b, same, 2, GetSurfaceMaterial(0)), 0.0f);
  EXPECT_GT(b.vVelocity.z, 0.0f);
  // With a count of zero the array is ignored and there is no contact to resolve.
  EXPECT_EQ(ResolveCreaseOrStatic(b, same, 0, GetSurfaceMaterial(0)), 0.0f);
}

}  // namespace
