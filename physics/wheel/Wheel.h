#pragma once
// A sphere on a suspension beam under a rigid collision body. Each step the
// owner sweeps it from the mount to full extension (Sweep), updates the
// suspension (UpdateSuspension), applies the suspension force at the mount
// and then the tyre forces (ApplyTyreForces); drive torque comes from the
// vehicle's controls (ApplyDriveTorque). Whatever strikes a wheel sees the
// vehicle body.
#include <cstdint>
#include <vector>

#include "physics/wheel/WheelParams.h"
#include "spatial/collision/CollisionObject.h"
#include "spatial/rigid/Forces.h"
#include "spatial/sweep/SweptQueries.h"

class CRigidCollisionBody;

class CWheel : public CActiveCollisionObject, public CForce {
public:
  // How far above the ground the contact keeps the wheel's surface.
  static constexpr float kContactMargin = 0.01f;

  CWheel();
  ~CWheel() override = default;

  // CForce: the owner applies the wheel's forces itself.
  void Apply() override {}

  bool Intersect(GenericIntersection* query) override;
  CollisionInfo* GetCollisionInfo(CCollisionObject*) override { return &collisionInfo; }
  bool OnCollision(CollisionInfo* partner, const IntersectionHit& hit) override;
  GenericIntersection* GetMotionQuery(float dt) override;
  void CommitMotion(COctree* octree, GenericIntersection* query) override;
  virtual bool OnHitStatic(CollisionInfo* partner, const IntersectionHit& hit);
  virtual bool OnHitRigidBody(CollisionInfo* partner, const IntersectionHit& hit);

  // The collision step for the wheel; its own body is no candidate.
  bool Sweep(COctree* octree, float dt);

  void Attach(CRigidCollisionBody* body, float length, float rate, const WheelParams& params);
  void ResetState(float length, float rate, float spin);
  void SetLocked(bool locked);

  TVector3 GetMountWorld() const;
  TVector3 GetAxisWorld() const;
  TVector3 GetCentreWorld() const;
  TVector3 GetCentreLocal() const;
  TVector3 GetSuspensionVectorLocal() const;
  TVector3 GetCentreAtSweptLength() const;
  TVector3 GetCentreAtRestLength() const;
  TVector3 GetRollingDirection() const;
  TVector3 GetContactPointVelocity() const;
  float GetRollingSpinRate() const;
  float GetSupportedMass() const;
  // The mass the suspension's spring moves on the ground: the supported
  // mass, or less when the body turns more readily at the mount than that
  // mass would move (a body light in inertia for its wheelbase).
  float GetSuspensionMass() const;
  float GetStaticFriction() const;
  float GetSlidingFriction() const;
  float GetSkidFriction() const;
  float GetRollingResistance() const;

  void UpdateTransform(COctree* octree);
  void UpdateSuspension(float dt);
  void ApplyDriveTorque(float torque, float dt);
  void ApplyTyreForces(float dt);

  CRigidCollisionBody* pBody = nullptr;
  TTransform wheelTransform = TTransform::Identity();
  float fLength = 0.0f;
  float fRate = 0.0f;
  float fRadius = 0.0f;
  float fBumpOffset = 0.0f;
  float fBumpTarget = 0.0f;
  float fSweptLength = 0.0f;
  float fSweptRate = 0.0f;
  float fSpinRate = 0.0f;
  float fSpinAngle = 0.0f;
  // Positive to the right.
  float fSteeringAngle = 0.0f;
  TVector3 vSuspensionForce{0, 0, 0};
  TVector3 vVelocity{0, 0, 0};
  // The centre after the last sweep of StepWheels.
  TVector3 vLastCentre{0, 0, 0};
  bool bGripping = false;
  bool bLocked = false;
  const SurfaceMaterial* pGroundMaterial = nullptr;
  WheelParams params;
  CollisionInfo collisionInfo;
  // Interpenetration warnings logged (tests read it).
  uint32_t uPenetrationWarnings = 0;

private:
  void OnGroundHit(const SurfaceMaterial* material, const IntersectionHit& hit);
  void UpdateRoughness(float dt);
  // The wheel's own sweep, kept here and marked shared.
  BeamInfo sweep;
  std::vector<CBoundedObject*> vResults;
  std::vector<CCollisionObject*> vCandidates;
};

// One step of a body's wheels, each phase over every wheel before the next:
// the sweeps (each wheel's velocity from its centre's motion since its last
// sweep), the suspensions, their forces on the body at the mounts, the tyre
// forces. A suspension reads the body's force accumulator as its load, so
// it must not find the other wheels' suspension forces there already.
void StepWheels(CWheel* wheels, size_t count, COctree* octree, float dt);
