// The software mixer: 32 looping voices, resampled and panned, into 44.1 kHz
// stereo. One iteration mixes one second of output; the real-time factor is
// seconds of sound per second of processor time.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "platform/sound/SoundDevice.h"

static void BM_Mix32Voices(benchmark::State& state) {
  auto device = plat::CSoundDevice::Create(plat::SoundOutputKind::Manual);
  std::vector<plat::CSoundBuffer*> voices;
  for (int v = 0; v < 32; ++v) {
    plat::SoundBufferDesc d;
    d.dwFlags = 0xE6;
    bool stereo = v % 2 == 1;
    d.format.wFormatTag = plat::kWaveFormatPcm;
    d.format.nChannels = stereo ? 2 : 1;
    d.format.nSamplesPerSec = 22050;
    d.format.wBitsPerSample = 16;
    d.format.nBlockAlign = static_cast<uint16_t>(d.format.nChannels * 2);
    d.format.nAvgBytesPerSec = 22050u * d.format.nBlockAlign;
    d.dwBufferBytes = 22050u * d.format.nBlockAlign;
    plat::CSoundBuffer* b = nullptr;
    device->CreateSoundBuffer(d, &b);
    void *p1, *p2;
    uint32_t n1, n2;
    b->Lock(0, 0, &p1, &n1, &p2, &n2, plat::kLockEntireBuffer);
    auto* s = static_cast<int16_t*>(p1);
    for (uint32_t i = 0; i < n1 / 2; ++i) s[i] = static_cast<int16_t>(3000 * std::sin(i * 0.01 * (v + 1)));
    b->Unlock(p1, n1, p2, n2);
    b->SetFrequency(11025 + 1379u * v);
    b->SetPan(-8000 + 500 * v);
    b->SetVolume(-100 * (v % 10));
    b->Play(plat::kPlayLooping);
    voices.push_back(b);
  }
  std::vector<int16_t> out(2 * 44100);
  for (auto _ : state) {
    device->Render(out.data(), 44100);
    benchmark::DoNotOptimize(out.data());
  }
  for (plat::CSoundBuffer* b : voices) b->Release();
  // One iteration is one second of output.
  state.counters["realtime_factor"] =
      benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
  // Share of one core: 100 x processor seconds per second of sound.
  state.counters["core_percent"] = benchmark::Counter(static_cast<double>(state.iterations()) / 100.0,
                                                      benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_Mix32Voices)->Unit(benchmark::kMillisecond);
