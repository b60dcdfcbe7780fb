/*
 * Keeps a rigid body's state consistent and advances it in time. The pose is held twice, as
 * position with quaternion and as a transform, and the angular velocity and world inverse inertia
 * are cached results, so changes should go through the setters that refresh them. A single body
 * goes through IntegrateEuler, PredictTransform and AcceptPredictedTransform in that order. A
 * linked body has its state read by GetState, advanced by AddScaledDerivative with rates from
 * ComputeDerivative, and written back by SetState.
 */
#include "spatial/rigid/RigidBody.h"

#include <cfloat>
#include <cmath>

#include "core/DebugLog.h"
#include "spatial/rigid/RigidMath.h"

namespace {
void NormalizeQuaternion(TQuaternion& q) {
  float len = std::sqrt(q.Dot(q));
  // A zero quaternion stays zero instead of becoming NaN.
  if (len == 0.0f) len = 1.0f;
  q.x /= len;
  q.y /= len;
  q.z /= len;
  q.w /= len;
}
}  // namespace

BodyDerivative& BodyDerivative::Add(const BodyDerivative& o) {
  vPositionRate += o.vPositionRate;
  vVelocityRate += o.vVelocityRate;
  vSpin += o.vSpin;
  vTorque += o.vTorque;
  return *this;
}

BodyDerivative& BodyDerivative::Scale(float s) {
  vPositionRate *= s;
  vVelocityRate *= s;
  vSpin *= s;
  vTorque *= s;
  return *this;
}

// Works in two passes, because the inertia is taken about the centre of mass and that is known
// only once all records have been summed.
TVector3& MassProperties::FromPointMasses(TVector3& centre, size_t count, const PointMassSphere* records) {
  centre.Set(0, 0, 0);
  float total = 0.0f;
  TVector3 weighted(0, 0, 0);
  for (size_t i = 0; i < count; ++i) {
    total += records[i].fMass;
    weighted += records[i].centre * records[i].fMass;
  }
  // The negated comparison also sends a NaN total down this path. An empty set is accepted
  // silently; only records without usable mass are logged.
  if (count == 0 || !(total > 0.0f)) {
    if (count != 0) DebugPrintf("MassProperties: point masses sum to %f; no mass.\n", static_cast<double>(total));
    fMass = 0.0f;
    fInverseMass = FLT_MAX;
    mInertia.SetIdentity();
    mInverseInertia.SetIdentity();
    return centre;
  }
  centre = weighted * (1.0f / total);
  fMass = total;
  fInverseMass = 1.0f / total;
  // The square is 0.6. For a sphere of mass 6 and radius 1 each point has mass 1, and the four
  // points off a given axis contribute 4 × 0.6 = 2.4, the solid sphere's 0.4 × 6 × 1².
  constexpr float kAxial = 0.7745966f;
  TMatrix inertia;
  inertia.Set(0, 0, 0, 0, 0, 0, 0, 0, 0);
  for (size_t i = 0; i < count; ++i) {
    const float m = records[i].fMass / 6.0f;
    const float s = kAxial * records[i].fRadius;
    for (int axis = 0; axis < 3; ++axis) {
      for (int sign = -1; sign <= 1; sign += 2) {
        TVector3 p = records[i].centre;
        p[axis] += static_cast<float>(sign) * s;
        // Measuring from the common centre brings in each sphere's offset as well, so no separate
        // parallel-axis step is needed.
        TVector3 d = p - centre;
        const float dd = d.LengthSquared();
        for (int r = 0; r < 3; ++r)
          for (int c = 0; c < 3; ++c) inertia.rows[r][c] += m * ((r == c ? dd : 0.0f) - d[r] * d[c]);
      }
    }
  }
  mInertia = inertia;
  const float det = inertia.Determinant();
  if (det > 0.0000005f || det < -0.000005f)
    mInverseInertia = inertia.Adjugate(mInverseInertia).Scale(mInverseInertia, 1.0f / det);
  else
    mInverseInertia = inertia;
  return centre;
}

CRigidBody::CRigidBody() {
  material = GetSurfaceMaterial(0);
  mBodyInertia.SetIdentity();
  mBodyInverseInertia.SetIdentity();
  mWorldInverseInertia.SetIdentity();
  mPendingRotation.SetIdentity();
  transform.SetIdentity();
  predicted.SetIdentity();
  // Comes after the identity tensors are set, because it derives the world inverse inertia from
  // the body one.
  ResetState();
}

// Clears motion, pose and accumulators only. Mass, inertia, material, rest state and any pending
// pose stay as they were.
void CRigidBody::ResetState() {
  vPosition.Set(0, 0, 0);
  vVelocity.Set(0, 0, 0);
  vAngularMomentum.Set(0, 0, 0);
  vAngularVelocity.Set(0, 0, 0);
  qOrientation.SetIdentity();
  transform.SetIdentity();
  UpdateWorldInertia();
  ClearAccumulators();
}

