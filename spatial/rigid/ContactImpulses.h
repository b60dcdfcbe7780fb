#pragma once
// Impulse rules of collision contacts. Every scalar result is the impulse
// along the unit normal n at the contact point p; n points from the surface
// (or from body B) towards the body (or body A). Impulses are applied only
// when the bodies approach.
#include <cstddef>

#include "core/math/Vector.h"

class CRigidBody;
struct SurfaceMaterial;

// j = −(1 + e)(n · v(p)) / (|n|² / m + k); k from the rotational response
// (0 for a body with its rotation locked).
float ComputeStaticImpulse(const CRigidBody& body, const TVector3& p, const TVector3& n, float e);
// Against an immovable surface; adds mass × 0.01 so that a body resting on
// it is held up, and applies j·n only when j > 0. Returns j.
float ApplyStaticContact(CRigidBody& body, const TVector3& p, const TVector3& n, const SurfaceMaterial& other);
float ComputePairImpulse(const CRigidBody& a, const CRigidBody& b, const TVector3& p, const TVector3& n);
// A resting partner acts as a static surface until the contact needs more
// than its rest threshold.
float ResolvePairContact(CRigidBody& a, CRigidBody& b, const TVector3& p, const TVector3& n);
// Caught between two opposing surfaces the body keeps only its velocity
// along their crease; otherwise the last surface acts as a static contact.
float ResolveCreaseOrStatic(CRigidBody& body, const TVector3* normals, size_t count, const SurfaceMaterial& material);
