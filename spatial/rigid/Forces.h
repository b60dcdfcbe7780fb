#pragma once
// Forces add to the accumulators of one or two rigid bodies each time they
// are applied: constant force and torque, viscous drag, a damped spring
// between two anchors, and a ball joint solved at the acceleration level.
#include "core/math/Matrix.h"

class CRigidBody;
class CRenderManager;

class CForce {
public:
  virtual ~CForce() = default;
  virtual void Apply() = 0;
  virtual void Render(CRenderManager*) {}
};

class CConstantForce : public CForce {
public:
  CConstantForce() = default;
  CConstantForce(CRigidBody* body, const TVector3& force, const TVector3& torque)
      : pBody(body), vForce(force), vTorque(torque) {}
  void Apply() override;

  CRigidBody* pBody = nullptr;
  TVector3 vForce{0, 0, 0};
  TVector3 vTorque{0, 0, 0};
};

// Grows linearly with speed along the motion, scaled by the body's mass and
// by a coefficient per body axis.
class CViscousDragForce : public CForce {
public:
  CViscousDragForce() = default;
  CViscousDragForce(CRigidBody* body, const TVector3& linear, const TVector3& angular)
      : pBody(body), vLinear(linear), vAngular(angular) {}
  void Apply() override;

  CRigidBody* pBody = nullptr;
  TVector3 vLinear{0, 0, 0};
  TVector3 vAngular{0, 0, 0};
};

class CSpringForce : public CForce {
public:
  // A null body makes its anchor a fixed world point. Refuses (logged, the
  // spring left inert) a stiffness that is not above 0 or a negative damping
  // or rest length.
  bool Init(CRigidBody* a, const TVector3& anchorA, CRigidBody* b, const TVector3& anchorB, float stiffness,
            float damping, float restLength);
  void Apply() override;
  // A red line between the two world anchors.
  void Render(CRenderManager* rm) override;
  TVector3 GetWorldAnchorA() const;
  TVector3 GetWorldAnchorB() const;

  CRigidBody* pBodyA = nullptr;
  CRigidBody* pBodyB = nullptr;
  TVector3 vAnchorA{0, 0, 0};
  TVector3 vAnchorB{0, 0, 0};
  float fStiffness = 0.0f;
  float fDamping = 0.0f;
  float fRestLength = 0.0f;
};

class CBodyPairPointConstraint : public CForce {
public:
  CBodyPairPointConstraint() = default;
  CBodyPairPointConstraint(CRigidBody* a, const TVector3& anchorA, CRigidBody* b, const TVector3& anchorB)
      : pBodyA(a), pBodyB(b), vAnchorA(anchorA), vAnchorB(anchorB) {}
  // Logs and applies nothing when the joint's response matrix is singular.
  void Apply() override;

  CRigidBody* pBodyA = nullptr;
  CRigidBody* pBodyB = nullptr;
  TVector3 vAnchorA{0, 0, 0};
  TVector3 vAnchorB{0, 0, 0};
};

// Acceleration of the body's material point at p under its accumulators.
TVector3 PointAcceleration(const CRigidBody& body, const TVector3& p);
// Velocity change at p per unit impulse at p (column form).
TMatrix PointResponseMatrix(const CRigidBody& body, const TVector3& p);
