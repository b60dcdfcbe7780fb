// Device meshes: ten instances of a 10,000-triangle skinned mesh (24 bones,
// two sections), 100,000 triangles drawn through the linked vertex program
// each frame on OpenGL (llvmpipe
// where there is no GPU), and the same frame on the null device, which is
// our code alone; the difference is the driver's share. And the fragment
// linker's program cache: asking again for a linked key is a lookup.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdlib>
#include <memory>
#include <vector>

#include "core/math/CameraView.h"
#include "device/d3d/D3DRasterizer.h"
#include "device/gl/GlDisplay.h"
#include "device/shaders/DynamicShader.h"
#include "support/DeviceMeshFixture.h"

using namespace gfx;

namespace {
// Falls back to the null device when OpenGL is not wanted or its display will not open, so a
// caller that needs OpenGL must check gl as well as the pointer. Returns null when Init fails.
std::unique_ptr<CD3DRasterizer> MakeRasterizer(bool wantGl, bool& gl) {
  SetD3DSystem(nullptr);
  gl = wantGl && CGlDisplay::Get().Open(640, 480);
  if (!gl) {
    CNullScript script;
    // The one scripted mode has the same 640x480 size that the settings below ask for in full
    // screen.
    script.modes.push_back({640, 480, 60, FMT_X8R8G8B8});
    SetD3DSystem(new CGfxSystem(script));
  }
  auto r = std::make_unique<CD3DRasterizer>();
  DisplaySettings d;
  d.uWidth = 640, d.uHeight = 480, d.uBitsPerPixel = 32, d.uFullScreen = gl ? 0 : 1;
  // The null device has no window, so the address of d stands in for the handle.
  if (!r->Init(gl ? GetMainWindowHandle() : &d, d, false, false)) return nullptr;
  return r;
}

void SkinnedFrames(benchmark::State& state, bool wantGl) {
  bool gl = false;
  auto r = MakeRasterizer(wantGl, gl);
  // A fallback to the null device is refused here, or its time would be reported under the OpenGL
  // benchmark's name.
  if (!r || (wantGl && !gl)) {
    state.SkipWithError(wantGl ? "no OpenGL display" : "no device");
    return;
  }
  auto mesh = MakeStripMesh({2, 2500, 1, 0.004f, 1.5f, 24});
  // All ten draws point at this one array and at the one light, so both must outlive the loop and
  // the vector must not be resized. Its 24 entries match the mesh's bones and uSkinMatrixCount.
  std::vector<TTransform> bones(24, TTransform::Identity());
  DeviceLightSource light;
  light.iType = 2, light.vDirection = TVector3(0.3f, 1.0f, -0.4f);
  // Serves only to give each draw a distinct instance address. No CMeshInstance stands behind
  // these pointers, so nothing on the draw path may read through them.
  int tokens[10] = {};
  DeviceMeshDraw draws[10];
  for (int i = 0; i < 10; ++i) {
    DeviceMeshDraw& d = draws[i];
    d.pInstance = reinterpret_cast<CMeshInstance*>(&tokens[i]);
    d.pMesh = mesh.get();
    // Spaces the instances one unit apart and centred on zero: i = 0 gives z = -4.5 and i = 9
    // gives z = 4.5.
    d.world.origin = TVector3(-10, 0, -4.5f + float(i));
    d.facts.bSkinned = true;
    d.pSkinMatrices = bones.data();
    d.uSkinMatrixCount = 24;
    d.bOwnLights = true, d.pLights = &light, d.iLightCount = 1;
  }
  CameraView camera;
  // Row 0 points along +y, from the camera at y = -12 towards the meshes at y = 0. The rows must
  // stay perpendicular and of unit length to form a rotation.
  camera.view.rot.rows[0] = TVector3(0, 1, 0);
  camera.view.rot.rows[1] = TVector3(-1, 0, 0);
  camera.view.rot.rows[2] = TVector3(0, 0, 1);
  camera.view.origin = TVector3(0, -12, 0.5f);
  float t = 0.0f;
  for (auto _ : state) {
    // Every bone moves each frame, so no frame can reuse the last one's matrices. Neighbouring
    // bones are 0.3 radians apart, which puts a little over one full wave across the 24, and each
    // offset stays within -1 to 1.
    for (uint32_t k = 0; k < 24; ++k) bones[k].origin = TVector3(0, 0, std::sin(t + 0.3f * float(k)));
    t += 0.05f;
    r->BeginFrame();
    r->Clear(true, true, 0xFF102030u);
    r->SetCamera(camera, nullptr);
    for (const DeviceMeshDraw& d : draws) r->DrawMesh(d, 3);
    r->EndScene();
    // Reading one pixel back waits for the driver to finish the frame.
    if (SurfaceDesc* s = r->LockBackBuffer()) benchmark::DoNotOptimize(s->pPixels[0]);
    r->UnlockBackBuffer();
    r->EndFrame();
  }
  state.counters["fps"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
  state.counters["triangles"] = double(r->uTrianglesDrawn);
  state.SetLabel(gl ? "OpenGL" : "null device");
}

void BM_SkinnedMeshFrameGl(benchmark::State& state) { SkinnedFrames(state, true); }
void BM_SkinnedMeshFrameNull(benchmark::State& state) { SkinnedFrames(state, false); }

// Links and deletes the same key over and over on the null device, so no driver time enters the
// figure.
void BM_LinkerCachedLookup(benchmark::State& state) {
  bool gl = false;
  auto r = MakeRasterizer(false, gl);
  CDynamicShader* s = FindOrCreateDynamicShader(r.get(), DynamicShaderKey{4, 2, 2, 1, 0, 1, 1});
  CFragmentLinker* linker = CDynamicShader::GetLinker();
  std::vector<int> fragments;
  s->BuildFragmentList(fragments);
  const uint32_t decl[] = {0, DeclElement(0, DECL_FLOAT3), DeclElement(1, DECL_FLOAT3), DeclElement(6, DECL_FLOAT2),
                           DeclElement(11, DECL_COLOR), DeclElement(12, DECL_COLOR), kDeclEnd};
  linker->ReserveConstants(0, 72);
  // Taken after the shader was found or created, so builds made up to here do not count. From here
  // on even the first Link must hit the cache.
  uint32_t builds = r->Device()->uProgramBuilds;
  for (auto _ : state) {
    uint32_t handle = 0;
    linker->Link(r->Device(), decl, fragments.data(), &handle, 0);
    // Each Link is paired with a delete so that handles do not pile up; the cached program has to
    // survive it, or the next pass would build again and fail the check below.
    linker->DeleteShader(r->Device(), handle);
    benchmark::DoNotOptimize(handle);
  }
  if (r->Device()->uProgramBuilds != builds) state.SkipWithError("a cached key was built again");
  state.counters["compiles"] = double(r->Device()->uProgramBuilds - builds);
}

// Goes round the linker's cache by calling Assemble and CreateVertexShader directly, so every pass
// pays for the text and the build. Without OpenGL there is no driver compile to time, hence the
// skip.
void BM_LinkerCompileOnGl(benchmark::State& state) {
  bool gl = false;
  auto r = MakeRasterizer(true, gl);
  if (!r || !gl) {
    state.SkipWithError("no OpenGL display");
    return;
  }
  CDynamicShader* s = FindOrCreateDynamicShader(r.get(), DynamicShaderKey{4, 2, 2, 1, 0, 1, 1});
  CFragmentLinker* linker = CDynamicShader::GetLinker();
  std::vector<int> fragments;
  s->BuildFragmentList(fragments);
  std::string source;
  std::map<std::pair<int, int>, int> layout;
  const uint32_t decl[] = {0, DeclElement(0, DECL_FLOAT3), DeclElement(1, DECL_FLOAT3), DeclElement(6, DECL_FLOAT2),
                           DeclElement(11, DECL_COLOR), DeclElement(12, DECL_COLOR), kDeclEnd};
  linker->ReserveConstants(0, 72);
  for (auto _ : state) {
    // What a cache miss costs: assembling the text and building it.
    linker->Assemble(decl, fragments.data(), source, layout);
    uint32_t handle = 0;
    r->Device()->CreateVertexShader(decl, source.c_str(), &handle, 0);
    r->Device()->DeleteVertexShader(handle);
  }
}
}  // namespace

// Real time is used because the driver may work on other threads or on the GPU, which this
// thread's CPU time would miss.
BENCHMARK(BM_SkinnedMeshFrameGl)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_SkinnedMeshFrameNull)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_LinkerCachedLookup);
BENCHMARK(BM_LinkerCompileOnGl)->Unit(benchmark::kMillisecond);
