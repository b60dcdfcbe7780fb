// Packing the texel blocks of 5,000 faces into light-map pages, as the
// light-map tool does at its end: first fit into the last page, a new page
// when full, then the last page repacked and shrunk. Reports the page fill
// (block texels over page texels).
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "scene/lightmap/LightmapPacker.h"
#include "scene/texture/Texture.h"

namespace {
struct Chart {
  int32_t w, h;
};

// Sizes of a level's faces at a fine spacing: mostly small blocks, a few
// long strips, every eighth face collapsed to one texel.
std::vector<Chart> Charts(size_t n) {
  std::vector<Chart> out;
  uint32_t s = 12345u;
  auto next = [&s] { return (s = s * 1103515245u + 12345u) >> 16; };
  for (size_t i = 0; i < n; ++i) {
    if (i % 8 == 7) {
      out.push_back({1, 1});
      continue;
    }
    int32_t w = 2 + int32_t(next() % 23), h = 2 + int32_t(next() % 15);
    if (i % 50 == 0) w = 64 + int32_t(next() % 64);
    out.push_back({w, h});
  }
  return out;
}

void BM_PackLightmapCharts(benchmark::State& state) {
  const std::vector<Chart> charts = Charts(size_t(state.range(0)));
  std::vector<uint32_t> texels(256 * 256, 0xFF808080u);
  std::vector<float> coords(charts.size() * 6, 0.5f);
  double fill = 0.0, pages = 0.0;
  for (auto _ : state) {
    LightmapPacker packer;
    for (size_t i = 0; i < charts.size(); ++i) packer.AddRect(&coords[i * 6], charts[i].w, charts[i].h, texels.data());
    packer.OptimizeLastPage();
    double used = 0.0, area = 0.0;
    for (size_t p = 0; p < packer.GetPageCount(); ++p) {
      const LightmapPage& page = *packer.GetPage(p);
      const TextureBitmap* b = page.pTexture->GetBitmap();
      area += double(b->uWidth) * b->uHeight;
      for (const LightmapRect& r : page.vRects) used += double(r.iRight - r.iLeft + 1) * (r.iBottom - r.iTop + 1);
    }
    fill = used / area;
    pages = double(packer.GetPageCount());
    benchmark::DoNotOptimize(packer.GetPageCount());
  }
  state.counters["fill"] = fill;
  state.counters["pages"] = pages;
}
BENCHMARK(BM_PackLightmapCharts)->Arg(5000)->Unit(benchmark::kMillisecond);
}  // namespace

BENCHMARK_MAIN();
