// Sparse matrices, the incomplete Cholesky factor and the preconditioned
// conjugate gradient, checked against a dense solve.
#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "spatial/sparse/CompColMatrix.h"
#include "spatial/sparse/ConjugateGradient.h"

namespace {

// A dense symmetric matrix kept alongside its compressed-column copy.
struct CDense {
  int n;
  std::vector<double> a;  // row-major
  explicit CDense(int size) : n(size), a(size_t(size) * size_t(size), 0.0) {}
  // This reaches a single entry, so callers that need symmetry must write (r, c) and (c, r)
  // themselves.
  double& At(int r, int c) { return a[size_t(r) * size_t(n) + size_t(c)]; }

  CompColMatrix ToCompCol() const {
    std::vector<double> vals;
    std::vector<int32_t> rows, starts;
    for (int c = 0; c < n; ++c) {
      starts.push_back(int32_t(vals.size()));
      // Reverse row order within columns: the factor must sort them.
      for (int r = n - 1; r >= 0; --r) {
        double v = a[size_t(r) * size_t(n) + size_t(c)];
        // The diagonal is kept even when it is zero, because the preconditioner refuses a column
        // that has no diagonal entry.
        if (v != 0.0 || r == c) {
          vals.push_back(v);
          rows.push_back(r);
        }
      }
    }
    // Column c spans starts[c] up to starts[c + 1], so n columns need this closing entry.
    starts.push_back(int32_t(vals.size()));
    CompColMatrix m;
    // The function returns a value, which rules out ASSERT_TRUE: its failure path is a bare
    // return.
    EXPECT_TRUE(m.Set(n, n, int32_t(vals.size()), vals.data(), rows.data(), starts.data()));
    return m;
  }

  // Gaussian elimination with partial pivoting followed by back substitution. It works on copies,
  // so the matrix can still be converted afterwards. The matrix must be nonsingular, since the
  // pivots are divided by without a check.
  std::vector<double> Solve(std::vector<double> b) const {
    std::vector<double> m = a;
    for (int k = 0; k < n; ++k) {
      int piv = k;
      for (int r = k + 1; r < n; ++r)
        if (std::fabs(m[size_t(r * n + k)]) > std::fabs(m[size_t(piv * n + k)])) piv = r;
      for (int c = 0; c < n; ++c) std::swap(m[size_t(k * n + c)], m[size_t(piv * n + c)]);
      // The right-hand side has to follow each row swap, or its entries would belong to other
      // equations.
      std::swap(b[size_t(k)], b[size_t(piv)]);
      for (int r = k + 1; r < n; ++r) {
        // The factor is read before the row changes, because the first pass of the loop below, at
        // c = k, clears the very entry it comes from.
        double f = m[size_t(r * n + k)] / m[size_t(k * n + k)];
        for (int c = k; c < n; ++c) m[size_t(r * n + c)] -= f * m[size_t(k * n + c)];
        b[size_t(r)] -= f * b[size_t(k)];
      }
    }
    std::vector<double> x(size_t(n), 0.0);
    // Runs from the last row upwards: row r needs the unknowns to its right, which are solved by
    // then.
    for (int r = n - 1; r >= 0; --r) {
      double s = b[size_t(r)];
      for (int c = r + 1; c < n; ++c) s -= m[size_t(r * n + c)] * x[size_t(c)];
      x[size_t(r)] = s / m[size_t(r * n + r)];
    }
    return x;
  }
};

// 3 by 3 blocks along a chain: each block couples to its neighbours, as the
// constraints of linked bodies do.
CDense ChainMatrix(int links, std::mt19937& rng) {
  std::uniform_real_distribution<double> u(-1.0, 1.0);
  CDense d(3 * links);
  for (int i = 0; i < links; ++i) {
    for (int r = 0; r < 3; ++r)
      for (int c = 0; c <= r; ++c) {
        // Diagonal entries are at least 7. The others in a row add up to at most 2 · 0.5 within
        // the block plus 6 · 1 from two neighbours, also 7, so the diagonal dominates and the
        // matrix is positive definite.
        double v = r == c ? 8.0 + u(rng) : 0.5 * u(rng);
        d.At(3 * i + r, 3 * i + c) = d.At(3 * i + c, 3 * i + r) = v;
      }
    if (i + 1 < links)
      for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c) {
          double v = u(rng);
          // Entry (r, c) of the block to the right is also entry (c, r) of the block below, which
          // keeps the whole matrix symmetric.
          d.At(3 * i + r, 3 * (i + 1) + c) = d.At(3 * (i + 1) + c, 3 * i + r) = v;
        }
  }
  return d;
}

