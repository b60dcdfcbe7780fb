// The real output path: SDL's "disk" driver writes the device's mix to a
// file, which must hold what the mixer made. And the null output consumes
// sound in real time.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <thread>

#include "platform/PlatformFile.h"
#include "platform/sound/SoundDevice.h"
#include "support/TempDir.h"

using namespace plat;

namespace {

CSoundBuffer* ConstantVoice(CSoundDevice& dev, int16_t level, uint32_t frames) {
  SoundBufferDesc d;
  d.dwFlags = kBufferCtrlVolume | kBufferCtrlPan;
  d.format.wFormatTag = kWaveFormatPcm;
  d.format.nChannels = 1;
  d.format.nSamplesPerSec = 44100;
  d.format.wBitsPerSample = 16;
  d.format.nBlockAlign = 2;
  d.format.nAvgBytesPerSec = 88200;
  d.dwBufferBytes = frames * 2;
  CSoundBuffer* b = nullptr;
  EXPECT_EQ(dev.CreateSoundBuffer(d, &b), kSoundOk);
  void *p1, *p2;
  uint32_t n1, n2;
  b->Lock(0, 0, &p1, &n1, &p2, &n2, kLockEntireBuffer);
  for (uint32_t i = 0; i < n1 / 2; ++i) static_cast<int16_t*>(p1)[i] = level;
  b->Unlock(p1, n1, p2, n2);
  return b;
}

bool IsPlaying(CSoundBuffer* b) {
  uint32_t s = 0;
  b->GetStatus(&s);
  return (s & kStatusPlaying) != 0;
}

}  // namespace

TEST(SoundOutput, DiskDriverRecordsTheMix) {
  CTempDir dir;
  std::string file = dir.File("mix.raw");
  const char* old = std::getenv("SDL_AUDIODRIVER");
  std::string saved = old ? old : "";
  ::setenv("SDL_AUDIODRIVER", "disk", 1);
  ::setenv("SDL_DISKAUDIOFILE", file.c_str(), 1);
  ::setenv("SDL_DISKAUDIODELAY", "1", 1);
  {
    auto dev = CSoundDevice::Create(SoundOutputKind::Sdl);
    if (!dev) {
      if (old) ::setenv("SDL_AUDIODRIVER", saved.c_str(), 1);
      GTEST_SKIP() << "SDL has no disk audio driver here";
    }
    CSoundBuffer* b = ConstantVoice(*dev, 12000, 4410);
    b->SetVolume(-2000);  // a tenth
    b->SetPan(2000);      // and a tenth of that on the left
    b->Play(kPlayLooping);
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    b->Release();
  }
  if (old) ::setenv("SDL_AUDIODRIVER", saved.c_str(), 1); else ::unsetenv("SDL_AUDIODRIVER");
  std::vector<uint8_t> raw;
  ASSERT_TRUE(ReadWholeFile(file, raw));
  ASSERT_GE(raw.size(), 4u * 1024u);
  // The voice plays from the device's first blocks to its last but one.
  size_t frames = raw.size() / 4, hits = 0;
  for (size_t i = 0; i < frames; ++i) {
    int16_t l = static_cast<int16_t>(raw[4 * i] | (raw[4 * i + 1] << 8));
    int16_t r = static_cast<int16_t>(raw[4 * i + 2] | (raw[4 * i + 3] << 8));
    if (l == 120 && r == 1200) ++hits;
  }
  EXPECT_GT(hits, frames / 2);
}

TEST(SoundOutput, NullOutputPlaysSoundsToTheirEndInRealTime) {
  auto dev = CSoundDevice::Create(SoundOutputKind::Null);
  ASSERT_NE(dev, nullptr);
  CSoundBuffer* b = ConstantVoice(*dev, 1000, 441);  // 10 ms
  b->Play(0);
  auto until = std::chrono::steady_clock::now() + std::chrono::seconds(2);
  while (IsPlaying(b) && std::chrono::steady_clock::now() < until)
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  EXPECT_FALSE(IsPlaying(b));
  b->Release();
}
