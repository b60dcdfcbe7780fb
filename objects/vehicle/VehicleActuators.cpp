// Actuators: marker points of the vehicle mesh (type 106) that push, lift,
// damp or turn the body, each by a condition that gives its strength this
// step and an effect that acts with it.
#include <cmath>

#include "objects/body/GameCollisionInfo.h"
#include "objects/vehicle/Vehicle.h"
#include "physics/rigid/RigidObjectDesc.h"
#include "physics/wheel/Wheel.h"
#include "scene/mesh/ShadedMesh.h"

namespace {
// Pos and Neg split a signed axis into two one-sided strengths, neither below zero: for -0.4, Pos
// gives 0 and Neg gives 0.4. A value that is not a number gives 0 from both.
float Pos(float v) { return v > 0.0f ? v : 0.0f; }
float Neg(float v) { return v < 0.0f ? -v : 0.0f; }
}  // namespace

// Turns the marker's condition into a number that ActuatorEffect multiplies into its force. Some
// conditions are plain switches of 0 or 1, some follow an axis, and some (22, 23, 27) keep a sign,
// so the same marker can push either way. d is the marker's first row carried into the world.
float CVehicle::ActuatorStrength(const VehicleActuator& a, const TTransform& marker) const {
  const TVector3& v = body.vVelocity;
  TVector3 d;
  body.transform.TransformVector(d, marker.rot.rows[0]);
  switch (a.uCondition) {
    case 0: return 1.0f;
    case 1: return Pos(fThrottle);
    case 2: return Neg(fThrottle);
    case 3: return Pos(fAxis3536);
    case 4: return Neg(fAxis3536);
    case 5: return Neg(fAxis2122);
    case 6: return Pos(fAxis2122);
    case 7: return Neg(fAxis2930);
    case 8: return Pos(fAxis2930);
    case 9: return Pos(fAxis2728);
    case 10: return Neg(fAxis2728);
    case 11: return Pos(fAxis2526);
    case 12: return Neg(fAxis2526);
    case 14: return bBoosting ? 1.0f : 0.0f;
    case 15: return fAxis2930 == 0.0f ? 1.0f : 0.0f;
    case 16: return fAxis2728 == 0.0f ? 1.0f : 0.0f;
    case 17: return fAxis2526 == 0.0f ? 1.0f : 0.0f;
    case 18: return bCondition18 ? 1.0f : 0.0f;
    // Works out to the share of damage taken: 25 of 100 gives 1 - (1 - 0.25) = 0.25. With
    // fMaxDamage at zero the division gives no finite number, and Actuators drops the marker for
    // that step.
    case 19: return 1.0f - (1.0f - fDamage / fMaxDamage);
    case 20: return 1.0f - fDamage / fMaxDamage;
    // The height component of a body axis is zero while that axis is level and changes sign with
    // the tilt, so it serves as a levelling strength. It is given up once the axis input reaches
    // half, leaving the driver in charge.
    case 22: return std::fabs(fAxis2526) < 0.5f ? body.transform.rot.rows[1].z : 0.0f;
    case 23: return std::fabs(fAxis2526) < 0.5f ? body.transform.rot.rows[0].z : 0.0f;
    // Lift of a surface whose span is the marker's second row and whose normal is its third.
    // Motion along the span is removed first, and t is then the cosine between the lift direction
    // and the normal.
    case 24: {
      if (a.uKind != 4) return 0.0f;
      TVector3 axis, normal;
      body.transform.TransformVector(axis, marker.rot.rows[1]);
      body.transform.TransformVector(normal, marker.rot.rows[2]);
      const TVector3 w = v - axis * v.Dot(axis);
      const float L = w.Length();
      // Written as a negated test so that a length that is not a number also ends here, before the
      // division.
      if (!(L > 0.0f)) return 0.0f;
      TVector3 c = Cross(w * (1.0f / L), axis);
      const float cl = c.Length();
      if (!(cl > 0.0f)) return 0.0f;
      c = c * (1.0f / cl);
      const float t = c.Dot(normal);
      if (!(t > a.fLowerBound && t < a.fUpperBound)) return 0.0f;
      // Grows with the square of the speed across the span. The throttle term is gone at throttle
      // 1, whole at 0 and doubled at -1, where 1 - (-1) = 2.
      return L * L * (t + a.fLiftOffset + (1.0f - fThrottle) * a.fThrottleOffLift);
    }
    // Condition 25 is the squared speed across d and 26 the squared speed along it; 27 is the
    // plain speed along d and is negative when moving against it.
    case 25: {
      const TVector3 perp = v - d * v.Dot(d);
      return perp.LengthSquared();
    }
    case 26: return v.Dot(d) * v.Dot(d);
    case 27: return v.Dot(d);
    // Conditions 28 to 33 square one side of an axis, which softens small inputs: -0.5 gives 0.25
    // here and 0 in condition 29.
    case 28: return fAxis2930 < 0.0f ? fAxis2930 * fAxis2930 : 0.0f;
    case 29: return fAxis2930 > 0.0f ? fAxis2930 * fAxis2930 : 0.0f;
    case 30: return fAxis2728 > 0.0f ? fAxis2728 * fAxis2728 : 0.0f;
    case 31: return fAxis2728 < 0.0f ? fAxis2728 * fAxis2728 : 0.0f;
    case 32: return fAxis2526 > 0.0f ? fAxis2526 * fAxis2526 : 0.0f;
    case 33: return fAxis2526 < 0.0f ? fAxis2526 * fAxis2526 : 0.0f;
    default: return 0.0f;  // 13, 21 and unknown conditions never act
  }
}

