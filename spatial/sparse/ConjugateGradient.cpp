/*
 * Solves a sparse symmetric system by conjugate gradients, with an incomplete Cholesky factor as
 * preconditioner. Build has to succeed for the matrix first; SolveConjugateGradient then calls
 * Solve on the factor once per iteration to turn the residual into a preconditioned one. The
 * iteration improves the caller's x in place, so x must hold a starting guess on entry. The
 * residual r, preconditioned residual z, direction p and product q live in the caller's workspace.
 */
#include "spatial/sparse/ConjugateGradient.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "core/DebugLog.h"

namespace {
// Sorts one column's entries by row, moving the values along; columns are
// short (a few 3 by 3 blocks), so insertion sort is the right tool.
void SortColumn(int32_t* rows, double* vals, int32_t n) {
  for (int32_t i = 1; i < n; ++i) {
    int32_t r = rows[i];
    double v = vals[i];
    int32_t k = i - 1;
    while (k >= 0 && rows[k] > r) {
      rows[k + 1] = rows[k];
      vals[k + 1] = vals[k];
      --k;
    }
    rows[k + 1] = r;
    vals[k + 1] = v;
  }
}
}  // namespace

bool ICPreconditioner::Build(const CompColMatrix& A) {
  // Cleared until the last pivot has passed, so Solve refuses a factor that was left half built.
  bReady = false;
  if (A.Rows() != A.Cols() || !A.IsValid()) {
    DebugPrintf("IC Preconditioner: matrix is not square or not valid!\n");
    return false;
  }
  const int32_t n = A.Cols();
  int32_t count = 0;
  // Counts the lower-triangle entries first so that the factor's arrays can be sized once; the
  // copy below applies the same row test.
  for (int32_t j = 0; j < n; ++j)
    for (int32_t e = A.vColStart[size_t(j)]; e < A.vColStart[size_t(j) + 1]; ++e)
      if (A.vRowIndex[size_t(e)] >= j) ++count;
  factor.iRows = factor.iCols = n;
  factor.vColStart.newsize(size_t(n) + 1);
  factor.vRowIndex.newsize(size_t(count));
  factor.vValues.newsize(size_t(count));
  int32_t* start = factor.vColStart.data();
  int32_t* row = factor.vRowIndex.data();
  double* val = factor.vValues.data();
  int32_t k = 0;
  for (int32_t j = 0; j < n; ++j) {
    start[j] = k;
    for (int32_t e = A.vColStart[size_t(j)]; e < A.vColStart[size_t(j) + 1]; ++e) {
      if (A.vRowIndex[size_t(e)] < j) continue;
      row[k] = A.vRowIndex[size_t(e)];
      val[k] = A.vValues[size_t(e)];
      ++k;
    }
  }
  start[n] = k;
  for (int32_t j = 0; j < n; ++j) {
    SortColumn(row + start[j], val + start[j], start[j + 1] - start[j]);
    // Only rows >= j were copied, so after sorting the diagonal can only be the first entry. The
    // pivot loop and both sweeps of Solve rely on finding it there.
    if (start[j] == start[j + 1] || row[start[j]] != j) {
      DebugPrintf("IC Preconditioner: diagonal not found!%d\n", j);
      return false;
    }
  }
  // Each finished column is subtracted from the later ones. If column 0 holds 4 and 2 and the next
  // diagonal is 3, column 0 becomes 2 and 1, and the next pivot is 3 - 1·1 = 2.
  for (int32_t c = 0; c < n; ++c) {
    const int32_t first = start[c], end = start[c + 1];
    // Written as a negation so that a NaN pivot is refused as well.
    if (!(val[first] > 0.0)) {
      DebugPrintf("IC Preconditioner: pivot not positive in column %d!\n", c);
      return false;
    }
    const double d = std::sqrt(val[first]);
    val[first] = d;
    for (int32_t e = first + 1; e < end; ++e) val[e] /= d;
    // Update the columns named by the entries below the diagonal, only where
    // both columns already hold the row.
    for (int32_t e = first + 1; e < end; ++e) {
      const int32_t i = row[e];
      const double v = val[e];
      int32_t a = start[i], ak = e;
      const int32_t aEnd = start[i + 1];
      // Both columns are sorted by row, so one merge pass finds the rows they share. Starting at e
      // is enough, since column i has no rows above i.
      while (a < aEnd && ak < end) {
        if (row[a] < row[ak]) {
          ++a;
        } else if (row[a] > row[ak]) {
          ++ak;
        } else {
          val[a] -= v * val[ak];
          ++a;
          ++ak;
        }
      }
    }
  }
  bReady = true;
  return true;
}

