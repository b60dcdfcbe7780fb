#pragma once
// Incomplete Cholesky factor on the matrix's own lower-triangle pattern and
// the preconditioned conjugate gradient for symmetric positive definite
// systems. Failures that would otherwise end the program are logged and
// returned, so a bad system fails one solve and nothing else.
#include <cstdint>

#include "spatial/sparse/CompColMatrix.h"

class ICPreconditioner {
public:
  // Copies A's entries with row >= column, sorts each column by row and
  // factors in place; fill-in outside the pattern is dropped. False (logged)
  // when a column lacks its diagonal, a pivot is not positive, or A is not
  // square.
  bool Build(const CompColMatrix& A);
  // x = (L Lᵀ)⁻¹ b; false (logged) on a size mismatch or before a Build.
  bool Solve(const MV_Vector& b, MV_Vector& x) const;

  CompColMatrix factor;
  bool bReady = false;
};

// Work storage of one solve, kept by the caller so repeated solves do not
// allocate once it has grown.
struct CGWorkspace {
  MV_Vector r, z, p, q;
};

namespace CGResult {
constexpr int Converged = 0;
constexpr int NotConverged = 1;
// Sizes did not conform or the preconditioner was unusable (logged).
constexpr int Failed = 2;
}  // namespace CGResult

// On return maxIterations holds the iterations used and tolerance the
// relative residual |b - Ax| / |b| reached (|b| = 0 counts as 1).
int SolveConjugateGradient(const CompColMatrix& A, MV_Vector& x, const MV_Vector& b, const ICPreconditioner& M,
                           int& maxIterations, double& tolerance, CGWorkspace& work);