void CVehicle::ActuatorEffect(const VehicleActuator& a, const TTransform& marker, float s, float dt) {
  const float K = Params().fThrustScale * a.fScale * s;
  TVector3 P, D;
  body.transform.TransformPoint(P, marker.origin);
  body.transform.TransformVector(D, marker.rot.rows[0]);
  const float m = body.fMass;
  const TVector3 momentum = body.vVelocity * m;
  // Momentum times inv is the force that would stop the motion in one step. A step of zero gives 0
  // instead of a division by zero.
  const float inv = dt > 0.0f ? 1.0f / dt : 0.0f;
  switch (a.uEffect) {
    case 0: body.ApplyForceAtPoint(D * K, P); break;
    case 1: body.AddForce(D * K); break;
    case 2:
      // Leaves the strength out: a scale of 1 cancels the weight, acting at the marker. The
      // strength matters here just by being nonzero, which Actuators tests before the call.
      if (pDesc) body.ApplyForceAtPoint(pDesc->params.vGravity * (-a.fScale * m), P);
      break;
    // The direction is flattened but not lengthened again, so a steeply pointing marker pushes
    // less.
    case 3: body.ApplyForceAtPoint(TVector3(D.x, D.y, 0.0f) * K, P); break;
    case 4: {
      // Only motion against D is taken away, and no more than K of it: the
      // push never adds momentum along the motion.
      const float h = D.Dot(momentum);
      if (h < 0.0f) body.AddForce(D * std::fmin(K, -h * inv));
      break;
    }
    case 5: {
      // Damps the spin about D either way, capped by K.
      const float o = body.vAngularVelocity.Dot(D);
      if (o > 0.0f)
        body.AddTorque(D * -std::fmin(K, o * inv));
      else if (o < 0.0f)
        body.AddTorque(D * std::fmin(K, -o * inv));
      break;
    }
    case 6: {
      // Dividing by u turns the momentum into a direction, so the brake's size is about K, or less
      // when u * inv already suffices to stop the body.
      const float u = ApproxLength(momentum);
      if (u > 0.0f) body.AddForce(momentum * -(std::fmin(K, u * inv) / u));
      break;
    }
    case 7: {
      const float u = ApproxLength(body.vAngularVelocity);
      if (u > 0.0f) body.AddTorque(body.vAngularVelocity * -(std::fmin(K, u * inv) / u));
      break;
    }
    case 8: body.AddTorque(D * K); break;
    default: break;
  }
}

// Reads each marker's data afresh from the mesh every step. vActuators holds indices into the
// mesh's attributes, and those outside the list are skipped.
void CVehicle::Actuators(float dt) {
  ShadedMesh* mesh = pModel ? pModel->pMesh : nullptr;
  if (!mesh) return;
  for (int index : vActuators) {
    if (index < 0 || static_cast<size_t>(index) >= mesh->vAttributes.size()) continue;
    const MeshAttribute& attr = mesh->vAttributes[static_cast<size_t>(index)];
    VehicleActuator a;
    a.Read(attr.vData.data(), attr.vData.size());
    const float s = ActuatorStrength(a, attr.transform);
    // A strength that is infinite or not a number would spread through the force sums into the
    // body's whole state, so it is dropped here, once for all conditions.
    if (s != 0.0f && std::isfinite(s)) ActuatorEffect(a, attr.transform, s, dt);
  }
}
