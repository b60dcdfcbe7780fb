// Rigid-body state, mass properties, materials and the closed-form solution.
#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>

#include "spatial/rigid/RigidBody.h"
#include "spatial/rigid/RigidMath.h"
#include "spatial/rigid/SecondOrderSolution.h"
#include "spatial/rigid/SurfaceMaterial.h"

namespace {

// The inverses are plain reciprocals, so the mass and all three moments must be nonzero for the
// result to be usable as it stands.
MassProperties Box(float mass, float ix, float iy, float iz) {
  MassProperties p;
  p.fMass = mass;
  p.fInverseMass = 1.0f / mass;
  p.mInertia = DiagonalMatrix(ix, iy, iz);
  p.mInverseInertia = DiagonalMatrix(1.0f / ix, 1.0f / iy, 1.0f / iz);
  return p;
}

TEST(MassPropertiesTest, SpheresAsPointMasses) {
  MassProperties p;
  TVector3 centre;
  PointMassSphere one{{0, 0, 0}, 1.0f, 6.0f};
  p.FromPointMasses(centre, 1, &one);
  EXPECT_FLOAT_EQ(p.fMass, 6.0f);
  // A solid sphere has the moment 2/5 · m · r² about any axis through its centre: 0.4 · 6 · 1 =
  // 2.4.
  for (int i = 0; i < 3; ++i) EXPECT_NEAR(p.mInertia.rows[i][i], 2.4f, 1e-5f);
  EXPECT_NEAR(p.mInertia.rows[0].y, 0.0f, 1e-6f);
  EXPECT_NEAR(p.mInverseInertia.rows[1].y, 1.0f / 2.4f, 1e-5f);
  EXPECT_EQ(centre, TVector3(0, 0, 0));

  // Two point-like masses on x: the centre between them weighted by mass,
  // inertia about y from the offsets alone.
  PointMassSphere two[2] = {{{0, 0, 0}, 0.0f, 1.0f}, {{3, 0, 0}, 0.0f, 2.0f}};
  // The centre is (1 · 0 + 2 · 3) / 3 = 2, which puts the masses 2 and 1 away from it. Both lie on
  // the x axis, so the moment about x is zero and the tensor has no inverse.
  p.FromPointMasses(centre, 2, two);
  EXPECT_NEAR(centre.x, 2.0f, 1e-6f);
  EXPECT_NEAR(p.mInertia.rows[1].y, 1.0f * 4.0f + 2.0f * 1.0f, 1e-5f);
  EXPECT_NEAR(p.mInertia.rows[0].x, 0.0f, 1e-6f);
  // A singular tensor keeps itself in place of an inverse.
  EXPECT_NEAR(p.mInverseInertia.rows[1].y, 6.0f, 1e-5f);

  // With no spheres there is no mass to divide by; the inverse mass becomes FLT_MAX, and the null
  // array is not read.
  p.FromPointMasses(centre, 0, nullptr);
  EXPECT_EQ(p.fMass, 0.0f);
  EXPECT_EQ(p.fInverseMass, FLT_MAX);
}

TEST(RigidBodyTest, InitRefusesMassAndInertiaThatAreNotPositive) {
  CRigidBody body;
  const SurfaceMaterial& m = GetSurfaceMaterial(0);
  TTransform t = TTransform::Identity();
  MassProperties zeroMass = Box(1, 1, 1, 1);
  zeroMass.fMass = 0.0f;
  MassProperties negMass = Box(1, 1, 1, 1);
  negMass.fMass = -2.0f;
  MassProperties flat = Box(1, 1, 0.0f, 1);
  // Box turned the zero moment into an infinite reciprocal. A plain inverse leaves the zero in
  // mInertia as the one reason to refuse this case.
  flat.mInverseInertia = DiagonalMatrix(1, 1, 1);
  for (const MassProperties& bad : {zeroMass, negMass, flat}) {
    EXPECT_FALSE(body.Init(t, TVector3(1, 0, 0), TVector3(0, 0, 0), bad, m, false));
    // Init was handed (1, 0, 0), so a velocity still at zero shows that the refusal came before
    // the state was written. The same body serves all three cases and then the valid one.
    EXPECT_EQ(body.vVelocity, TVector3(0, 0, 0));
  }
  EXPECT_TRUE(body.Init(t, TVector3(1, 0, 0), TVector3(0, 0, 0), Box(2, 1, 1, 1), m, false));
  EXPECT_EQ(body.vVelocity, TVector3(1, 0, 0));
}

TEST(RigidBodyTest, WorldInertiaFollowsTheBodyAxes) {
  // Turned 45 degrees about z: the body's own x axis, the axis of the least
  // moment, now points along (1, 1, 0)/√2.
  CRigidBody body;
  TTransform t = TTransform::Identity();
  t.rot.RotateAboutZ(0.785398163f);
  ASSERT_TRUE(body.Init(t, TVector3(0, 0, 0), TVector3(0, 0, 0), Box(1, 1, 2, 3), GetSurfaceMaterial(0), false));
  // The rows of rot are the body axes in world space. Spinning about one of them must give L equal
  // to that axis times its own moment: 1 for localX, 2 for localY.
  const TVector3 localX = t.rot.rows[0];
  body.SetAngularVelocity(localX);
  EXPECT_NEAR(body.vAngularMomentum.x, localX.x, 1e-5f);
  EXPECT_NEAR(body.vAngularMomentum.y, localX.y, 1e-5f);
  const TVector3 localY = t.rot.rows[1];
  body.SetAngularVelocity(localY);
  EXPECT_NEAR(body.vAngularMomentum.x, 2.0f * localY.x, 1e-5f);
  EXPECT_NEAR(body.vAngularMomentum.y, 2.0f * localY.y, 1e-5f);
  // And back: the angular velocity is the world inverse inertia times L.
  body.ApplyImpulseAtPoint(TVector3(0, 0, 0), TVector3(0, 0, 0));
  // L.x is about -1.414 at this point; divided by the moment 2 it gives back -0.707, which is
  // localY.x.
  EXPECT_NEAR(body.vAngularVelocity.x, localY.x, 1e-5f);
}

TEST(RigidBodyTest, RotationLockedBodyTakesNoSpin) {
  CRigidBody body;
  // The last argument locks rotation, so the spin of 5 about z passed alongside it is dropped by
  // Init.
  ASSERT_TRUE(body.Init(TTransform::Identity(), TVector3(1, 0, 0), TVector3(0, 0, 5), Box(2, 1, 1, 1),
                        GetSurfaceMaterial(0), true));
  EXPECT_EQ(body.vAngularVelocity, TVector3(0, 0, 0));
  // The force acts one unit along x from the centre, which would give a free body a torque of 4
  // about z. A locked body keeps the linear part alone.
  body.ApplyForceAtPoint(TVector3(0, 4, 0), TVector3(1, 0, 0));
  EXPECT_EQ(body.vForce, TVector3(0, 4, 0));
  EXPECT_EQ(body.vTorque, TVector3(0, 0, 0));
  body.ApplyImpulseAtPoint(TVector3(0, 2, 0), TVector3(1, 0, 0));
  EXPECT_EQ(body.vAngularMomentum, TVector3(0, 0, 0));
  // Without spin there is no rotational term, so a point far from the centre moves at the velocity
  // of the body.
  EXPECT_EQ(body.GetPointVelocity(TVector3(5, 5, 5)), body.vVelocity);
  // The impulse adds 2 / 2 = 1 on y. The earlier force adds nothing, as no integration step has
  // run.
  EXPECT_EQ(body.vVelocity, TVector3(1, 1, 0));
}

TEST(RigidBodyTest, EulerStepAndPrediction) {
  CRigidBody body;
  ASSERT_TRUE(body.Init(TTransform::Identity(), TVector3(1, 0, 0), TVector3(0, 0, 1.5707963f), Box(2, 1, 1, 1),
                        GetSurfaceMaterial(0), false));
  body.AddForce(TVector3(0, 0, -19.6f));
  // The acceleration is -19.6 / 2 = -9.8, so half a second changes the z velocity by -4.9. This
  // step leaves the position alone; the pose moves through PredictTransform and
  // AcceptPredictedTransform.
  body.IntegrateEuler(0.5f);
  EXPECT_NEAR(body.vVelocity.z, -4.9f, 1e-5f);
  EXPECT_EQ(body.vPosition, TVector3(0, 0, 0));
  body.PredictTransform(1.0f);
  EXPECT_NEAR(body.predicted.origin.x, 1.0f, 1e-5f);
  // A quarter turn about z: the forward axis now points left.
  EXPECT_NEAR(body.predicted.rot.rows[0].x, 0.0f, 1e-5f);
  EXPECT_NEAR(body.predicted.rot.rows[0].y, 1.0f, 1e-5f);
  // The prediction is written to a separate pose, and transform takes it over here.
  body.AcceptPredictedTransform();
  EXPECT_NEAR(body.transform.rot.rows[0].y, 1.0f, 1e-5f);

  // A pose adopted from another body starts the next prediction.
  CRigidBody other;
  TTransform far = TTransform::Identity();
  far.origin.Set(10, 0, 0);
  ASSERT_TRUE(other.Init(far, TVector3(0, 1, 0), TVector3(0, 0, 0), Box(2, 1, 1, 1), GetSurfaceMaterial(0), false));
  // Both pose and velocity come from the other body: from (10, 0, 0) at 1 along y, one second
  // leads to (10, 1, 0). A prediction still based on the old pose would start at x = 1.
  body.SetMotion(other);
  body.PredictTransform(1.0f);
  EXPECT_NEAR(body.predicted.origin.x, 10.0f, 1e-5f);
  EXPECT_NEAR(body.predicted.origin.y, 1.0f, 1e-5f);
}

TEST(SurfaceMaterialTest, TableAndCombiningRules) {
  EXPECT_EQ(GetSurfaceMaterialCount(), 23);
  // Valid indices run from 0 to 22, so 23 is the first one past the end. Such an index falls back
  // to entry 0 instead of reading beyond the table.
  for (uint32_t bad : {23u, 255u}) {
    EXPECT_STREQ(GetSurfaceMaterialName(bad), "CONCRETE");
    EXPECT_EQ(GetSurfaceMaterial(bad).uIndex, 0);
  }
  EXPECT_STREQ(GetSurfaceMaterialName(19), "DEFAULT_WHEEL");
  EXPECT_FLOAT_EQ(GetSurfaceMaterial(19).fStaticFriction, 10.0f);
  SurfaceMaterial m;
  EXPECT_EQ(m.CopyFrom(22).uIndex, 22);

  const SurfaceMaterial& ice = GetSurfaceMaterial(10);
  const SurfaceMaterial& concrete = GetSurfaceMaterial(0);
  EXPECT_NEAR(CombineRestitution(ice, concrete), 0.45f, 1e-6f);
  // The mix is a weighted mean in which ice counts 10 parts and concrete 1: 0.01 + (1.5 - 0.01) /
  // 11 is about 0.1455. Swapping the arguments below must give the same number.
  EXPECT_NEAR(CombineSlidingFriction(ice, concrete), 0.01f + 1.49f / 11.0f, 1e-6f);
  EXPECT_NEAR(CombineStaticFriction(ice, concrete), 0.1f + 1.9f / 11.0f, 1e-6f);
  EXPECT_NEAR(CombineRollingResistance(ice, concrete), 0.00004f, 1e-9f);
  // The heavier friction weight pulls the mix towards itself.
  EXPECT_NEAR(CombineSlidingFriction(concrete, ice), 1.5f + 10.0f / 11.0f * (0.01f - 1.5f), 1e-6f);
}

TEST(SecondOrderSolutionTest, SolvesTheEquationInEveryDampingRegime) {
  struct Case {
    double a, b, c, x0, v0;
  };
  // Over-, critically and under-damped, and an undamped spring.
  for (Case k : {Case{1, 5, 4, 1, 0}, Case{1, 2, 1, 1, 0}, Case{2, 1, 8, 0.5, -1}, Case{1, 0, 9, 0, 3}}) {
    // b² - 4ac is 9, 0, -63 and -36 for the four cases, so the solution takes its two-root,
    // double-root and complex-root forms.
    CSecondOrderGeneralSolution s(k.a, k.b, k.c);
    ASSERT_TRUE(s.SetInitialConditions(k.x0, k.v0));
    EXPECT_NEAR(s.Value(0), k.x0, 1e-12);
    EXPECT_NEAR(s.Derivative(0), k.v0, 1e-12);
    for (double t : {0.3, 1.0, 2.5}) {
      // Putting the solution back into a·x'' + b·x' + c·x must leave zero. The streamed b differs
      // in all four cases and so names the one that failed.
      EXPECT_NEAR(k.a * s.SecondDerivative(t) + k.b * s.Derivative(t) + k.c * s.Value(t), 0.0, 1e-9) << k.b;
      const double h = 1e-5;
      // A central difference cancels the constant of integration, so the check holds whatever
      // constant Integral uses.
      EXPECT_NEAR((s.Integral(t + h) - s.Integral(t - h)) / (2 * h), s.Value(t), 1e-6) << k.b;
      EXPECT_NEAR((s.Value(t + h) - s.Value(t - h)) / (2 * h), s.Derivative(t), 1e-6) << k.b;
    }
  }
  CSecondOrderGeneralSolution critical(1, 2, 1);
  critical.SetInitialConditions(1, 0);
  // The double root is -b / 2a = -1. Exact comparison works because these small whole numbers are
  // computed without rounding.
  EXPECT_EQ(critical.fR1, -1.0);
  EXPECT_EQ(critical.fR2, -1.0);
  // From x = 1 at rest the solution is (1 + t) · e^(-t), which is 3 · e^(-2) at t = 2.
  EXPECT_NEAR(critical.Value(2.0), 3.0 * std::exp(-2.0), 1e-12);

  CSecondOrderGeneralSolution massless;
  // With a = 0 the equation is no longer of second order and its roots would need a division by
  // zero. The object then refuses initial conditions as well.
  EXPECT_FALSE(massless.SetCoefficients(0.0, 1.0, 1.0));
  EXPECT_FALSE(massless.SetInitialConditions(1.0, 0.0));
}

}  // namespace
