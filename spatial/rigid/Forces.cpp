/*
 * Turns the current poses and velocities of bodies into forces and torques, which each Apply adds
 * to their accumulators without moving anything. Constant force, drag and spring do not read what
 * has been accumulated, so their order among themselves is free. The point constraint does read
 * it, through PointAcceleration, and therefore has to be applied after the forces it should
 * counter.
 */
#include "spatial/rigid/Forces.h"

#include "core/DebugLog.h"
#include "spatial/collision/CollisionHooks.h"
#include "spatial/rigid/RigidBody.h"
#include "spatial/rigid/RigidMath.h"

void CConstantForce::Apply() {
  if (!pBody) return;
  pBody->AddForce(vForce);
  pBody->AddTorque(vTorque);
}

void CViscousDragForce::Apply() {
  if (!pBody) return;
  CRigidBody& b = *pBody;
  const float s = ApproxVectorLength(b.vVelocity);
  if (s > 0.0f) {
    TVector3 u;
    // The velocity goes into body axes only to weight it per axis; the force itself stays opposed
    // to the world velocity. Mass 2, velocity (3,0,0), no rotation and a coefficient of 0.5 on x
    // give a weighted length of 1.5 and a force of -3 along x, a deceleration of 1.5 whatever the
    // mass.
    b.transform.InverseTransformVector(u, b.vVelocity);
    u.Set(u.x * vLinear.x, u.y * vLinear.y, u.z * vLinear.z);
    b.AddForce(b.vVelocity * (-(ApproxVectorLength(u) * b.fMass / s)));
  }
  const float t = ApproxVectorLength(b.vAngularMomentum);
  // The torque points against the angular momentum, while its size comes from the weighted angular
  // velocity. The test keeps the division by t defined for a body without spin.
  if (t > 0.0f) {
    TVector3 w;
    b.transform.InverseTransformVector(w, b.vAngularVelocity);
    w.Set(w.x * vAngular.x, w.y * vAngular.y, w.z * vAngular.z);
    b.AddTorque(b.vAngularMomentum * (-(ApproxVectorLength(w) * b.fMass / t)));
  }
}

bool CSpringForce::Init(CRigidBody* a, const TVector3& anchorA, CRigidBody* b, const TVector3& anchorB,
                        float stiffness, float damping, float restLength) {
  pBodyA = a;
  pBodyB = b;
  vAnchorA = anchorA;
  vAnchorB = anchorB;
  // Writing the test as a negated comparison also refuses a NaN stiffness. Clearing both bodies
  // below is what makes Apply return early after a refusal.
  if (!(stiffness > 0.0f) || damping < 0.0f || restLength < 0.0f) {
    DebugPrintf("CSpringForce: refusing stiffness %f, damping %f, rest length %f.\n", static_cast<double>(stiffness),
                static_cast<double>(damping), static_cast<double>(restLength));
    fStiffness = fDamping = fRestLength = 0.0f;
    pBodyA = pBodyB = nullptr;
    return false;
  }
  fStiffness = stiffness;
  fDamping = damping;
  fRestLength = restLength;
  return true;
}

TVector3 CSpringForce::GetWorldAnchorA() const {
  TVector3 p = vAnchorA;
  if (pBodyA) pBodyA->transform.TransformPoint(p, vAnchorA);
  return p;
}

TVector3 CSpringForce::GetWorldAnchorB() const {
  TVector3 p = vAnchorB;
  if (pBodyB) pBodyB->transform.TransformPoint(p, vAnchorB);
  return p;
}

