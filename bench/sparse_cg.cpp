// The constraint solve's preconditioned conjugate gradient (set-up of the
// incomplete Cholesky factor plus the iteration, to a relative residual of
// 0.001 from a zero start) on chain-structured SPD systems of 300 and 3,000
// unknowns, side by side with an independent library's solver of the same
// kind on the same systems.
#include <benchmark/benchmark.h>

#include <cmath>
#include <random>
#include <vector>

#include "spatial/sparse/CompColMatrix.h"
#include "spatial/sparse/ConjugateGradient.h"

#if __has_include(<Eigen/Sparse>)
#include <Eigen/IterativeLinearSolvers>
#include <Eigen/Sparse>
#define SARVOK_HAVE_EIGEN 1
#elif __has_include(<eigen3/Eigen/Sparse>)
#include <eigen3/Eigen/IterativeLinearSolvers>
#include <eigen3/Eigen/Sparse>
#define SARVOK_HAVE_EIGEN 1
#endif

namespace {

struct CEntry {
  int r, c;
  double v;
};

// 3 by 3 blocks along a chain of links, each coupled to its neighbours, the
// pattern of ball joints between linked bodies. Diagonally dominant, so SPD.
struct CChainSystem {
  int n = 0;
  std::vector<CEntry> entries;  // full symmetric pattern, column-major order
  CompColMatrix A;
  MV_Vector b;

  // Seeded by the number of links, so a given size yields the same system on every run. 100 links
  // give n = 300.
  explicit CChainSystem(int links) {
    n = 3 * links;
    std::mt19937 rng(static_cast<unsigned>(links));
    std::uniform_real_distribution<double> u(-1.0, 1.0);
    std::vector<std::vector<std::pair<int, double>>> cols(static_cast<size_t>(n));
    for (int i = 0; i < links; ++i) {
      // Each value below the diagonal is written together with its mirror, which keeps the matrix
      // symmetric. The diagonal gets 0 for now, to hold its place in the column.
      for (int r = 0; r < 3; ++r)
        for (int c = 0; c <= r; ++c) {
          double v = r == c ? 0.0 : 0.5 * u(rng);
          cols[size_t(3 * i + c)].push_back({3 * i + r, v});
          if (r != c) cols[size_t(3 * i + r)].push_back({3 * i + c, v});
        }
      // Couples link i to the next one, again with mirrored entries. As the links are walked in
      // order, a column receives the rows of the previous link, then its own, then the next
      // link's, so its rows ascend without a sort.
      if (i + 1 < links)
        for (int r = 0; r < 3; ++r)
          for (int c = 0; c < 3; ++c) {
            double v = u(rng);
            cols[size_t(3 * (i + 1) + c)].push_back({3 * i + r, v});
            cols[size_t(3 * i + r)].push_back({3 * (i + 1) + c, v});
          }
    }
    // Sets each diagonal to the sum of the other magnitudes in its column plus 1: off-diagonals of
    // 0.5 and -0.25 give 1.75. This has to wait until all the couplings are in.
    for (int c = 0; c < n; ++c) {
      double sum = 0.0;
      for (auto& e : cols[size_t(c)])
        if (e.first != c) sum += std::fabs(e.second);
      for (auto& e : cols[size_t(c)])
        if (e.first == c) e.second = sum + 1.0;
    }
    std::vector<double> vals;
    std::vector<int32_t> rows, starts;
    // starts[c] is where column c begins in vals and rows. The first link's columns hold 6 entries
    // each and the second's 9, so for 100 links the list begins 0, 6, 12, 18, 27.
    for (int c = 0; c < n; ++c) {
      starts.push_back(int32_t(vals.size()));
      for (auto& e : cols[size_t(c)]) {
        vals.push_back(e.second);
        rows.push_back(e.first);
        entries.push_back({e.first, c, e.second});
      }
    }
    starts.push_back(int32_t(vals.size()));
    A.Set(n, n, int32_t(vals.size()), vals.data(), rows.data(), starts.data());
    b.newsize(size_t(n));
    for (int i = 0; i < n; ++i) b[size_t(i)] = u(rng);
  }
};

// Both systems are built on the first call and then shared, so a benchmark must leave them
// unchanged. Any argument but 100 gets the large one.
CChainSystem& System(int links) {
  static CChainSystem small(100), large(1000);
  return links == 100 ? small : large;
}

void BM_ConstraintSolve(benchmark::State& state) {
  CChainSystem& s = System(static_cast<int>(state.range(0)));
  ICPreconditioner M;
  CGWorkspace work;
  MV_Vector x(size_t(s.n));
  int iterations = 0;
  for (auto _ : state) {
    // The solve leaves its answer in x, so x is cleared to start each pass from zero.
    x.Fill(0.0);
    M.Build(s.A);
    iterations = s.n;
    double tol = 0.001;
    benchmark::DoNotOptimize(SolveConjugateGradient(s.A, x, s.b, M, iterations, tol, work));
  }
  state.counters["unknowns"] = s.n;
  state.counters["iterations"] = iterations;
}
BENCHMARK(BM_ConstraintSolve)->Arg(100)->Arg(1000)->Unit(benchmark::kMicrosecond);

#ifdef SARVOK_HAVE_EIGEN
void BM_Reference_ConstraintSolve(benchmark::State& state) {
  CChainSystem& s = System(static_cast<int>(state.range(0)));
  std::vector<Eigen::Triplet<double>> trip;
  // The entries hold both triangles of the matrix, which the Lower | Upper option of the solver
  // below relies on.
  for (const CEntry& e : s.entries) trip.emplace_back(e.r, e.c, e.v);
  Eigen::SparseMatrix<double> A(s.n, s.n);
  A.setFromTriplets(trip.begin(), trip.end());
  Eigen::VectorXd b(s.n);
  for (int i = 0; i < s.n; ++i) b[i] = s.b[size_t(i)];
  Eigen::ConjugateGradient<Eigen::SparseMatrix<double>, Eigen::Lower | Eigen::Upper,
                           Eigen::IncompleteCholesky<double>>
      cg;
  cg.setTolerance(0.001);
  cg.setMaxIterations(s.n);
  Eigen::VectorXd x(s.n);
  long iterations = 0;
  for (auto _ : state) {
    // compute builds the factor inside the timed loop, as M.Build does in the other benchmark, and
    // solve starts from a zero guess.
    cg.compute(A);
    x = cg.solve(b);
    benchmark::DoNotOptimize(x.data());
    iterations = cg.iterations();
  }
  state.counters["unknowns"] = s.n;
  state.counters["iterations"] = double(iterations);
}
BENCHMARK(BM_Reference_ConstraintSolve)->Arg(100)->Arg(1000)->Unit(benchmark::kMicrosecond);
#endif

}  // namespace
