// Ogg Vorbis decoding of a 44.1 kHz stereo stream: a plain ov_read loop over
// the file against the streaming sound (decode thread, segments, buffer and
// mixer) playing the same file as fast as its decoder allows.
#include <benchmark/benchmark.h>

#include <chrono>
#include <string>
#include <thread>

#include <vorbis/vorbisfile.h>

#include "audio/SoundMan.h"
#include "audio/VorbisStream.h"
#include "support/FakeSoundSources.h"
#include "tests/audio/TestSounds.h"
#include "tests/support/TempDir.h"

namespace {

constexpr uint32_t kSeconds = 10;

// Empty when the stream could not be made.
const std::string& TestFile() {
  static CTempDir dir;
  static const std::string path = [] {
    auto ogg = testsounds::EncodeOgg(testsounds::Sine(44100 * kSeconds, 2, 97.0, 0.5), 2, 44100);
    return ogg.empty() ? std::string() : dir.Write("sine.ogg", ogg);
  }();
  return path;
}

}  // namespace

static void BM_PlainOvRead(benchmark::State& state) {
  if (TestFile().empty()) {
    state.SkipWithError("libvorbisenc is not installed");
    return;
  }
  char buf[4096];
  for (auto _ : state) {
    OggVorbis_File vf;
    ov_fopen(TestFile().c_str(), &vf);
    int bs = 0;
    while (ov_read(&vf, buf, sizeof buf, 0, 2, 1, &bs) > 0) benchmark::DoNotOptimize(buf);
    ov_clear(&vf);
  }
  state.counters["audio_seconds_per_second"] =
      benchmark::Counter(static_cast<double>(state.iterations()) * kSeconds, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_PlainOvRead)->Unit(benchmark::kMillisecond)->UseRealTime();

static void BM_StreamingSound(benchmark::State& state) {
  if (TestFile().empty()) {
    state.SkipWithError("libvorbisenc is not installed");
    return;
  }
  CFakeSources sources;
  auto* file = new COggFile();
  file->Load(TestFile().c_str(), 0);
  int id = sources.Add({file});
  CSoundMan man;
  man.InitWith(&sources, plat::SoundOutputKind::Manual);
  std::vector<int16_t> block(2 * plat::kMixBlockFrames);
  const uint32_t total = 44100 * kSeconds;
  // Only the time spent waiting for the decoder counts: the consumer here
  // renders far faster than real time, so every wait is decoder work (and
  // its hand-over), the part a plain ov_read loop does alone.
  for (auto _ : state) {
    ActiveSoundDesc d;
    d.Reset();
    int i = man.Play(id, d);
    auto* s = dynamic_cast<CVorbisActiveSound*>(man.GetSound(i));
    std::chrono::steady_clock::duration waited{};
    for (uint32_t done = 0; done < total; done += plat::kMixBlockFrames) {
      auto t0 = std::chrono::steady_clock::now();
      while (!s->IsDecoderIdle()) std::this_thread::yield();
      waited += std::chrono::steady_clock::now() - t0;
      man.GetDevice()->Render(block.data(), plat::kMixBlockFrames);
    }
    man.StopSound(i);
    state.SetIterationTime(std::chrono::duration<double>(waited).count());
  }
  state.counters["audio_seconds_per_second"] =
      benchmark::Counter(static_cast<double>(state.iterations()) * kSeconds, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_StreamingSound)->Unit(benchmark::kMillisecond)->UseManualTime();