CDense RandomSparseSpd(int n, std::mt19937& rng) {
  std::uniform_real_distribution<double> u(-1.0, 1.0);
  std::uniform_int_distribution<int> pick(0, n - 1);
  CDense d(n);
  for (int k = 0; k < 3 * n; ++k) {
    int r = pick(rng), c = pick(rng);
    if (r == c) continue;
    double v = u(rng);
    // The same pair can be picked more than once; the values then add up, equally on both sides of
    // the diagonal.
    d.At(r, c) += v;
    d.At(c, r) += v;
  }
  for (int r = 0; r < n; ++r) {
    double s = 0;
    for (int c = 0; c < n; ++c)
      if (c != r) s += std::fabs(d.At(r, c));
    // Must run after all the off-diagonal entries are in place. A diagonal that exceeds the sum of
    // the row's other magnitudes by 1 keeps every eigenvalue at 1 or above.
    d.At(r, r) = s + 1.0;
  }
  return d;
}

MV_Vector FromStd(const std::vector<double>& v) {
  MV_Vector out(v.size());
  for (size_t i = 0; i < v.size(); ++i) out[i] = v[i];
  return out;
}

TEST(ConjugateGradientTest, MatchesDenseSolveOnSpdMatrices) {
  std::mt19937 rng(11);
  struct Case {
    const char* name;
    CDense m;
  };
  CDense dense(6);
  for (int r = 0; r < 6; ++r)
    for (int c = 0; c < 6; ++c) dense.At(r, c) = r == c ? 10.0 : 1.0 / (1.0 + r + c);
  std::vector<Case> cases = {{"chain of 10", ChainMatrix(10, rng)},
                             {"chain of 100", ChainMatrix(100, rng)},
                             {"random sparse", RandomSparseSpd(60, rng)},
                             {"dense", dense}};
  for (Case& c : cases) {
    const int n = c.m.n;
    std::vector<double> b(static_cast<size_t>(n));
    std::uniform_real_distribution<double> u(-5.0, 5.0);
    for (double& v : b) v = u(rng);
    const std::vector<double> expect = c.m.Solve(b);
    CompColMatrix A = c.m.ToCompCol();
    ICPreconditioner M;
    ASSERT_TRUE(M.Build(A)) << c.name;
    MV_Vector x(static_cast<size_t>(n));
    MV_Vector bb = FromStd(b);
    CGWorkspace work;
    // Both iters and tol are limits on the way in and results on the way out, so they are set
    // afresh for each matrix.
    int iters = n;
    double tol = 1e-10;
    EXPECT_EQ(SolveConjugateGradient(A, x, bb, M, iters, tol, work), CGResult::Converged) << c.name;
    EXPECT_LE(tol, 1e-10) << c.name;
    for (int i = 0; i < n; ++i) EXPECT_NEAR(x[size_t(i)], expect[size_t(i)], 1e-7) << c.name << " " << i;
    // A dense pattern leaves nothing to drop: the factor is exact and one
    // iteration solves the system.
    if (std::string(c.name) == "dense") {
      EXPECT_EQ(iters, 1);
    }
  }
}

TEST(ConjugateGradientTest, DiagonalMatrixFactorsToRootsAndSolvesInOneIteration) {
  const double vals[3] = {4.0, 9.0, 16.0};
  const int32_t rows[3] = {0, 1, 2};
  const int32_t starts[4] = {0, 1, 2, 3};
  CompColMatrix A;
  ASSERT_TRUE(A.Set(3, 3, 3, vals, rows, starts));
  ICPreconditioner M;
  ASSERT_TRUE(M.Build(A));
  // For a diagonal matrix the factor is the square root of each entry: 2, 3 and 4. It reproduces A
  // exactly, so one iteration reaches x = (8/4, 9/9, 32/16) = (2, 1, 2).
  EXPECT_DOUBLE_EQ(M.factor.vValues[0], 2.0);
  EXPECT_DOUBLE_EQ(M.factor.vValues[1], 3.0);
  EXPECT_DOUBLE_EQ(M.factor.vValues[2], 4.0);
  MV_Vector x(3), b(3);
  b[0] = 8;
  b[1] = 9;
  b[2] = 32;
  CGWorkspace w;
  int iters = 3;
  double tol = 0.001;
  EXPECT_EQ(SolveConjugateGradient(A, x, b, M, iters, tol, w), CGResult::Converged);
  EXPECT_EQ(iters, 1);
  EXPECT_DOUBLE_EQ(x[0], 2.0);
  EXPECT_DOUBLE_EQ(x[2], 2.0);

  // b = 0 from x = 0: nothing to do.
  MV_Vector zero(3), x0(3);
  // The previous solve overwrote both limits, so they are set again.
  iters = 3;
  tol = 0.001;
  EXPECT_EQ(SolveConjugateGradient(A, x0, zero, M, iters, tol, w), CGResult::Converged);
  EXPECT_EQ(iters, 0);
  EXPECT_EQ(tol, 0.0);
}

