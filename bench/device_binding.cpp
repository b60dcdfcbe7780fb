// Device layer: back-buffer lock and unlock per frame, and 10,000 immediate
// triangles per frame through the binding path with the state caches and
// with every state set again on each draw. Runs on OpenGL (llvmpipe where
// there is no GPU) when a display can be had, else on the null device.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <vector>

#include "device/d3d/D3DRasterizer.h"
#include "device/gl/GlDisplay.h"
#include "scene/texture/Texture.h"

using namespace gfx;

namespace {

std::unique_ptr<CD3DRasterizer> MakeRasterizer(uint32_t width, uint32_t height, bool& gl) {
  SetD3DSystem(nullptr);
  // SARVOK_BENCH_NULL=1 measures the layer alone, on the null device.
  const char* forceNull = std::getenv("SARVOK_BENCH_NULL");
  gl = !(forceNull && *forceNull == '1') && CGlDisplay::Get().Open(int(width), int(height));
  if (!gl) {
    CNullScript script;
    script.modes.push_back({width, height, 60, FMT_X8R8G8B8});
    SetD3DSystem(new CGfxSystem(script));
  }
  auto r = std::make_unique<CD3DRasterizer>();
  DisplaySettings d;
  d.uWidth = width, d.uHeight = height, d.uBitsPerPixel = 32, d.uFullScreen = 1;
  if (!r->Init(gl ? GetMainWindowHandle() : &d, d, false, false)) return nullptr;
  return r;
}

void BM_BackBufferLockUnlock(benchmark::State& state) {
  bool gl = false;
  auto r = MakeRasterizer(uint32_t(state.range(0)), uint32_t(state.range(1)), gl);
  if (!r) {
    state.SkipWithError("no device");
    return;
  }
  for (auto _ : state) {
    r->BeginFrame();
    r->Clear(true, true, 0xFF203040u);
    r->EndScene();
    SurfaceDesc* d = r->LockBackBuffer();
    if (d) d->pPixels[0] ^= 1;
    r->UnlockBackBuffer();
    r->EndFrame();
  }
  // The time column is milliseconds per frame (real time: the GPU works too).
  state.SetLabel(gl ? "opengl" : "null device");
  r.reset();
  SetD3DSystem(nullptr);
}
BENCHMARK(BM_BackBufferLockUnlock)->Args({640, 480})->Args({1024, 768})->Unit(benchmark::kMillisecond)->UseRealTime();

// The states the binding sets for a textured draw, all of them every time.
void BindEverything(CGfxDevice& d, CGfxTexture* t) {
  d.SetVertexShader(fvf::kTL);
  d.SetPixelShader(0);
  d.SetRenderState(RS_LIGHTING, 0);
  d.SetRenderState(RS_DIFFUSEMATERIALSOURCE, MCS_COLOR1);
  d.SetRenderState(RS_SPECULARMATERIALSOURCE, MCS_COLOR2);
  d.SetTexture(0, t);
  d.SetTextureStageState(0, TSS_COLOROP, TOP_MODULATE);
  d.SetTextureStageState(0, TSS_COLORARG1, TA_TEXTURE);
  d.SetTextureStageState(0, TSS_ALPHAOP, TOP_MODULATE);
  d.SetTextureStageState(0, TSS_ALPHAARG1, TA_TEXTURE);
  d.SetTextureStageState(0, TSS_ALPHAARG2, TA_CURRENT);
  d.SetTextureStageState(0, TSS_ADDRESSU, TADDRESS_WRAP);
  d.SetTextureStageState(0, TSS_ADDRESSV, TADDRESS_WRAP);
  d.SetTextureStageState(0, TSS_MIPMAPLODBIAS, 0);
  d.SetTextureStageState(1, TSS_COLOROP, TOP_DISABLE);
  d.SetRenderState(RS_FOGENABLE, 1);
  d.SetRenderState(RS_SRCBLEND, BLEND_SRCALPHA);
  d.SetRenderState(RS_DESTBLEND, BLEND_INVSRCALPHA);
  d.SetRenderState(RS_ALPHAREF, 0);
  d.SetRenderState(RS_ALPHABLENDENABLE, 0);
  d.SetRenderState(RS_CULLMODE, CULL_NONE);
  d.SetRenderState(RS_ZWRITEENABLE, 1);
}

void BM_TenThousandTriangles(benchmark::State& state) {
  bool cached = state.range(0) != 0;
  bool gl = false;
  auto r = MakeRasterizer(640, 480, gl);
  if (!r) {
    state.SkipWithError("no device");
    return;
  }
  std::vector<std::unique_ptr<CTexture>> textures;
  for (int i = 0; i < 4; ++i) {
    auto t = std::make_unique<CTexture>();
    std::vector<uint32_t> pixels(64 * 64, 0xFF000000u | uint32_t(i * 0x402010));
    t->CreateFromPixels(pixels.data(), 4, 64, 64, 0xFF0000, 0xFF00, 0xFF, 0xFF000000u, 0x10, "bench", true);
    t->uFlags = 0;
    textures.push_back(std::move(t));
  }
  // 100 batches of 50 quads (100 triangles) each, four textures in turn.
  std::vector<TLVertex> v;
  std::vector<uint16_t> idx;
  for (int q = 0; q < 50; ++q) {
    float x = float(q % 10) * 60.0f, y = float(q / 10) * 60.0f;
    uint16_t b = uint16_t(v.size());
    v.push_back({x, y, 0.5f, 1, 0xFFFFFFFFu, 0xFF000000u, 0, 0, 0, 0});
    v.push_back({x + 50, y, 0.5f, 1, 0xFFFFFFFFu, 0xFF000000u, 1, 0, 0, 0});
    v.push_back({x + 50, y + 50, 0.5f, 1, 0xFFFFFFFFu, 0xFF000000u, 1, 1, 0, 0});
    v.push_back({x, y + 50, 0.5f, 1, 0xFFFFFFFFu, 0xFF000000u, 0, 1, 0, 0});
    for (uint16_t k : {0, 1, 2, 0, 2, 3}) idx.push_back(uint16_t(b + k));
  }
  CGfxDevice& d = *r->Device();
  std::vector<CGfxTexture*> deviceTextures;
  if (!cached) {
    // Bound once through the cache so both runs sample the same slots.
    r->BeginFrame();
    for (auto& t : textures) {
      r->BindTextures(t.get(), nullptr);
      deviceTextures.push_back(d.GetTexture(0));
      if (deviceTextures.back()) deviceTextures.back()->AddRef();
    }
    r->EndScene();
    r->EndFrame();
  }
  for (auto _ : state) {
    r->BeginFrame();
    for (int batch = 0; batch < 100; ++batch) {
      if (cached) {
        r->DrawTriangles(v.data(), int(v.size()), idx.data(), 100, textures[size_t(batch / 25)].get(), nullptr, 1);
      } else {
        BindEverything(d, deviceTextures[size_t(batch / 25)]);
        d.DrawIndexedPrimitiveUP(PT_TRIANGLELIST, 0, uint32_t(v.size()), 100, idx.data(), FMT_INDEX16, v.data(),
                                 sizeof(TLVertex));
      }
    }
    r->EndScene();
    r->EndFrame();
  }
  for (CGfxTexture* t : deviceTextures)
    if (t) t->Release();
  state.SetLabel(std::string(gl ? "opengl" : "null device") + (cached ? ", cached states" : ", every state set"));
  state.counters["fps"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
  r.reset();
  SetD3DSystem(nullptr);
}
BENCHMARK(BM_TenThousandTriangles)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