bool ICPreconditioner::Solve(const MV_Vector& b, MV_Vector& x) const {
  const size_t n = size_t(factor.Cols());
  if (!bReady || b.size() != n) {
    DebugPrintf("IC Preconditioner: solve before set-up or with a wrong size.\n");
    return false;
  }
  if (x.size() != n && !x.newsize(n)) return false;
  // b and x may be the same vector; both sweeps then work in place.
  if (&x != &b) std::copy(b.data(), b.data() + n, x.data());
  const int32_t* start = factor.vColStart.data();
  const int32_t* row = factor.vRowIndex.data();
  const double* val = factor.vValues.data();
  double* px = x.data();
  // Forward sweep with L: once x[j] is final, its share is taken out of the rows below.
  for (size_t j = 0; j < n; ++j) {
    px[j] /= val[start[j]];
    const double xj = px[j];
    for (int32_t e = start[j] + 1; e < start[j + 1]; ++e) px[row[e]] -= val[e] * xj;
  }
  // Backward sweep with Lᵀ: column jj of L serves as row jj of Lᵀ, so no transposed copy is
  // needed.
  for (size_t jj = n; jj-- > 0;) {
    double s = px[jj];
    for (int32_t e = start[jj] + 1; e < start[jj + 1]; ++e) s -= val[e] * px[row[e]];
    px[jj] = s / val[start[jj]];
  }
  return true;
}

int SolveConjugateGradient(const CompColMatrix& A, MV_Vector& x, const MV_Vector& b, const ICPreconditioner& M,
                           int& maxIterations, double& tolerance, CGWorkspace& w) {
  const size_t n = b.size();
  if (A.Rows() != A.Cols() || size_t(A.Cols()) != n || x.size() != n || size_t(M.factor.Cols()) != n) {
    DebugPrintf("SolveConjugateGradient: incompatible dimensions.\n");
    maxIterations = 0;
    return CGResult::Failed;
  }
  if (!w.r.newsize(n) || !w.z.newsize(n) || !w.p.newsize(n) || !w.q.newsize(n)) return CGResult::Failed;
  double normB = norm(b);
  if (normB == 0.0) normB = 1.0;
  // r briefly holds A x before it becomes b - A x.
  A.Multiply(x, w.r);
  for (size_t i = 0; i < n; ++i) w.r[i] = b[i] - w.r[i];
  double residual = norm(w.r) / normB;
  if (residual <= tolerance) {
    tolerance = residual;
    maxIterations = 0;
    return CGResult::Converged;
  }
  double rhoPrev = 0.0;
  const int limit = maxIterations;
  for (int i = 1; i <= limit; ++i) {
    if (!M.Solve(w.r, w.z)) return CGResult::Failed;
    double rho = 0.0;
    dot(w.r, w.z, rho);
    if (i == 1) {
      w.p.Assign(w.z);
    } else {
      // Adding beta times the old direction keeps successive directions conjugate with respect to
      // A, so rhoPrev must come from the iteration just before.
      const double beta = rho / rhoPrev;
      for (size_t k = 0; k < n; ++k) w.p[k] = w.z[k] + beta * w.p[k];
    }
    A.Multiply(w.p, w.q);
    double pq = 0.0;
    dot(w.p, w.q, pq);
    if (pq == 0.0) {
      // A direction with no curvature: the system is not positive definite
      // and the iteration cannot go on.
      tolerance = residual;
      maxIterations = i;
      return CGResult::NotConverged;
    }
    const double alpha = rho / pq;
    AddScaled(x, alpha, w.p);
    // The residual is updated by recurrence rather than recomputed from b, which saves a second
    // matrix product per iteration.
    AddScaled(w.r, -alpha, w.q);
    residual = norm(w.r) / normB;
    if (residual <= tolerance) {
      tolerance = residual;
      maxIterations = i;
      return CGResult::Converged;
    }
    rhoPrev = rho;
  }
  // All allowed iterations were used, so maxIterations already holds the right count.
  tolerance = residual;
  return CGResult::NotConverged;
}
