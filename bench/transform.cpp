// TTransform composition and point transforms against a hand-written
// 3 by 3 plus origin loop over plain floats: the multiply-adds are the floor.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <vector>

#include "core/math/Matrix.h"
#include "platform/PlatformRandom.h"

namespace {

// The machine is shared: the fastest repetition is the one least disturbed.
double MinOf(const std::vector<double>& v) { return *std::min_element(v.begin(), v.end()); }

constexpr int kCount = 1024;

// Gives a value from 0 to 1, both ends possible. It draws from the shared platform generator, so
// the result depends on the last SRand and on the number of draws since.
float Frac() { return float(plat::Rand()) / float(plat::RandMax); }

// Reseeds on each call, so every caller gets the same 1,024 transforms and the library and
// reference loops work on equal data. It also leaves the generator at a fixed point, from which
// callers draw their test points.
std::vector<TTransform> RandomTransforms() {
  plat::SRand(5);
  std::vector<TTransform> t(kCount);
  for (auto& x : t) {
    x.SetIdentity();
    x.rot.RotateAboutZ(Frac() * 6);
    x.rot.RotateAboutX(Frac() * 6);
    x.origin.Set(Frac(), Frac(), Frac());
  }
  return t;
}

struct Plain {
  // Element r * 3 + c is column c of row r, so m[5] is the z of row 1; elements 9 to 11 are the
  // origin's x, y and z.
  float m[12];  // three rows, then the origin
};

void BM_TransformPoint(benchmark::State& state) {
  std::vector<TTransform> t = RandomTransforms();
  std::vector<TVector3> p(kCount), out(kCount);
  for (auto& v : p) v.Set(Frac(), Frac(), Frac());
  for (auto _ : state) {
    for (int i = 0; i < kCount; ++i) t[size_t(i)].TransformPoint(out[size_t(i)], p[size_t(i)]);
    // Lets the buffer's address escape, and ClobberMemory then makes the compiler treat its
    // contents as read. Without the pair the stores could be dropped as unused.
    benchmark::DoNotOptimize(out.data());
    benchmark::ClobberMemory();
  }
  // Counts points instead of passes: one pass over the array adds 1,024.
  state.SetItemsProcessed(int64_t(state.iterations()) * kCount);
}
BENCHMARK(BM_TransformPoint)->Repetitions(5)->ComputeStatistics("min", MinOf);

// Unpacks the transforms into Plain before the timed loop, so the copying is not part of the
// measured arithmetic.
void BM_TransformPointReference(benchmark::State& state) {
  std::vector<TTransform> src = RandomTransforms();
  std::vector<Plain> t(kCount);
  for (int i = 0; i < kCount; ++i) {
    const TTransform& s = src[size_t(i)];
    for (int r = 0; r < 3; ++r) {
      t[size_t(i)].m[r * 3] = s.rot.rows[r].x;
      t[size_t(i)].m[r * 3 + 1] = s.rot.rows[r].y;
      t[size_t(i)].m[r * 3 + 2] = s.rot.rows[r].z;
    }
    t[size_t(i)].m[9] = s.origin.x;
    t[size_t(i)].m[10] = s.origin.y;
    t[size_t(i)].m[11] = s.origin.z;
  }
  // Packed triples: point i occupies elements 3i to 3i + 2.
  std::vector<float> p(kCount * 3), out(kCount * 3);
  for (auto& v : p) v = Frac();
  for (auto _ : state) {
    for (int i = 0; i < kCount; ++i) {
      const float* m = t[size_t(i)].m;
      const float* q = &p[size_t(i) * 3];
      float* o = &out[size_t(i) * 3];
      // The point is a row vector, so each output takes a matrix column and the indices step by 3.
      // With an identity matrix, origin (5, 0, 0) and q = (1, 2, 3) the result is (6, 2, 3).
      o[0] = m[9] + q[0] * m[0] + q[1] * m[3] + q[2] * m[6];
      o[1] = m[10] + q[0] * m[1] + q[1] * m[4] + q[2] * m[7];
      o[2] = m[11] + q[0] * m[2] + q[1] * m[5] + q[2] * m[8];
    }
    benchmark::DoNotOptimize(out.data());
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(int64_t(state.iterations()) * kCount);
}
BENCHMARK(BM_TransformPointReference)->Repetitions(5)->ComputeStatistics("min", MinOf);

void BM_Compose(benchmark::State& state) {
  std::vector<TTransform> a = RandomTransforms(), b = RandomTransforms(), out(kCount);
  for (auto _ : state) {
    // Since a and b hold equal transforms, b is walked backwards to avoid composing each with
    // itself. kCount is even, so i and 1023 - i never coincide.
    for (int i = 0; i < kCount; ++i) a[size_t(i)].Compose(out[size_t(i)], b[size_t(kCount - 1 - i)]);
    benchmark::DoNotOptimize(out.data());
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(int64_t(state.iterations()) * kCount);
}
BENCHMARK(BM_Compose)->Repetitions(5)->ComputeStatistics("min", MinOf);

void BM_ComposeReference(benchmark::State& state) {
  // Must keep the element order the loop below expects: rows first, then the origin at 9 to 11.
  auto toPlain = [](const std::vector<TTransform>& src) {
    std::vector<Plain> t(kCount);
    for (int i = 0; i < kCount; ++i) {
      for (int r = 0; r < 3; ++r) {
        t[size_t(i)].m[r * 3] = src[size_t(i)].rot.rows[r].x;
        t[size_t(i)].m[r * 3 + 1] = src[size_t(i)].rot.rows[r].y;
        t[size_t(i)].m[r * 3 + 2] = src[size_t(i)].rot.rows[r].z;
      }
      t[size_t(i)].m[9] = src[size_t(i)].origin.x;
      t[size_t(i)].m[10] = src[size_t(i)].origin.y;
      t[size_t(i)].m[11] = src[size_t(i)].origin.z;
    }
    return t;
  };
  std::vector<Plain> a = toPlain(RandomTransforms()), b = toPlain(RandomTransforms()), out(kCount);
  for (auto _ : state) {
    for (int i = 0; i < kCount; ++i) {
      const float* x = a[size_t(i)].m;
      // Same reversed pairing as in BM_Compose, so both time the same products.
      const float* y = b[size_t(kCount - 1 - i)].m;
      float* o = out[size_t(i)].m;
      // rows(y) × rot(x), then x applied to y's origin
      for (int r = 0; r < 3; ++r) {
        // The result means y first, then x: for a row vector p, (p * Y + yo) * X + xo equals p *
        // (Y * X) + (yo * X + xo). The output lies in a third array, so no input is overwritten
        // while still needed.
        o[r * 3] = y[r * 3] * x[0] + y[r * 3 + 1] * x[3] + y[r * 3 + 2] * x[6];
        o[r * 3 + 1] = y[r * 3] * x[1] + y[r * 3 + 1] * x[4] + y[r * 3 + 2] * x[7];
        o[r * 3 + 2] = y[r * 3] * x[2] + y[r * 3 + 1] * x[5] + y[r * 3 + 2] * x[8];
      }
      o[9] = x[9] + y[9] * x[0] + y[10] * x[3] + y[11] * x[6];
      o[10] = x[10] + y[9] * x[1] + y[10] * x[4] + y[11] * x[7];
      o[11] = x[11] + y[9] * x[2] + y[10] * x[5] + y[11] * x[8];
    }
    benchmark::DoNotOptimize(out.data());
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(int64_t(state.iterations()) * kCount);
}
BENCHMARK(BM_ComposeReference)->Repetitions(5)->ComputeStatistics("min", MinOf);

}  // namespace