void CSpringForce::Apply() {
  if (!pBodyA && !pBodyB) return;
  const TVector3 pA = GetWorldAnchorA(), pB = GetWorldAnchorB();
  const TVector3 vA = pBodyA ? pBodyA->GetPointVelocity(pA) : TVector3(0, 0, 0);
  const TVector3 vB = pBodyB ? pBodyB->GetPointVelocity(pB) : TVector3(0, 0, 0);
  const TVector3 d = pB - pA;
  const float len = ApproxVectorLength(d);
  // Coinciding anchors give no direction to act along, and the division below needs a length above
  // 0.
  if (!(len > 0.0f)) return;
  const TVector3 n = d * (1.0f / len);
  // A positive sum pulls A towards B and a negative one pushes them apart. Stiffness 10, rest
  // length 1, length 3, damping 2 and a separation speed of 1 give 10 × 2 + 2 × 1 = 22.
  const TVector3 f = n * (fStiffness * (len - fRestLength) + fDamping * Dot(vB - vA, n));
  if (pBodyA) pBodyA->ApplyForceAtPoint(f, pA);
  if (pBodyB) pBodyB->ApplyForceAtPoint(-f, pB);
}

void CSpringForce::Render(CRenderManager* rm) {
  const TVector3 a = GetWorldAnchorA(), b = GetWorldAnchorB();
  DrawDebugLine(rm, a, b, 0xFFFF0000u);
}

TVector3 PointAcceleration(const CRigidBody& b, const TVector3& p) {
  const TVector3 r = p - b.vPosition;
  const TVector3& w = b.vAngularVelocity;
  // Euler's equation in world space: the gyroscopic term w × L is taken off the torque before the
  // inverse inertia turns it into angular acceleration.
  const TVector3 alpha = MulColumn(b.mWorldInverseInertia, b.vTorque - Cross(w, b.vAngularMomentum));
  // The sum of the linear, tangential and centripetal accelerations; the last is present even when
  // no force or torque acts.
  return b.vForce * b.fInverseMass + Cross(alpha, r) + Cross(w, Cross(w, r));
}

TMatrix PointResponseMatrix(const CRigidBody& b, const TVector3& p) {
  const TMatrix rx = CrossMatrix(p - b.vPosition);
  TMatrix k = DiagonalMatrix(b.fInverseMass, b.fInverseMass, b.fInverseMass);
  TMatrix rot = rx * b.mWorldInverseInertia * rx;
  // Subtracting the product adds to the response, because a cross matrix applied twice is
  // negative. With r = (1,0,0), inverse mass 1 and an identity inverse inertia the result is
  // diag(1, 2, 2): a push along r cannot turn the body.
  return k.Subtract(k, rot);
}

void CBodyPairPointConstraint::Apply() {
  if (!pBodyA || !pBodyB) return;
  TVector3 pA, pB;
  pBodyA->transform.TransformPoint(pA, vAnchorA);
  pBodyB->transform.TransformPoint(pB, vAnchorB);
  TMatrix k;
  PointResponseMatrix(*pBodyB, pB).Add(k, PointResponseMatrix(*pBodyA, pB));
  const TVector3 da = PointAcceleration(*pBodyB, pA) - PointAcceleration(*pBodyA, pA);
  const float det = k.Determinant();
  if (det == 0.0f) {
    DebugPrintf("Warning: Singularity in constraint force solver!\n");
    return;
  }
  // Cramer's rule: each unknown's column replaced by the right-hand side.
  TVector3 c0(k.rows[0].x, k.rows[1].x, k.rows[2].x);
  TVector3 c1(k.rows[0].y, k.rows[1].y, k.rows[2].y);
  TVector3 c2(k.rows[0].z, k.rows[1].z, k.rows[2].z);
  // The scalar triple product equals the determinant of the matrix with columns a, b and c.
  auto det3 = [](const TVector3& a, const TVector3& b, const TVector3& c) { return Dot(a, Cross(b, c)); };
  const TVector3 f(det3(da, c1, c2) / det, det3(c0, da, c2) / det, det3(c0, c1, da) / det);
  pBodyA->ApplyForceAtPoint(f, pA);
  pBodyB->ApplyForceAtPoint(-f, pB);
}
