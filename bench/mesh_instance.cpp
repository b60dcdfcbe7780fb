// Mesh instances: skinning 5,041 vertices with 30 bones (time per vertex,
// against a plain loop of the same matrix-vector products written here),
// the light selection with 64 lights in the manager, and the software path
// (transform, light, cull, clip) of a 20,000-face instance. Each reports its
// heap allocations once warm ("allocs" per iteration), which must be 0.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <vector>

#include "bench/support/AllocationCounter.h"
#include "scene/instance/MeshInstance.h"
#include "scene/instance/MeshInstanceHooks.h"
#include "scene/instance/SkeletonNode.h"
#include "scene/light/Light.h"
#include "scene/light/LightManager.h"
#include "scene/mesh/MeshWriter.h"
#include "scene/render/RenderManager.h"
#include "scene/mesh/MeshTestUtil.h"

namespace {

constexpr int kBones = 30;

double gClock = 0.0;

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
  void DrawTriangles(const TLVertex*, int, const uint16_t*, int triangles, CTexture*, CTexture*, float) override {
    drawn += triangles;
  }
  SurfaceDesc surface;
  long drawn = 0;
};

// A 71 × 71 grid (5,041 vertices) skinned to a chain of 30 bones, each
// vertex weighted to two neighbouring bones.
struct CSkinnedGrid {
  std::unique_ptr<ShadedMesh> mesh = std::make_unique<ShadedMesh>();
  CMeshInstance inst;
  std::vector<TVector3> out;
  CSkinnedGrid() {
    MeshDescription d = meshtest::Grid(71, 0.1f);
    for (int b = 0; b < kBones; ++b) {
      SkinBone bone;
      std::snprintf(bone.szName, sizeof bone.szName, "bone%d", b);
      bone.iParent = b - 1;
      if (b > 0) bone.bindLocal.origin.Set(0.25f, 0, 0);
      d.vBones.push_back(bone);
    }
    uint32_t n = d.GetVertexCount();
    for (uint32_t v = 0; v < n; ++v) {
      d.vWeights.push_back({v, uint16_t(v % kBones), 0.6f, {0, 0, 1}});
      d.vWeights.push_back({v, uint16_t((v + 7) % kBones), 0.4f, {0, 0, 1}});
    }
    BuildMesh(d, *mesh);
    inst.InitFromMesh(mesh.get(), false, true, false, 0, 0, nullptr, false, nullptr);
    out.resize(mesh->uVertexCount);
  }
  // A new pose, so that every bone's skin is worked out again.
  void Pose(float a) {
    TTransform t = TTransform::Identity();
    t.rot.RotateAboutZ(a);
    for (int b = 0; b < kBones; ++b) inst.GetSkeletonNodes()[b].SetAnimatedTransform(t, false);
  }
};

