// Frustum box tests and the incremental hull, the latter side by side with
// qhull on the same points.
#include <benchmark/benchmark.h>

#include <libqhull_r/qhull_ra.h>

#include <algorithm>
#include <vector>

#include "spatial/convex/CameraFrustum.h"
#include "platform/PlatformRandom.h"
#include "spatial/convex/ConvexVolume.h"

namespace {

// The machine is shared: the fastest repetition is the one least disturbed.
double MinOf(const std::vector<double>& v) { return *std::min_element(v.begin(), v.end()); }

float Frac() { return float(plat::Rand()) / float(plat::RandMax); }

std::vector<TVector3> RandomPoints(int n) {
  plat::SRand(1234);
  std::vector<TVector3> p(static_cast<size_t>(n));
  for (auto& v : p) v.Set(Frac() * 2 - 1, Frac() * 2 - 1, Frac() * 2 - 1);
  return p;
}

// Octree-like boxes spread over and around a far, turned frustum: a mix of
// inside, outside and straddling. wide = false keeps the test to the
// four-lane form that processors without 256-bit vectors run.
void ClassifyBoxFrustum(benchmark::State& state, bool wide) {
  CameraView cam;
  cam.far = 200;
  cam.view.origin.Set(0, 0, 5);
  cam.view.LookAt({40, 25, 0}, true);
  BuildFrustum(cam, true);
  CConvexVolume v = *cam.GetFrustum();
  v.UseWideLanes(wide);
  plat::SRand(99);
  std::vector<TAabb> boxes(4096);
  for (auto& b : boxes) {
    TVector3 c(Frac() * 300 - 50, Frac() * 300 - 150, Frac() * 100 - 50);
    b.SetAroundPoint(c, 1 + Frac() * 20);
  }
  int counts[3] = {};
  for (const auto& b : boxes) ++counts[v.ClassifyBox(b) + 1];
  // A whole batch per iteration: throughput, as an octree walk sees it.
  for (auto _ : state) {
    int sum = 0;
    for (const TAabb& b : boxes) sum += v.ClassifyBox(b);
    benchmark::DoNotOptimize(sum);
  }
  const double tested = double(state.iterations()) * double(boxes.size());
  state.SetItemsProcessed(int64_t(tested));
  // The min statistic takes the minimum of every figure, which for a rate
  // is the slowest repetition; the time per box is the one to read there.
  state.counters["per_box"] = benchmark::Counter(tested, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
  state.counters["outside"] = counts[0];
  state.counters["straddle"] = counts[1];
  state.counters["inside"] = counts[2];
  state.counters["wide"] = wide && HasWideVolumeLanes();
}

void BM_ClassifyBoxFrustum(benchmark::State& state) { ClassifyBoxFrustum(state, true); }
BENCHMARK(BM_ClassifyBoxFrustum)->Repetitions(5)->ComputeStatistics("min", MinOf);

void BM_ClassifyBoxFrustumFourLanes(benchmark::State& state) { ClassifyBoxFrustum(state, false); }
BENCHMARK(BM_ClassifyBoxFrustumFourLanes)->Repetitions(5)->ComputeStatistics("min", MinOf);

void BM_ConvexHull3D(benchmark::State& state) {
  std::vector<TVector3> pts = RandomPoints(int(state.range(0)));
  std::vector<HullTriangle> tris;
  for (auto _ : state) {
    tris.clear();
    benchmark::DoNotOptimize(ConvexHull3D(pts.data(), int(pts.size()), tris));
  }
  state.counters["triangles"] = double(tris.size());
}
BENCHMARK(BM_ConvexHull3D)->Arg(100)->Arg(1000)->Repetitions(5)->ComputeStatistics("min", MinOf);

void BM_QhullReference(benchmark::State& state) {
  std::vector<TVector3> pts = RandomPoints(int(state.range(0)));
  std::vector<coordT> coords;
  for (const auto& p : pts) coords.insert(coords.end(), {coordT(p.x), coordT(p.y), coordT(p.z)});
  char flags[] = "qhull Qt";
  int facets = 0;
  for (auto _ : state) {
    qhT qhStorage;
    qhT* qh = &qhStorage;
    qh_zero(qh, stderr);
    int rc = qh_new_qhull(qh, 3, int(pts.size()), coords.data(), False, flags, nullptr, stderr);
    if (rc == 0) facets = qh->num_facets;
    benchmark::DoNotOptimize(rc);
    qh_freeqhull(qh, !qh_ALL);
    int curlong, totlong;
    qh_memfreeshort(qh, &curlong, &totlong);
  }
  state.counters["triangles"] = facets;
}
BENCHMARK(BM_QhullReference)->Arg(100)->Arg(1000)->Repetitions(5)->ComputeStatistics("min", MinOf);

}  // namespace
