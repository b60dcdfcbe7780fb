#pragma once
// The dynamic state of one rigid body: pose, momenta, mass and inertia, a
// surface material, force and torque accumulators, and the pose predicted
// for the end of the step. Single bodies step with an Euler update of the
// momenta and a collision sweep to the predicted pose; linked bodies of a
// system integrate the 13-float state with Runge-Kutta.
//
// Inertia tensors are kept in column-vector form; the angular velocity is
// always the world inverse inertia times the angular momentum.
#include <cstddef>

#include "core/math/Matrix.h"
#include "spatial/rigid/SurfaceMaterial.h"

constexpr int kRigidStateFloats = 13;

// Rates of the 13-float state: d position, d velocity, the spin that turns
// the orientation, and d angular momentum.
struct BodyDerivative {
  TVector3 vPositionRate{0, 0, 0};
  TVector3 vVelocityRate{0, 0, 0};
  TVector3 vSpin{0, 0, 0};
  TVector3 vTorque{0, 0, 0};

  BodyDerivative& Add(const BodyDerivative& o);
  BodyDerivative& Scale(float s);
};

// One point mass record of the mesh: a sphere with its mass.
struct PointMassSphere {
  TVector3 centre;
  float fRadius;
  float fMass;
};

struct MassProperties {
  float fMass = 0.0f;
  float fInverseMass = 0.0f;
  TMatrix mInertia;
  TMatrix mInverseInertia;

  // Each sphere becomes six point masses at ±√0.6 r on the axes, which
  // carry a solid sphere's inertia. Returns the centre of mass in out. A
  // set with no mass (no records, or masses that sum to 0 or less) gives
  // mass 0, inverse mass FLT_MAX, identity tensors and the origin.
  TVector3& FromPointMasses(TVector3& centreOut, size_t count, const PointMassSphere* records);
};

class CRigidBody {
public:
  CRigidBody();

  // Refuses (logged, the body unchanged) a mass or a principal moment of
  // inertia that is not above 0: the dynamics divide by them.
  bool Init(const TTransform& transform, const TVector3& velocity, const TVector3& angularVelocity,
            const MassProperties& props, const SurfaceMaterial& material, bool rotationLocked);
  void ResetState();

  void SetTransform(const TTransform& transform);
  void GetState(float out[kRigidStateFloats]) const;
  void SetState(const float state[kRigidStateFloats]);
  void SetAngularVelocity(const TVector3& w);
  // Takes the other's momenta now and its pose as the start of the next
  // prediction.
  void SetMotion(const CRigidBody& other);
  void SetRestThreshold(float x);

  void ClearAccumulators();
  void AddForce(const TVector3& f);
  void AddTorque(const TVector3& t);
  void ApplyForceAtPoint(const TVector3& f, const TVector3& p);
  void ApplyImpulse(const TVector3& j);
  void ApplyImpulseAtPoint(const TVector3& j, const TVector3& p);

  TVector3 GetPointVelocity(const TVector3& p) const;
  TMatrix GetWorldInertia() const;

  // Momenta only: the pose changes through the predicted transform and the
  // collision sweep.
  void IntegrateEuler(float dt);
  void PredictTransform(float dt);
  void AcceptPredictedTransform();

  // The state's rates under the accumulated force and torque.
  void ComputeDerivative(BodyDerivative& out) const;
  // out = state + h·d, the orientation turned by h·spin (world axis).
  static void AddScaledDerivative(float out[kRigidStateFloats], const float state[kRigidStateFloats],
                                  const BodyDerivative& d, float h);

  TVector3 vPosition{0, 0, 0};
  TVector3 vVelocity{0, 0, 0};
  TQuaternion qOrientation{0, 0, 0, 1};
  TVector3 vAngularMomentum{0, 0, 0};
  float fMass = 0.0f;
  float fInverseMass = 0.0f;
  TMatrix mBodyInertia;
  TMatrix mBodyInverseInertia;
  SurfaceMaterial material;
  TVector3 vAngularVelocity{0, 0, 0};
  TTransform transform;
  TMatrix mWorldInverseInertia;
  TVector3 vForce{0, 0, 0};
  TVector3 vTorque{0, 0, 0};
  TTransform predicted;
  TMatrix mPendingRotation;
  TVector3 vPendingPosition{0, 0, 0};
  bool bPending = false;
  float fRestThreshold = 0.0f;
  bool bResting = false;
  bool bRotationLocked = false;

private:
  void UpdateWorldInertia();
};
