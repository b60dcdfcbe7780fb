/*
 * Steps a group of linked bodies by evaluating their rates four times per step. StepRK4 writes
 * each trial state into the bodies themselves, so that the forces and constraints called by
 * ComputeDerivatives see it. SolveConstraints fills a matrix whose layout SetConstraints has fixed
 * beforehand, and its solution is kept as the starting guess of the next solve. The bodies, forces
 * and constraints are held by plain pointer and have to outlive their use here.
 */
#include "spatial/rigid/RigidBodySystem.h"

#include "core/DebugLog.h"
#include "spatial/rigid/Forces.h"

namespace {
// Shared by every system: steps never nest, and reusing them keeps a step
// free of allocations once they have grown.
struct CStepScratch {
  // The states at the start of the step, 13 floats per body in body order; vWork holds the trial
  // states in the same layout.
  std::vector<float> vStart;
  std::vector<float> vWork;
  std::vector<BodyDerivative> k1, k2, k3;
};
CStepScratch& Scratch() {
  static CStepScratch s;
  return s;
}

// SolveConstraints writes through these indices without a check, so they are tested once, when the
// constraints are set.
bool IndicesInRange(const int32_t idx[9], int32_t count) {
  for (int i = 0; i < 9; ++i)
    if (idx[i] < 0 || idx[i] >= count) return false;
  return true;
}
}  // namespace

bool CRigidBodySystem::SetConstraints(const std::vector<CPointConstraint*>& constraints, const CompColMatrix& layout) {
  // The old set is dropped before the new one is checked, so a refused call leaves the system
  // without constraints.
  vConstraints.clear();
  pMatrix.reset();
  pPreconditioner.reset();
  if (constraints.empty()) return true;
  // Each constraint owns three consecutive rows: constraint 2 has rows 6 to 8.
  const int32_t n = static_cast<int32_t>(3 * constraints.size());
  bool ok = layout.IsValid() && layout.Rows() == n && layout.Cols() == n;
  for (const CPointConstraint* c : constraints) {
    if (!ok) break;
    ok = c && IndicesInRange(c->aiValueIndex, layout.NonZeros());
    for (size_t j = 0; ok && j < c->vCouplings.size(); ++j)
      ok = IndicesInRange(c->vCouplings[j].aiValueIndex, layout.NonZeros());
  }
  if (!ok) {
    DebugPrintf("CRigidBodySystem: constraint layout does not fit its constraints.\n");
    return false;
  }
  vConstraints = constraints;
  pMatrix = std::make_unique<CompColMatrix>(layout);
  pPreconditioner = std::make_unique<ICPreconditioner>();
  vRightHandSide.newsize(size_t(n));
  vSolution.newsize(size_t(n));
  vSolution.Fill(0.0);
  return true;
}

void CRigidBodySystem::StepRK4(float dt) {
  CStepScratch& s = Scratch();
  const size_t n = vBodies.size();
  const float h = 0.5f * dt;
  s.vStart.resize(n * kRigidStateFloats);
  s.vWork.resize(n * kRigidStateFloats);
  for (size_t i = 0; i < n; ++i) vBodies[i]->GetState(&s.vStart[i * kRigidStateFloats]);

  auto advance = [&](const std::vector<BodyDerivative>& k, float step) {
    for (size_t i = 0; i < n; ++i) {
      float* out = &s.vWork[i * kRigidStateFloats];
      // Every trial starts from vStart and not from the previous trial; the bodies are overwritten
      // each time.
      CRigidBody::AddScaledDerivative(out, &s.vStart[i * kRigidStateFloats], k[i], step);
      vBodies[i]->SetState(out);
    }
  };
  ComputeDerivatives(s.k1);
  advance(s.k1, h);
  ComputeDerivatives(s.k2);
  advance(s.k2, h);
  ComputeDerivatives(s.k3);
  advance(s.k3, dt);
  // Folding k2 into k3 frees the k2 buffer for the fourth evaluation. This has to wait until k3
  // has been used to advance.
  for (size_t i = 0; i < n; ++i) s.k3[i].Add(s.k2[i]);
  ComputeDerivatives(s.k2);  // k4
  for (size_t i = 0; i < n; ++i) {
    BodyDerivative d = s.k1[i];
    // k3 now holds k2 + k3 and is added twice, giving (k1 + 2k2 + 2k3 + k4) / 6. Rates of 1, 2, 2
    // and 3 average to (1 + 3 + 4 + 4) / 6 = 2.
    d.Add(s.k2[i]).Add(s.k3[i]).Add(s.k3[i]).Scale(1.0f / 6.0f);
    s.k1[i] = d;
  }
  advance(s.k1, dt);
}