bool CRigidBody::Init(const TTransform& t, const TVector3& velocity, const TVector3& angularVelocity,
                      const MassProperties& props, const SurfaceMaterial& mat, bool rotationLocked) {
  const TMatrix& I = props.mInertia;
  // Checked before the first write, so a refused body keeps its whole earlier state. The negated
  // comparisons refuse NaN too.
  if (!(props.fMass > 0.0f) || !(I.rows[0].x > 0.0f) || !(I.rows[1].y > 0.0f) || !(I.rows[2].z > 0.0f)) {
    DebugPrintf("CRigidBody: refusing mass %f with moments %f %f %f.\n", static_cast<double>(props.fMass),
                static_cast<double>(I.rows[0].x), static_cast<double>(I.rows[1].y), static_cast<double>(I.rows[2].z));
    return false;
  }
  fMass = props.fMass;
  fInverseMass = props.fInverseMass;
  mBodyInertia = props.mInertia;
  mBodyInverseInertia = props.mInverseInertia;
  material = mat;
  bRotationLocked = rotationLocked;
  ClearAccumulators();
  // The lock flag and the tensors have to be set before this, and the pose before
  // SetAngularVelocity, which derives the momentum from the inertia in the current orientation.
  SetTransform(t);
  vVelocity = velocity;
  SetAngularVelocity(angularVelocity);
  return true;
}

// Has to follow every change of transform.rot or of the body tensor; impulses and SetState read
// the cached result.
void CRigidBody::UpdateWorldInertia() { mWorldInverseInertia = BodyToWorldTensor(transform.rot, mBodyInverseInertia); }

void CRigidBody::SetTransform(const TTransform& t) {
  transform = t;
  vPosition = t.origin;
  qOrientation.FromMatrix(t.rot);
  UpdateWorldInertia();
}

// The order of the 13 floats is shared with SetState and AddScaledDerivative; a change here has to
// be made in all three.
void CRigidBody::GetState(float s[kRigidStateFloats]) const {
  s[0] = vPosition.x;
  s[1] = vPosition.y;
  s[2] = vPosition.z;
  s[3] = vVelocity.x;
  s[4] = vVelocity.y;
  s[5] = vVelocity.z;
  s[6] = qOrientation.x;
  s[7] = qOrientation.y;
  s[8] = qOrientation.z;
  s[9] = qOrientation.w;
  s[10] = vAngularMomentum.x;
  s[11] = vAngularMomentum.y;
  s[12] = vAngularMomentum.z;
}

void CRigidBody::SetState(const float s[kRigidStateFloats]) {
  vPosition.Set(s[0], s[1], s[2]);
  vVelocity.Set(s[3], s[4], s[5]);
  qOrientation = TQuaternion(s[6], s[7], s[8], s[9]);
  NormalizeQuaternion(qOrientation);
  vAngularMomentum.Set(s[10], s[11], s[12]);
  qOrientation.ToMatrix(transform.rot);
  transform.origin = vPosition;
  // Needs the new rotation from above, and the angular velocity below needs this tensor. The lock
  // clears the momentum in between so that the derived velocity is zero too.
  UpdateWorldInertia();
  if (bRotationLocked) vAngularMomentum.Set(0, 0, 0);
  vAngularVelocity = MulColumn(mWorldInverseInertia, vAngularMomentum);
  // A pose left by SetMotion is dropped, so the next prediction starts from this state.
  bPending = false;
}

void CRigidBody::SetAngularVelocity(const TVector3& w) {
  if (bRotationLocked) {
    vAngularVelocity.Set(0, 0, 0);
    vAngularMomentum.Set(0, 0, 0);
    return;
  }
  vAngularVelocity = w;
  vAngularMomentum = MulColumn(GetWorldInertia(), w);
}

void CRigidBody::SetMotion(const CRigidBody& other) {
  vVelocity = other.vVelocity;
  vAngularMomentum = bRotationLocked ? TVector3(0, 0, 0) : other.vAngularMomentum;
  // Uses this body's own inertia, so the same momentum gives a different spin when the two bodies
  // differ in shape or orientation.
  vAngularVelocity = MulColumn(mWorldInverseInertia, vAngularMomentum);
  vPendingPosition = other.transform.origin;
  mPendingRotation = other.transform.rot;
  bPending = true;
}

void CRigidBody::SetRestThreshold(float x) {
  fRestThreshold = x;
  // A threshold of 0 or less ends resting. ResolvePairContact clears the flag but keeps the
  // threshold, so resting again takes another call or a direct write.
  bResting = x > 0.0f;
}

