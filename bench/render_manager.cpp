// The render manager's immediate path (transform, near clip, project) and
// the back-to-front flush of its deferred list against std::sort on the
// same keys.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <random>
#include <vector>

#include "scene/render/RenderManager.h"
#include "support/RenderManagerAccess.h"

namespace {
// Takes the draw calls and draws nothing, so the timings hold the manager's own work. The lock
// calls return null, and the constructor fills in just the 640 by 480 surface size.
class CNullRasterizer : public CRasterizerInterface {
public:
  CNullRasterizer() {
    surface.uWidth = 640;
    surface.uHeight = 480;
  }
  SurfaceDesc* GetSurfaceDesc() override { return &surface; }
  SurfaceDesc* LockBackBuffer() override { return nullptr; }
  SurfaceDesc* LockPrimarySurface() override { return nullptr; }
  void SetCamera(CameraView&, const float*) override {}
  void DrawTriangles(const TLVertex*, int, const uint16_t*, int, CTexture*, CTexture*, float) override {}
  SurfaceDesc surface;
};

// rm is attached to the address of raster, so raster has to stay declared first: members are
// destroyed in reverse order, and the rasterizer then outlives the manager.
struct CBenchScene {
  CNullRasterizer raster;
  CRenderManager rm;
  std::vector<TVector3> points;
  CBenchScene() {
    CameraView cam;
    cam.near = 1.0f;
    rm.Attach(&raster, cam, nullptr, nullptr, 0);
    rm.BeginScene(nullptr, nullptr, true);
    std::mt19937 rng(3);
    std::uniform_real_distribution<float> d(-50.0f, 200.0f), s(-100.0f, 100.0f);
    for (int i = 0; i < 150000; ++i) points.emplace_back(d(rng), s(rng), s(rng));
  }
};
}  // namespace

static void BM_ImmediateTriangles(benchmark::State& state) {
  CBenchScene scene;
  CRenderManager& rm = scene.rm;
  for (auto _ : state) {
    // Without this reset the view vertices of each iteration, three for each of 50,000 triangles,
    // would pile up on those of the last.
    RM::ViewVertexCount(rm) = 0;
    for (int t = 0; t < 50000; ++t) {
      int vi[3];
      int behind = 0;
      for (int k = 0; k < 3; ++k) {
        vi[k] = rm.AllocViewVertex();
        rm.SetViewVertex(vi[k], rm.WorldToView(scene.points[static_cast<size_t>(3 * t + k)]), 0xFF000000u);
        rm.EmitTLVertex(rm.AllocTLVertex(), vi[k]);
        behind += IsBehind(RM::ViewVertices(rm)[static_cast<size_t>(vi[k])]);
      }
      // A triangle with all three corners behind is dropped here; with 0, 1 or 2 behind it goes on
      // to be clipped, and the count goes with it.
      if (behind < 3) rm.EmitNearClippedTriangle(vi[0], vi[1], vi[2], behind);
      // DrawTriangles takes 16-bit indices, which end at 65,535. Testing after each triangle
      // against 60,000 flushes the batch before it gets there.
      if (RM::ImmediateVertexCount(rm) > 60000) rm.FlushImmediate(nullptr, nullptr);
    }
    rm.FlushImmediate(nullptr, nullptr);
  }
  state.counters["triangles/s"] = benchmark::Counter(50000.0 * double(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_ImmediateTriangles)->Unit(benchmark::kMillisecond);

static void BM_DeferredFlush(benchmark::State& state) {
  CBenchScene scene;
  CRenderManager& rm = scene.rm;
  std::mt19937 rng(9);
  std::uniform_real_distribution<float> depth(1.0f, 1000.0f);
  std::vector<float> depths(10000);
  for (float& d : depths) d = depth(rng);
  for (auto _ : state) {
    state.PauseTiming();
    for (float d : depths) {
      // A quad takes four vertices, and its entry keeps the index of the first in iB.
      int first = rm.AddDeferredVertex();
      for (int k = 0; k < 3; ++k) rm.AddDeferredVertex();
      int e = rm.BeginDeferredEntry();
      RM::Deferred(rm)[static_cast<size_t>(e)].uKind = DeferredKind::Quad;
      RM::Deferred(rm)[static_cast<size_t>(e)].fSortDepth = d;
      RM::Deferred(rm)[static_cast<size_t>(e)].iB = first;
    }
    state.ResumeTiming();
    rm.FlushSortedPrimitives();
  }
}
BENCHMARK(BM_DeferredFlush)->Unit(benchmark::kMicrosecond);

static void BM_StdSortSameKeys(benchmark::State& state) {
  // The same seed and range as in BM_DeferredFlush, so the sort gets the same 10,000 depths.
  std::mt19937 rng(9);
  std::uniform_real_distribution<float> depth(1.0f, 1000.0f);
  std::vector<float> depths(10000);
  for (float& d : depths) d = depth(rng);
  std::vector<std::pair<float, int>> keys;
  for (auto _ : state) {
    // The last sort left the keys in order, so they are rebuilt each time; clear keeps the
    // capacity for reuse.
    keys.clear();
    for (int i = 0; i < 10000; ++i) keys.emplace_back(depths[static_cast<size_t>(i)], i);
    // Greater depth first, so 900 comes before 10. Equal depths may come out in either order, as
    // std::sort is not stable.
    std::sort(keys.begin(), keys.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
    benchmark::DoNotOptimize(keys.data());
  }
}
BENCHMARK(BM_StdSortSameKeys)->Unit(benchmark::kMicrosecond);
