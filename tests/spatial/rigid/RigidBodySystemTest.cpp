// The Runge-Kutta system stepper, the constraint-solve plumbing and the red
// flag.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "RigidFixture.h"
#include "spatial/rigid/Forces.h"
#include "spatial/rigid/RigidBodySystem.h"
#include "spatial/rigid/RigidMath.h"
#include "spatial/rigid/SecondOrderSolution.h"

namespace {

TEST(RigidBodySystemTest, ConstantForceMatchesClosedForm) {
  CRigidBody b;
  Place(b, {1, 2, 3}, {4, 0, 1}, 2.0f);
  CConstantForce gravity(&b, TVector3(0, 0, -9.8f * 2.0f), TVector3(0, 0, 0));
  CRigidBodySystem sys;
  sys.AddBody(&b);
  sys.AddForce(&gravity);
  const float dt = 0.1f;
  for (int i = 0; i < 10; ++i) sys.StepRK4(dt);
  const float t = 1.0f;
  EXPECT_NEAR(b.vPosition.x, 1.0f + 4.0f * t, 1e-4f);
  EXPECT_NEAR(b.vPosition.z, 3.0f + 1.0f * t - 0.5f * 9.8f * t * t, 1e-4f);
  EXPECT_NEAR(b.vVelocity.z, 1.0f - 9.8f * t, 1e-4f);
}

TEST(RigidBodySystemTest, SpringMassMatchesClosedForm) {
  // A mass on a damped spring to a fixed point along x.
  const float m = 2.0f, k = 50.0f, c = 3.0f, rest = 1.0f, x0 = 0.4f;
  CRigidBody b;
  Place(b, {rest + x0, 0, 0}, {0, 0, 0}, m);
  CSpringForce spring;
  // The null first body makes that end a fixed world point, here the origin. The mass starts at x
  // = 1.4, which is 0.4 beyond the rest length.
  ASSERT_TRUE(spring.Init(nullptr, TVector3(0, 0, 0), &b, TVector3(0, 0, 0), k, c, rest));
  CRigidBodySystem sys;
  sys.AddBody(&b);
  sys.AddForce(&spring);
  // The closed form follows the stretch beyond the rest length, not the position, so rest is
  // subtracted from x before comparing. With c² - 4mk = 9 - 400 below zero the motion is a
  // decaying oscillation.
  CSecondOrderGeneralSolution exact(m, c, k);
  ASSERT_TRUE(exact.SetInitialConditions(x0, 0.0));
  const float dt = 0.005f;
  for (int i = 1; i <= 400; ++i) {
    sys.StepRK4(dt);
    // 400 steps of 0.005 cover 2 seconds, compared at 0.5, 1, 1.5 and 2.
    if (i % 100 == 0) {
      const double t = i * dt;
      EXPECT_NEAR(b.vPosition.x - rest, exact.Value(t), 2e-4) << t;
      EXPECT_NEAR(b.vVelocity.x, exact.Derivative(t), 2e-3) << t;
    }
  }
}

TEST(RigidBodySystemTest, FreeSpinKeepsAngularMomentumAndTurns) {
  CRigidBody b;
  Place(b, {0, 0, 0}, {0, 0, 0}, 1.0f);
  b.SetAngularVelocity(TVector3(0, 0, 1.5707963f));
  CRigidBodySystem sys;
  sys.AddBody(&b);
  // One second at π/2 radians per second is a quarter turn. The rows of rot are the body's axes in
  // world space, so row 0 goes from (1, 0, 0) to (0, 1, 0).
  for (int i = 0; i < 100; ++i) sys.StepRK4(0.01f);
  EXPECT_NEAR(b.transform.rot.rows[0].x, 0.0f, 1e-4f);
  EXPECT_NEAR(b.transform.rot.rows[0].y, 1.0f, 1e-4f);
  EXPECT_NEAR(b.vAngularVelocity.z, 1.5707963f, 1e-5f);
}

// One constraint whose own block is diag·E for body A (nothing for B),
// written into a dense 3 by 3 layout.
class CDiagonalConstraint : public CPointConstraint {
public:
  explicit CDiagonalConstraint(double diagonal) : fDiagonal(diagonal) {
    // Row-major block entry (r, c) lives at column-major value c·3 + r.
    for (int r = 0; r < 3; ++r)
      for (int c = 0; c < 3; ++c) aiValueIndex[r * 3 + c] = c * 3 + r;
  }
  // The block is chosen by comparing pointers, so a null body or one other than pBodyA gets zeros.
  void GetBodyBlock(const CRigidBody* body, double out[9]) const override {
    for (int i = 0; i < 9; ++i) out[i] = 0.0;
    if (body && body == pBodyA) out[0] = out[4] = out[8] = fDiagonal;
  }
  void GetCouplingBlock(size_t, double out[9]) const override {
    for (int i = 0; i < 9; ++i) out[i] = 0.0;
  }
  // With a diagonal of 2 the system is 2f = (2, 4, 6), so the solved force is (1, 2, 3).
  void GetRightHandSide(double out[3]) const override {
    out[0] = 2.0;
    out[1] = 4.0;
    out[2] = 6.0;
  }
  // The call count lets a test tell a delivered force from a solve that was given up.
  void ApplySolvedForce(const double f[3]) override {
    ++iApplied;
    for (int i = 0; i < 3; ++i) afLast[i] = f[i];
  }
  double fDiagonal;
  int iApplied = 0;
  double afLast[3] = {};
};

CompColMatrix DenseLayout() {
  // The zeros are stored explicitly, so the pattern is full and the value indices 0 to 8 each have
  // a slot to write to.
  const double vals[9] = {};
  const int32_t rows[9] = {0, 1, 2, 0, 1, 2, 0, 1, 2};
  const int32_t starts[4] = {0, 3, 6, 9};
  CompColMatrix a;
  EXPECT_TRUE(a.Set(3, 3, 9, vals, rows, starts));
  return a;
}

TEST(RigidBodySystemTest, ConstraintSolveHandsEachConstraintItsForce) {
  CRigidBody a;
  Place(a, {0, 0, 0}, {0, 0, 0}, 1.0f);
  CDiagonalConstraint c(2.0);
  c.pBodyA = &a;
  CRigidBodySystem sys;
  sys.AddBody(&a);
  ASSERT_TRUE(sys.SetConstraints({&c}, DenseLayout()));
  sys.SolveConstraints();
  EXPECT_FALSE(sys.bRedFlag);
  ASSERT_EQ(c.iApplied, 1);
  EXPECT_NEAR(c.afLast[0], 1.0, 1e-9);
  EXPECT_NEAR(c.afLast[1], 2.0, 1e-9);
  EXPECT_NEAR(c.afLast[2], 3.0, 1e-9);

  // Indices outside the layout are refused before anything is written.
  c.aiValueIndex[4] = 9;
  EXPECT_FALSE(sys.SetConstraints({&c}, DenseLayout()));
  // The earlier call had filled this list, so a refusal also drops the constraints accepted before
  // it.
  EXPECT_TRUE(sys.vConstraints.empty());
}

TEST(RigidBodySystemTest, FailedSolveStopsTheSystemInTheSameEvaluation) {
  CRigidBody a;
  Place(a, {0, 0, 0}, {3, 0, 0}, 1.0f);
  a.SetAngularVelocity(TVector3(0, 0, 1));
  CConstantForce push(&a, TVector3(5, 0, 0), TVector3(0, 0, 0));
  CDiagonalConstraint c(-1.0);  // not positive definite
  c.pBodyA = &a;
  CRigidBodySystem sys;
  sys.AddBody(&a);
  sys.AddForce(&push);
  // A negative diagonal passes here because the layout and indices are valid; the failure appears
  // once the matrix is solved.
  ASSERT_TRUE(sys.SetConstraints({&c}, DenseLayout()));

  std::vector<BodyDerivative> d;
  testing::internal::CaptureStderr();
  sys.ComputeDerivatives(d);
  const std::string log = testing::internal::GetCapturedStderr();
  EXPECT_NE(log.find("Simulation RedFlag: Constraint Error exceeds Max Tolerance!"), std::string::npos);
  const size_t first = log.find("Neutralizing Forces and Velocities in system!");
  ASSERT_NE(first, std::string::npos);
  // A second match would mean the system had been neutralized twice within one evaluation.
  EXPECT_EQ(log.find("Neutralizing", first + 1), std::string::npos);
  EXPECT_EQ(c.iApplied, 0);
  // The flag is already down again when ComputeDerivatives returns, since the stop was carried out
  // inside that call.
  EXPECT_FALSE(sys.bRedFlag);
  ASSERT_EQ(d.size(), 1u);
  // The body came in with velocity 3, a push of 5 and a spin of 1, so zero rates show that none of
  // them reached the derivatives.
  EXPECT_EQ(d[0].vPositionRate, TVector3(0, 0, 0));
  EXPECT_EQ(d[0].vVelocityRate, TVector3(0, 0, 0));
  EXPECT_EQ(d[0].vSpin, TVector3(0, 0, 0));
  EXPECT_EQ(a.vAngularMomentum, TVector3(0, 0, 0));
}

}  // namespace
