// A running particle system at full budget: 5,000 live particles through
// six modules (generator, initial velocity, gravity, position, alpha over
// life, sprites), updated and drawn into the render manager's lists every
// frame, and the same with the frame's back-to-front flush. Steady frames
// allocate nothing.
#include <benchmark/benchmark.h>

#include "support/NullSceneRasterizer.h"
#include "bench/support/AllocationCounter.h"
#include "effects/particles/ParticleManager.h"
#include "effects/particles/ParticleSystemInstance.h"
#include "scene/render/RenderManager.h"

namespace {

const char* kFountain =
    "Name = Fountain\n"
    "MaxParticlesLowDetail = 5000\nDefaultLifespan = 2\nDefaultParticleSize = 0.2\nMaxPixels = 0.5\n"
    "VolumeGenerator = { ParticlesPerSecond = 4000 EmitCount = 1 EmitDimensions = 1, 1, 1 GeometryType = BOX\n"
    "  Timing = { 1 } }\n"
    "InitialVelocity = { BoundaryOffset = -2, -2, 4 BoundaryDimensions = 4, 4, 2 GeometryType = SPHERE }\n"
    "PlanarAcceleration = { Direction = 0, 0, -9.8 TimingFunction = { 1 } }\n"
    "PositionUpdater = {}\n"
    "AlphaFunction = { function( type=SMOOTH_FALL ) * 255 }\n"
    "StandardRenderer = {}\n";

struct CBenchSystem {
  CNullSceneRasterizer raster;
  CRenderManager rm;
  const ParticleSystemDef* def;
  CParticleSystemInstance instance;
  CBenchSystem() {
    CameraView camera;
    camera.near = 1.0f;
    rm.Attach(&raster, camera, nullptr, nullptr, 0);
    GetParticleManager().SetFrameContext(&rm, &rm.GetCamera(), 0.033f);
    def = GetParticleManager().LoadPsys(kFountain);
    TTransform at;
    at.SetIdentity();
    at.origin.Set(40, 0, 0);
    instance.Build(def, nullptr, at, 1.0f);
    // Warm: the budget fills and every list reaches its usual size.
    for (int i = 0; i < 400; ++i) Frame(true);
  }
  ~CBenchSystem() {
    instance.Release();
    FreePsysDefinition(def);
    GetParticleManager().SetFrameContext(nullptr, nullptr, 0.0f);
  }
  void Frame(bool flush) {
    rm.BeginScene(nullptr, nullptr, true);
    instance.Update(0.033f);
    instance.Draw(&rm);
    if (flush) rm.FlushSortedPrimitives();
    rm.EndScene();
  }
};

void Run(benchmark::State& state, bool flush) {
  CBenchSystem system;
  long allocations = gBenchAllocations.load();
  for (auto _ : state) system.Frame(flush);
  long made = gBenchAllocations.load() - allocations;
  state.counters["live"] = static_cast<double>(system.instance.uLiveCount);
  state.counters["allocs_per_frame"] = static_cast<double>(made) / static_cast<double>(state.iterations());
}
}  // namespace

static void BM_ParticlesUpdateAndDraw(benchmark::State& state) { Run(state, false); }
BENCHMARK(BM_ParticlesUpdateAndDraw)->Unit(benchmark::kMicrosecond);

static void BM_ParticlesUpdateDrawAndFlush(benchmark::State& state) { Run(state, true); }
BENCHMARK(BM_ParticlesUpdateDrawAndFlush)->Unit(benchmark::kMicrosecond);