// The drawing's skinning: every vertex at once, after a new pose.
void BM_SkinVertices(benchmark::State& state) {
  CSkinnedGrid g;
  const uint32_t n = g.mesh->uVertexCount;
  float a = 0.0f;
  g.Pose(a);
  g.inst.SkinVertices();
  long before = gBenchAllocations;
  for (auto _ : state) {
    g.Pose(a += 0.001f);
    g.inst.SkinVertices();
    benchmark::DoNotOptimize(g.inst.vSkinnedPositions.data());
  }
  state.counters["allocs"] = double(gBenchAllocations - before) / double(state.iterations());
  state.counters["time/vertex"] =
      benchmark::Counter(double(n), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_SkinVertices);

// One vertex at a time through the instance's vertex source (what decals
// and picking use).
void BM_SkinVertexFetch(benchmark::State& state) {
  CSkinnedGrid g;
  CVertexFetchInterface* fetch = g.inst.GetVertexFetch();
  const uint32_t n = g.mesh->uVertexCount;
  float a = 0.0f;
  g.Pose(a);
  long before = gBenchAllocations;
  for (auto _ : state) {
    g.Pose(a += 0.001f);
    for (uint32_t v = 0; v < n; ++v) fetch->GetPosition(v, g.out[v]);
    benchmark::DoNotOptimize(g.out.data());
  }
  state.counters["allocs"] = double(gBenchAllocations - before) / double(state.iterations());
  state.counters["time/vertex"] =
      benchmark::Counter(double(n), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_SkinVertexFetch);

// The same products over plain arrays: the bones' skin transforms worked
// out once, the weights flattened.
void BM_SkinPlainLoop(benchmark::State& state) {
  CSkinnedGrid g;
  const SkinData& skin = *g.mesh->pSkin;
  const uint32_t n = g.mesh->uVertexCount;
  std::vector<TTransform> skins(kBones);
  float a = 0.0f;
  g.Pose(a);
  const TVector3* positions = g.mesh->GetPositions();
  for (auto _ : state) {
    g.Pose(a += 0.001f);
    for (int b = 0; b < kBones; ++b) skins[size_t(b)] = g.inst.GetSkeletonNodes()[b].GetSkin();
    for (uint32_t v = 0; v < n; ++v) {
      const TVector3 p = positions[v];
      float x = 0, y = 0, z = 0;
      for (uint32_t k = skin.vWeightStart[v]; k < skin.vWeightStart[v + 1]; ++k) {
        const SkinWeight& w = skin.vWeights[k];
        const TTransform& s = skins[w.uBone];
        x += w.fWeight * (s.origin.x + p.x * s.rot.rows[0].x + p.y * s.rot.rows[1].x + p.z * s.rot.rows[2].x);
        y += w.fWeight * (s.origin.y + p.x * s.rot.rows[0].y + p.y * s.rot.rows[1].y + p.z * s.rot.rows[2].y);
        z += w.fWeight * (s.origin.z + p.x * s.rot.rows[0].z + p.y * s.rot.rows[1].z + p.z * s.rot.rows[2].z);
      }
      g.out[v].Set(x, y, z);
    }
    benchmark::DoNotOptimize(g.out.data());
  }
  state.counters["time/vertex"] =
      benchmark::Counter(double(n), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_SkinPlainLoop);

// 64 point lights on an 8 × 8 grid; the lit point walks through them.
void BM_SelectLights(benchmark::State& state) {
  CLightManager lm(nullptr);
  std::vector<std::unique_ptr<CPointLight>> lights;
  for (int i = 0; i < 64; ++i) {
    lights.push_back(std::make_unique<CPointLight>(TVector3(1, 1, 1), TVector3(float(i % 8) * 10, float(i / 8) * 10, 0),
                                                   lightflag::kOn | lightflag::kExplicitRanges, 15.0f, 5.0f, 2));
    lm.AddLight(lights.back().get());
  }
  LightSelection rec;
  rec.fFadeRate = 2.0f;
  float t = 0.0f;
  auto step = [&] {
    t += 0.033f;
    TVector3 p(35.0f + 30.0f * std::cos(t * 0.3f), 35.0f + 30.0f * std::sin(t * 0.3f), 1.0f);
    benchmark::DoNotOptimize(lm.SelectLights(rec, p, t, 0, 1));
  };
  for (int i = 0; i < 2000; ++i) step();
  long before = gBenchAllocations;
  for (auto _ : state) step();
  state.counters["allocs"] = double(gBenchAllocations - before) / double(state.iterations());
  state.counters["lights"] = double(rec.vRecords.size());
}
BENCHMARK(BM_SelectLights);

// A 101 × 101 ground grid (20,000 faces) under a camera just above it: most
// faces in view, those at the camera's feet clipped at the near plane, every
// vertex lit each frame by an ambient and a directional light.
void BM_SoftwarePath(benchmark::State& state) {
  CNullRasterizer raster;
  CRenderManager rm;
  CameraView camera;
  camera.near = 1.0f;
  camera.far = 1000.0f;
  CLightManager lm(nullptr);
  CAmbientLight ambient(TVector3(0.2f, 0.2f, 0.2f), TAabb(TVector3(-1e4f, -1e4f, -1e4f), TVector3(1e4f, 1e4f, 1e4f)),
                        lightflag::kOn, 0.0f);
  TTransform down = TTransform::Identity();
  down.rot.Set(0, 0, -1, 0, 1, 0, 1, 0, 0);
  down.origin.Set(0, 0, 100);
  CDirectionalLight sun(TVector3(0.6f, 0.6f, 0.5f), down, lightflag::kOn, 0, 0, 0, 0);
  lm.AddLight(&ambient);
  lm.AddLight(&sun);
  rm.Attach(&raster, camera, nullptr, &lm, 0);
  auto mesh = std::make_unique<ShadedMesh>();
  BuildMesh(meshtest::Grid(101, 2.0f), *mesh);
  TMatrix4 at;
  TTransform placed = TTransform::Identity();
  placed.origin.Set(-20, -100, -5);
  placed.ToMatrix4(at);
  CMeshInstance inst;
  // Each vertex is lit once a frame: the clock moves a frame on, past the
  // relight interval.
  inst.InitFromMesh(mesh.get(), false, true, true, 0.001f, 0.001f, &at, false, nullptr);
  MeshInstanceHooks hooks;
  hooks.pfnGetGameTime = [] { return gClock; };
  SetMeshInstanceHooks(hooks);
  auto frame = [&] {
    gClock += 1.0 / 30.0;
    rm.BeginScene(nullptr, nullptr, true);
    rm.DrawMesh(&inst);
    rm.EndScene();
  };
  for (int i = 0; i < 3; ++i) frame();
  long before = gBenchAllocations;
  long drawnBefore = raster.drawn;
  for (auto _ : state) frame();
  state.counters["allocs"] = double(gBenchAllocations - before) / double(state.iterations());
  state.counters["triangles"] = double(raster.drawn - drawnBefore) / double(state.iterations());
  SetMeshInstanceHooks(MeshInstanceHooks{});
}
BENCHMARK(BM_SoftwarePath)->Unit(benchmark::kMicrosecond);

}  // namespace
