// Rain over a whole arena with its cloud layers: a region the size of the
// arena with the camera inside asks for its full cube of streaks (about
// 2,000 at full detail), and two cloud layers of the finest grid scroll
// above it. Each frame steps the region and the layers and draws them all.
#include <benchmark/benchmark.h>

#include "support/NullSceneRasterizer.h"
#include "bench/support/AllocationCounter.h"
#include "effects/particles/ParticleRandom.h"
#include "effects/world/weather/CloudLayer.h"
#include "effects/world/weather/CloudRegion.h"
#include "scene/render/RenderManager.h"
#include "world/GameWorld.h"
#include "world/camera/GenericCam.h"

namespace {

struct CArenaWeather {
  CNullSceneRasterizer raster;
  CRenderManager rm;
  CGameWorld world{nullptr, nullptr};
  CGenericCam* camera = new CGenericCam;
  CCloudRegion region;
  CCloudLayerList layers;

  CArenaWeather() {
    SeedParticleRandom(1);
    CGameWorld::SetCurrentWorld(&world);
    world.AddCamera(camera);
    world.SelectCameraIndex(0);
    // An arena's level coordinates start at (1000, 1000, 1000).
    camera->view.view.SetIdentity();
    camera->view.view.origin.Set(1200, 1200, 1010);
    camera->view.near = 1.0f;
    camera->view.far = 5000.0f;
    rm.Attach(&raster, camera->view, nullptr, nullptr, 0);
    CloudRegionRecord r;
    r.box = TAabb{{1000, 1000, 1000}, {1400, 1400, 1200}};
    r.iType = 1;
    r.fCentreDensity = 0.002f;
    r.fRimDensity = 0.002f;
    region.Init(r);
    for (int i = 0; i < 2; ++i) {
      CloudLayerRecord l;
      l.box = TAabb{{600, 600, 1150.0f + 50.0f * i}, {1800, 1800, 1200.0f + 50.0f * i}};
      l.fThickness = 30.0f;
      l.iDepth = kMaxCloudDepth;
      l.fRoughness = 1.0f;
      l.bDome = 1;
      l.fBottomShading = 0.5f;
      l.fTopFade = 1.0f;
      l.fScrollSpeed1 = 0.01f;
      auto* layer = new CCloudLayer;
      layer->BuildWithTexture(l, nullptr);
      layers.Insert(layer);
    }
    layers.AddPrecipitation(region.pPrecip);
    for (int i = 0; i < 50; ++i) Frame();
  }
  ~CArenaWeather() { layers.RemovePrecipitation(region.pPrecip); }

  void Frame() {
    world.dGameTime += 0.033;
    region.Update(0.033f);
    layers.Update(0.033f);
    rm.BeginScene(nullptr, nullptr, true);
    layers.Draw(&rm);
    rm.FlushSortedPrimitives();
    rm.EndScene();
  }
};

void BM_RainOverArena(benchmark::State& state) {
  CArenaWeather weather;
  long allocations = gBenchAllocations.load();
  for (auto _ : state) weather.Frame();
  long made = gBenchAllocations.load() - allocations;
  state.counters["streaks"] = static_cast<double>(weather.region.pPrecip->vPositions.size());
  state.counters["allocs_per_frame"] = static_cast<double>(made) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_RainOverArena)->Unit(benchmark::kMillisecond);
}  // namespace
