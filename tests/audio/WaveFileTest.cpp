// WAV images: the canonical header is read, anything that would be misread
// or read past its end is refused.
#include <gtest/gtest.h>

#include <functional>

#include "audio/SoundFile.h"
#include "TestSounds.h"

using testsounds::MakeWav;
using testsounds::Put16;
using testsounds::Put32;

TEST(WaveFile, LoadsTheCanonicalHeaderAndCopiesTheSamples) {
  std::vector<uint8_t> img = MakeWav({1, -2, 3, -4}, 2, 22050);
  CWaveFile w;
  ASSERT_TRUE(w.Load(img.data(), img.size()));
  EXPECT_EQ(w.GetFormat().nChannels, 2);
  EXPECT_EQ(w.GetFormat().nSamplesPerSec, 22050u);
  EXPECT_EQ(w.GetDataSize(), 8u);
  img.assign(img.size(), 0);  // the caller may free its bytes
  ASSERT_NE(w.GetData(), nullptr);
  EXPECT_EQ(w.GetData()[2], 0xFE);
}

TEST(WaveFile, DamagedImagesAreRefused) {
  struct Case {
    const char* what;
    std::function<void(std::vector<uint8_t>&)> damage;
  } cases[] = {
      {"shorter than the header", [](auto& v) { v.resize(43); }},
      {"data size beyond the file", [](auto& v) { Put32(v, 40, 9); }},
      {"data size wildly beyond the file", [](auto& v) { Put32(v, 40, 0xFFFFFFF0u); }},
      {"no samples", [](auto& v) { Put32(v, 40, 0); }},
      {"not RIFF", [](auto& v) { v[0] = 'X'; }},
      {"not WAVE", [](auto& v) { v[8] = 'X'; }},
      {"format chunk longer than 16", [](auto& v) { Put32(v, 16, 18); }},
      {"chunk between fmt and data", [](auto& v) { std::memcpy(&v[36], "LIST", 4); }},
      {"compressed format tag", [](auto& v) { Put16(v, 20, 2); }},
      {"no channels", [](auto& v) { Put16(v, 22, 0); }},
      {"six channels", [](auto& v) { Put16(v, 22, 6); Put16(v, 32, 12); }},
      {"24-bit samples", [](auto& v) { Put16(v, 34, 24); }},
      {"block alignment lies", [](auto& v) { Put16(v, 32, 1); }},
      {"zero rate", [](auto& v) { Put32(v, 24, 0); }},
  };
  for (const Case& c : cases) {
    std::vector<uint8_t> img = MakeWav({100, 200, 300, 400}, 1, 44100);
    c.damage(img);
    CWaveFile w;
    EXPECT_FALSE(w.Load(img.data(), img.size())) << c.what;
    EXPECT_EQ(w.GetData(), nullptr) << c.what;
    EXPECT_NE(w.GetLoadError(), nullptr) << c.what;
  }
  CWaveFile w;
  EXPECT_FALSE(w.Load(nullptr, 100));
}

TEST(WaveFile, ResourceFactoryRefusesADamagedWav) {
  std::vector<uint8_t> img = MakeWav({1, 2}, 1, 44100);
  void* ok = CreateSoundResource(kResourceTypeWav, "ok.wav", img.data(), img.size());
  EXPECT_NE(ok, nullptr);
  FreeSoundResource(kResourceTypeWav, ok);
  img.resize(30);
  EXPECT_EQ(CreateSoundResource(kResourceTypeWav, "bad.wav", img.data(), img.size()), nullptr);
  EXPECT_EQ(CreateSoundResource(1, "mesh.mesh", img.data(), img.size()), nullptr);
}