void CRigidBody::ClearAccumulators() {
  vForce.Set(0, 0, 0);
  vTorque.Set(0, 0, 0);
}

void CRigidBody::AddForce(const TVector3& f) { vForce += f; }

void CRigidBody::AddTorque(const TVector3& t) {
  if (!bRotationLocked) vTorque += t;
}

void CRigidBody::ApplyForceAtPoint(const TVector3& f, const TVector3& p) {
  vForce += f;
  if (!bRotationLocked) vTorque += Cross(p - vPosition, f);
}

// Changes the velocity at once, unlike AddForce, which waits for an integration step.
void CRigidBody::ApplyImpulse(const TVector3& j) { vVelocity += j * fInverseMass; }

void CRigidBody::ApplyImpulseAtPoint(const TVector3& j, const TVector3& p) {
  ApplyImpulse(j);
  if (bRotationLocked) return;
  vAngularMomentum += Cross(p - transform.origin, j);
  vAngularVelocity = MulColumn(mWorldInverseInertia, vAngularMomentum);
}

TVector3 CRigidBody::GetPointVelocity(const TVector3& p) const {
  if (bRotationLocked) return vVelocity;
  // A spin of (0,0,2) adds (0,2,0) to the velocity of a point at offset (1,0,0).
  return vVelocity + Cross(vAngularVelocity, p - transform.origin);
}

TMatrix CRigidBody::GetWorldInertia() const { return BodyToWorldTensor(transform.rot, mBodyInertia); }

void CRigidBody::IntegrateEuler(float dt) {
  // Runs before PredictTransform, so the prediction already moves with the updated velocity.
  vVelocity += vForce * (dt * fInverseMass);
  if (bRotationLocked) return;
  vAngularMomentum += vTorque * dt;
  vAngularVelocity = MulColumn(mWorldInverseInertia, vAngularMomentum);
}

void CRigidBody::PredictTransform(float dt) {
  TTransform start;
  // The flag is not cleared here, so repeated predictions start from the same pending pose until
  // AcceptPredictedTransform or SetState ends it.
  if (bPending) {
    start.rot = mPendingRotation;
    start.origin = vPendingPosition;
  } else {
    qOrientation.ToMatrix(start.rot);
    start.origin = vPosition;
  }
  predicted.origin = start.origin + vVelocity * dt;
  predicted.rot = start.rot;
  const float w = vAngularVelocity.Length();
  // A spin this slow has no usable axis: dividing by w would magnify noise or divide by zero, so
  // the start rotation is kept.
  if (bRotationLocked || !(w > 0.000001f)) return;
  TQuaternion startQ, turn, q;
  startQ.FromMatrix(start.rot);
  turn.FromAxisAngle(vAngularVelocity * (1.0f / w), w * dt);
  MultiplyQuaternions(q, turn, startQ);
  NormalizeQuaternion(q);
  q.ToMatrix(predicted.rot);
}

void CRigidBody::AcceptPredictedTransform() {
  SetTransform(predicted);
  bPending = false;
}

void CRigidBody::ComputeDerivative(BodyDerivative& out) const {
  out.vVelocityRate = vForce * fInverseMass;
  out.vPositionRate = vVelocity;
  // The momentum is held in world space, so its rate is the plain torque and no gyroscopic term
  // appears.
  out.vTorque = vTorque;
  out.vSpin = bRotationLocked ? TVector3(0, 0, 0) : MulColumn(mWorldInverseInertia, vAngularMomentum);
}

void CRigidBody::AddScaledDerivative(float out[kRigidStateFloats], const float s[kRigidStateFloats],
                                     const BodyDerivative& d, float h) {
  out[0] = s[0] + h * d.vPositionRate.x;
  out[1] = s[1] + h * d.vPositionRate.y;
  out[2] = s[2] + h * d.vPositionRate.z;
  out[3] = s[3] + h * d.vVelocityRate.x;
  out[4] = s[4] + h * d.vVelocityRate.y;
  out[5] = s[5] + h * d.vVelocityRate.z;
  TQuaternion q(s[6], s[7], s[8], s[9]), turn, r;
  // The orientation advances by a whole rotation, not by adding to its four components: spin
  // (0,0,2) over h = 0.5 is the rotation vector (0,0,1). Normalizing then removes the rounding
  // drift of the product.
  turn.FromRotationVector(d.vSpin * h);
  MultiplyQuaternions(r, turn, q);
  NormalizeQuaternion(r);
  out[6] = r.x;
  out[7] = r.y;
  out[8] = r.z;
  out[9] = r.w;
  out[10] = s[10] + h * d.vTorque.x;
  out[11] = s[11] + h * d.vTorque.y;
  out[12] = s[12] + h * d.vTorque.z;
}
