// Full-screen palettized drawing against a plain copy of the same bytes, and
// the speed of unpacking a coded image.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <vector>

#include "image/ImageConvert.h"
#include "image/ImageFormat.h"
#include "image/PackedCoder.h"
#include "image/PaletteCopyPairs.h"
#include "image/PaletteCopyWide.h"
#include "image/PaletteSpans.h"
#include "image/PalettizedImage.h"
#include "platform/PlatformRandom.h"

namespace {

constexpr int kW = 640, kH = 480;

std::vector<uint8_t> Image(bool coded) {
  std::vector<uint8_t> d(kImageHeaderSize + 512, 0);
  ImageHeader h;
  h.iWidth = kW;
  h.iHeight = kH;
  h.uRowCoding = coded ? 1 : 0;
  h.iPaletteCount = 256;
  h.uColorFormat = 16;
  for (int i = 0; i < 256; ++i) WriteU16(d.data() + kImageHeaderSize + 2 * i, uint16_t(i * 257));
  plat::SRand(7);
  std::vector<uint8_t> idx(size_t(kW) * kH);
  for (size_t i = 0; i < idx.size(); ++i) idx[i] = uint8_t((i / 23) % 256 ^ (plat::Rand() % 3));
  if (!coded) {
    d.insert(d.end(), idx.begin(), idx.end());
  } else {
    size_t table = d.size();
    d.resize(d.size() + 4 * kH);
    std::vector<uint8_t> lv(kW);
    for (int y = 0; y < kH; ++y) {
      WriteU32(d.data() + table + 4 * y, uint32_t(d.size()));
      for (int x = 0; x < kW; ++x) lv[x] = (x / 40) % 4 == 0 ? 0 : 31;
      std::vector<uint8_t> row;
      EncodeImageRow(row, idx.data() + size_t(y) * kW, lv.data(), nullptr, kW);
      d.insert(d.end(), row.begin(), row.end());
    }
  }
  h.uTotalSize = uint32_t(d.size());
  WriteImageHeader(d.data(), h);
  return d;
}

void Draw(benchmark::State& state, bool coded) {
  std::vector<uint8_t> data = Image(coded);
  CPalettizedImage img;
  img.SetData(data.data(), data.size());
  std::vector<uint16_t> target(size_t(kW) * kH);
  for (auto _ : state) {
    img.DrawToRaw(target.data(), {0, 0, kW - 1, kH - 1}, {0, 0, kW - 1, kH - 1}, kW, kH, 2 * kW, 16);
    benchmark::DoNotOptimize(target.data());
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * kW * kH * 2);
}

void BM_DrawPlainFullScreen16(benchmark::State& state) { Draw(state, false); }
void BM_DrawCodedFullScreen16(benchmark::State& state) { Draw(state, true); }

void BM_MemcpyFullScreen16(benchmark::State& state) {
  std::vector<uint8_t> src(size_t(kW) * kH * 2, 3), dst(src.size());
  for (auto _ : state) {
    std::memcpy(dst.data(), src.data(), src.size());
    benchmark::DoNotOptimize(dst.data());
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(src.size()));
}

// The draw into a full-screen target and a copy of as many bytes, in turns
// within one run, so that both meet the same moments of a shared machine:
// the best time of each and their ratio.
template <class DrawFn>
void TimeAgainstMemcpy(benchmark::State& state, DrawFn draw) {
  std::vector<uint16_t> target(size_t(kW) * kH);
  std::vector<uint8_t> src(size_t(kW) * kH * 2, 3), dst(src.size());
  using Clock = std::chrono::steady_clock;
  double bestDraw = 1e30, bestCopy = 1e30;
  for (auto _ : state) {
    auto t0 = Clock::now();
    draw(target.data());
    benchmark::DoNotOptimize(target.data());
    benchmark::ClobberMemory();
    auto t1 = Clock::now();
    std::memcpy(dst.data(), src.data(), src.size());
    benchmark::DoNotOptimize(dst.data());
    benchmark::ClobberMemory();
    auto t2 = Clock::now();
    bestDraw = std::min(bestDraw, std::chrono::duration<double, std::micro>(t1 - t0).count());
    bestCopy = std::min(bestCopy, std::chrono::duration<double, std::micro>(t2 - t1).count());
  }
  state.counters["draw_us"] = bestDraw;
  state.counters["memcpy_us"] = bestCopy;
  state.counters["ratio"] = bestDraw / bestCopy;
}

// The full-screen draw against the copy; the ratio of their best times is
// the figure the drawing is held to (at most 2).
void BM_PlainDrawOverMemcpy(benchmark::State& state) {
  std::vector<uint8_t> data = Image(false);
  CPalettizedImage img;
  img.SetData(data.data(), data.size());
  TimeAgainstMemcpy(state, [&](uint16_t* target) {
    img.DrawToRaw(target, {0, 0, kW - 1, kH - 1}, {0, 0, kW - 1, kH - 1}, kW, kH, 2 * kW, 16);
  });
}

// Each form of the full-screen copy on its own, timed as the draw above:
// 0 one lookup per pixel, 1 the portable pair copy, 2 the AVX2 pair copy,
// 3 the AVX-512 copy (the last two only where the processor has them).
void BM_PaletteCopyFormOverMemcpy(benchmark::State& state) {
  const int form = int(state.range(0));
  if ((form == 2 && !HasPairPaletteCopy16()) || (form == 3 && !HasWidePaletteCopy16())) {
    state.SkipWithError("this processor lacks the form");
    return;
  }
  std::vector<uint8_t> data = Image(false);
  const uint8_t* idx = data.data() + kImageHeaderSize + 512;
  uint16_t pal[256];
  for (int i = 0; i < 256; ++i) pal[i] = ReadU16(data.data() + kImageHeaderSize + 2 * i);
  std::vector<uint32_t> pairs(256 * 256);
  for (size_t i = 0; i < 256; ++i)
    for (size_t j = 0; j < 256; ++j) pairs[i * 256 + j] = uint32_t(pal[i]) << 16 | pal[j];
  TimeAgainstMemcpy(state, [&](uint16_t* target) {
    uint8_t* out = reinterpret_cast<uint8_t*>(target);
    switch (form) {
      case 0:
        for (int y = 0; y < kH; ++y) DrawPalettizedRow(16, out + 2 * kW * y, nullptr, idx + kW * y, 0, kW, pal);
        break;
      case 1:
        for (int y = 0; y < kH; ++y) DrawPlainRowPairs16(out + 2 * kW * y, idx + kW * y, kW, pairs.data());
        break;
      case 2: CopyPaletteRect16Pairs(out, 2 * kW, idx, kW, kW, kH, pairs.data()); break;
      default: CopyPaletteRect16Wide(out, 2 * kW, idx, kW, kW, kH, pal); break;
    }
  });
}

void BM_DecodePacked300KB(benchmark::State& state) {
  std::vector<uint8_t> data = Image(true);
  size_t pix = kImageHeaderSize + 512;
  std::vector<uint8_t> body(data.begin() + long(pix), data.end());
  body.resize(300 * 1024, 0);
  std::vector<uint8_t> stream;
  int64_t bits = PackImageData(body.data(), body.size(), stream);
  std::vector<uint8_t> out(body.size());
  for (auto _ : state) {
    int64_t n = DecodePackedImage(out.data(), out.size(), stream.data(), stream.size(), uint64_t(bits));
    benchmark::DoNotOptimize(n);
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(body.size()));
  state.counters["packed_bytes"] = double(stream.size());
}

}  // namespace

// The machine is shared: the fastest repetition is the one least disturbed.
double MinOf(const std::vector<double>& v) { return *std::min_element(v.begin(), v.end()); }

BENCHMARK(BM_DrawPlainFullScreen16)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ComputeStatistics("min", MinOf);
BENCHMARK(BM_DrawCodedFullScreen16)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_MemcpyFullScreen16)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ComputeStatistics("min", MinOf);
BENCHMARK(BM_PlainDrawOverMemcpy)->Unit(benchmark::kMicrosecond)->MinTime(2.0);
BENCHMARK(BM_PaletteCopyFormOverMemcpy)->DenseRange(0, 3)->Unit(benchmark::kMicrosecond)->MinTime(2.0);
BENCHMARK(BM_DecodePacked300KB)->Unit(benchmark::kMicrosecond);