TEST(ConjugateGradientTest, IterationLimitReportsNoConvergence) {
  std::mt19937 rng(3);
  CDense d = ChainMatrix(30, rng);
  CompColMatrix A = d.ToCompCol();
  // Diagonal-only preconditioner: far from exact, so two steps are not
  // enough.
  std::vector<double> dv;
  std::vector<int32_t> rows, starts;
  for (int i = 0; i < d.n; ++i) {
    starts.push_back(i);
    rows.push_back(i);
    dv.push_back(d.At(i, i));
  }
  starts.push_back(d.n);
  CompColMatrix diag;
  ASSERT_TRUE(diag.Set(d.n, d.n, d.n, dv.data(), rows.data(), starts.data()));
  ICPreconditioner M;
  // The factor is built from the diagonal matrix while the solve below uses the full one. The two
  // need the same size, not the same entries.
  ASSERT_TRUE(M.Build(diag));
  MV_Vector x(static_cast<size_t>(d.n));
  MV_Vector b(static_cast<size_t>(d.n));
  b.Fill(1.0);
  CGWorkspace w;
  int iters = 2;
  double tol = 1e-12;
  EXPECT_EQ(SolveConjugateGradient(A, x, b, M, iters, tol, w), CGResult::NotConverged);
  // On giving up, iters holds the steps taken and tol the residual reached, which is still above
  // the requested limit.
  EXPECT_EQ(iters, 2);
  EXPECT_GT(tol, 1e-12);
}

TEST(SparseErrorsTest, BadInputsAreLoggedFailuresNotExits) {
  // A column without its diagonal.
  const double vals[3] = {1.0, 2.0, 3.0};
  // Column 1 holds a single entry, in row 2. The pattern is in range, so Set accepts it, and the
  // gap is found when the factor is built.
  const int32_t rows[3] = {0, 2, 2};
  const int32_t starts[4] = {0, 1, 2, 3};
  CompColMatrix A;
  ASSERT_TRUE(A.Set(3, 3, 3, vals, rows, starts));
  ICPreconditioner M;
  testing::internal::CaptureStderr();
  EXPECT_FALSE(M.Build(A));
  EXPECT_NE(testing::internal::GetCapturedStderr().find("IC Preconditioner: diagonal not found!"), std::string::npos);
  MV_Vector x(3), y(3), b(3);
  // After a failed Build the preconditioner refuses to solve instead of using a partial factor.
  EXPECT_FALSE(M.Solve(b, x));

  // Product with mismatched sizes.
  MV_Vector small(2);
  testing::internal::CaptureStderr();
  EXPECT_FALSE(A.Multiply(small, y));
  EXPECT_NE(testing::internal::GetCapturedStderr().find("Error in CompCol Matvec -- incompatible dimensions."),
            std::string::npos);
  CGWorkspace w;
  int iters = 3;
  double tol = 0.001;
  testing::internal::CaptureStderr();
  // Unusable input gives Failed, which is distinct from NotConverged, the result of running out of
  // iterations.
  EXPECT_EQ(SolveConjugateGradient(A, small, b, M, iters, tol, w), CGResult::Failed);
  testing::internal::GetCapturedStderr();

  // Malformed patterns are refused at once.
  const int32_t badRows[3] = {0, 5, 2};
  // Row 5 does not exist in a matrix of three rows.
  EXPECT_FALSE(A.Set(3, 3, 3, vals, badRows, starts));
  // The starts fall from 2 to 1, which would give column 1 a negative length.
  const int32_t badStarts[4] = {0, 2, 1, 3};
  EXPECT_FALSE(A.Set(3, 3, 3, vals, rows, badStarts));
}

TEST(MVVectorTest, ReferencesKeepTheirSizeAndMismatchesAreRefused) {
  double store[4] = {1, 2, 3, 4};
  MV_Vector view(store, 4);
  testing::internal::CaptureStderr();
  // The view refers to store, which it cannot enlarge, so resizing is refused and the size stays
  // 4.
  EXPECT_FALSE(view.newsize(8));
  MV_Vector three(3);
  EXPECT_FALSE(view.Assign(three));
  // Starting from 7 shows that a refused dot product sets the result to zero instead of leaving
  // the old value.
  double d = 7.0;
  EXPECT_FALSE(dot(view, three, d));
  EXPECT_EQ(d, 0.0);
  EXPECT_FALSE(SubtractInPlace(view, three));
  EXPECT_FALSE(AddInPlace(view, three));
  const std::string log = testing::internal::GetCapturedStderr();
  EXPECT_NE(log.find("MV_Vector::newsize can't operator on references."), std::string::npos);
  EXPECT_NE(log.find("non-conformant assignment"), std::string::npos);
  EXPECT_NE(log.find("Incompatible dimensions in dot()."), std::string::npos);
  EXPECT_EQ(view.size(), 4u);
  EXPECT_EQ(store[0], 1.0);

  // Overlapping views copy safely.
  MV_Vector head(store, 3), tail(store + 1, 3);
  // The views share two elements, and the target starts one after the source. A plain forward copy
  // would spread the first value and leave 1, 1, 1, 1; the expected store is 1, 1, 2, 3.
  EXPECT_TRUE(tail.Assign(head));
  EXPECT_EQ(store[1], 1.0);
  EXPECT_EQ(store[2], 2.0);
  EXPECT_EQ(store[3], 3.0);
  ASSERT_TRUE(dot(head, head, d));
  EXPECT_EQ(d, 1.0 + 1.0 + 4.0);
}

}  // namespace