void CRigidBodySystem::ComputeDerivatives(std::vector<BodyDerivative>& out) {
  NeutralizeIfRedFlagged();
  for (CRigidBody* b : vBodies) b->ClearAccumulators();
  for (CForce* f : vForces) f->Apply();
  // Solved after the ordinary forces have filled the accumulators; the post forces then run with
  // the constraint forces included.
  SolveConstraints();
  for (CForce* f : vPostForces) f->Apply();
  // Catches a solve that failed just above, so this evaluation returns zero rates instead of rates
  // from unconstrained forces.
  NeutralizeIfRedFlagged();
  out.resize(vBodies.size());
  for (size_t i = 0; i < vBodies.size(); ++i) vBodies[i]->ComputeDerivative(out[i]);
}

void CRigidBodySystem::SolveConstraints() {
  if (vConstraints.empty() || !pMatrix) return;
  CompColMatrix& A = *pMatrix;
  double block[9];
  for (size_t i = 0; i < vConstraints.size(); ++i) {
    double rhs[3];
    vConstraints[i]->GetRightHandSide(rhs);
    for (int k = 0; k < 3; ++k) vRightHandSide[3 * i + size_t(k)] = rhs[k];
  }
  // The coupling blocks are added to what is there, so values from the previous solve have to be
  // cleared.
  A.vValues.Fill(0.0);
  for (CPointConstraint* c : vConstraints) {
    double second[9];
    c->GetBodyBlock(c->pBodyA, block);
    c->GetBodyBlock(c->pBodyB, second);
    for (int k = 0; k < 9; ++k) A.vValues[size_t(c->aiValueIndex[k])] = block[k] - second[k];
    for (size_t j = 0; j < c->vCouplings.size(); ++j) {
      c->GetCouplingBlock(j, block);
      for (int k = 0; k < 9; ++k) A.vValues[size_t(c->vCouplings[j].aiValueIndex[k])] += block[k];
    }
  }
  int iterations = A.Cols();
  double tolerance = 0.001;
  // Stays at Failed when the preconditioner cannot be built, which leads into the same error
  // branch as a solve that does not converge.
  int result = CGResult::Failed;
  if (pPreconditioner->Build(A))
    result = SolveConjugateGradient(A, vSolution, vRightHandSide, *pPreconditioner, iterations, tolerance, work);
  // The negated comparison also rejects a NaN tolerance.
  if (result != CGResult::Converged || !(tolerance < 1.0)) {
    DebugPrintf("Simulation RedFlag: Constraint Error exceeds Max Tolerance! Tol = %f\n", tolerance);
    bRedFlag = true;
    // A failed solve must not seed the next one.
    vSolution.Fill(0.0);
    return;
  }
  for (size_t i = 0; i < vConstraints.size(); ++i) vConstraints[i]->ApplySolvedForce(&vSolution[3 * i]);
}

bool CRigidBodySystem::NeutralizeIfRedFlagged() {
  if (!bRedFlag) return false;
  DebugPrintf("Neutralizing Forces and Velocities in system!\n");
  for (CRigidBody* b : vBodies) {
    b->ClearAccumulators();
    b->vVelocity.Set(0, 0, 0);
    // Clears the angular momentum too; otherwise the spin would come back from it at the next
    // derivative.
    b->SetAngularVelocity(TVector3(0, 0, 0));
  }
  bRedFlag = false;
  return true;
}
