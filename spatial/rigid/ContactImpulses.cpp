/*
 * Turns the approach speed at a contact into an impulse along its normal and applies it to one
 * body or a pair. The Compute functions only read the bodies; the others build on them and change
 * velocities at once, so a later contact sees the result of an earlier one.
 */
#include "spatial/rigid/ContactImpulses.h"

#include "spatial/rigid/RigidBody.h"
#include "spatial/rigid/RigidMath.h"

namespace {
float RotationalTerm(const CRigidBody& b, const TVector3& p, const TVector3& n) {
  const TVector3 r = p - b.transform.origin;
  // Speed gained at p along n through rotation alone, per unit impulse. With an identity inverse
  // inertia, r = (1,0,0) and n = (0,1,0), the result is 1.
  return Dot(n, Cross(MulColumn(b.mWorldInverseInertia, Cross(r, n)), r));
}
}  // namespace

float ComputeStaticImpulse(const CRigidBody& body, const TVector3& p, const TVector3& n, float e) {
  const float k = body.bRotationLocked ? 0.0f : RotationalTerm(body, p, n);
  // For a unit normal, locked rotation, inverse mass 0.5, e = 0.5 and n · v = -2 this gives 1.5 ×
  // 2 / 0.5 = 6, which turns -2 into +1. A separating body gives a negative result.
  return -(1.0f + e) * Dot(n, body.GetPointVelocity(p)) / (n.LengthSquared() * body.fInverseMass + k);
}

float ApplyStaticContact(CRigidBody& body, const TVector3& p, const TVector3& n, const SurfaceMaterial& other) {
  const float e = CombineRestitution(body.material, other);
  const float j = ComputeStaticImpulse(body, p, n, e) + body.fMass * 0.01f;
  if (j > 0.0f) body.ApplyImpulseAtPoint(n * j, p);
  return j;
}

float ComputePairImpulse(const CRigidBody& a, const CRigidBody& b, const TVector3& p, const TVector3& n) {
  const float e = CombineRestitution(a.material, b.material);
  float k = 0.0f;
  if (!a.bRotationLocked && !b.bRotationLocked) k = RotationalTerm(a, p, n) + RotationalTerm(b, p, n);
  const TVector3 rel = a.GetPointVelocity(p) - b.GetPointVelocity(p);
  return -(1.0f + e) * Dot(n, rel) / (n.LengthSquared() * (a.fInverseMass + b.fInverseMass) + k);
}

float ResolvePairContact(CRigidBody& a, CRigidBody& b, const TVector3& p, const TVector3& n) {
  const float e = CombineRestitution(a.material, b.material);
  if (a.bResting) {
    const float g = ComputeStaticImpulse(b, p, -n, e);
    if (g > a.fRestThreshold) {
      // The woken body falls through to the pair formula, so it already takes its share of this
      // same contact.
      a.bResting = false;
    } else {
      return ApplyStaticContact(b, p, -n, a.material);
    }
  } else if (b.bResting) {
    const float g = ComputeStaticImpulse(a, p, n, e);
    if (g > b.fRestThreshold) {
      b.bResting = false;
    } else {
      return ApplyStaticContact(a, p, n, b.material);
    }
  }
  const float j = ComputePairImpulse(a, b, p, n);
  // Bodies that already separate are left alone, as at a static contact.
  if (j > 0.0f) {
    // Each body's extra push scales with its own mass; the returned j leaves both out.
    a.ApplyImpulseAtPoint(n * (j + a.fMass * 0.01f), p);
    b.ApplyImpulseAtPoint(n * -(j + b.fMass * 0.01f), p);
  }
  return j;
}

float ResolveCreaseOrStatic(CRigidBody& body, const TVector3* normals, size_t count, const SurfaceMaterial& material) {
  if (count == 0) return 0.0f;
  const TVector3& first = normals[0];
  const TVector3& last = normals[count - 1];
  if (Dot(last, first) >= 0.0f) return ApplyStaticContact(body, body.vPosition, last, material);
  TVector3 c = Cross(first, last);
  c.Normalize();
  // Normals (1,0,0) and (-0.6,0.8,0) have the crease (0,0,1), so velocity (3,-2,5) becomes
  // (0,0,5).
  TVector3 v = c * Dot(body.vVelocity, c);
  // If the crease leads into a surface between the first and last, the body stops entirely.
  for (size_t i = 1; i + 1 < count; ++i)
    if (Dot(normals[i], v) < 0.0f) v.Set(0, 0, 0);
  const TVector3 impulse = (v - body.vVelocity) * body.fMass;
  body.ApplyImpulse(impulse);
  return impulse.Length();
}
