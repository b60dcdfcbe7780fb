#pragma once
// A set of linked rigid bodies integrated together with fourth-order
// Runge-Kutta. Registered forces are applied at every derivative
// evaluation; point constraints, when there are any, are solved for their
// forces as one sparse system first. A failed solve raises the red flag,
// which stops all motion of the system in that same evaluation.
#include <cstdint>
#include <memory>
#include <vector>

#include "spatial/rigid/RigidBody.h"
#include "spatial/sparse/ConjugateGradient.h"

class CForce;

// What the constraint solve needs of a point constraint. Its 3 by 3 blocks
// are written into the system matrix through value indices that the
// constraint supplies for the matrix layout it was made for.
class CPointConstraint {
public:
  struct CouplingRecord {
    int32_t aiValueIndex[9];
  };

  virtual ~CPointConstraint() = default;
  // Row-major 3 by 3 blocks.
  virtual void GetBodyBlock(const CRigidBody* body, double out[9]) const = 0;
  virtual void GetCouplingBlock(size_t j, double out[9]) const = 0;
  virtual void GetRightHandSide(double out[3]) const = 0;
  virtual void ApplySolvedForce(const double f[3]) = 0;

  CRigidBody* pBodyA = nullptr;
  CRigidBody* pBodyB = nullptr;
  int32_t aiValueIndex[9] = {};
  std::vector<CouplingRecord> vCouplings;
};

class CRigidBodySystem {
public:
  CRigidBodySystem() = default;
  CRigidBodySystem(const CRigidBodySystem&) = delete;
  CRigidBodySystem& operator=(const CRigidBodySystem&) = delete;

  void AddBody(CRigidBody* body) { vBodies.push_back(body); }
  void AddForce(CForce* force) { vForces.push_back(force); }
  void AddPostForce(CForce* force) { vPostForces.push_back(force); }
  // The constraints with the matrix layout their value indices refer to
  // (3n by 3n for n constraints). False (logged) when the layout does not
  // match the constraints; none is kept then.
  bool SetConstraints(const std::vector<CPointConstraint*>& constraints, const CompColMatrix& layout);

  void StepRK4(float dt);
  // One evaluation, one derivative per body in body order.
  void ComputeDerivatives(std::vector<BodyDerivative>& out);
  void SolveConstraints();
  bool NeutralizeIfRedFlagged();

  std::vector<CRigidBody*> vBodies;
  std::vector<CForce*> vForces;
  std::vector<CPointConstraint*> vConstraints;
  std::vector<CForce*> vPostForces;
  std::unique_ptr<CompColMatrix> pMatrix;
  std::unique_ptr<ICPreconditioner> pPreconditioner;
  MV_Vector vRightHandSide;
  MV_Vector vSolution;
  CGWorkspace work;
  bool bRedFlag = false;
};
