// WAV images: the RIFF chunks are walked for the format and the samples;
// other encodings, and anything that would be read past its end, are
// refused with the reason.
#include <gtest/gtest.h>

#include <functional>

#include "audio/SoundFile.h"
#include "TestSounds.h"
#include "support/Fixtures.h"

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
      {"format chunk of 18 bytes that hides the data chunk", [](auto& v) { Put32(v, 16, 18); }},
      {"format chunk shorter than 16", [](auto& v) { Put32(v, 16, 14); }},
      {"no data chunk", [](auto& v) { std::memcpy(&v[36], "LIST", 4); }},
      {"no format chunk", [](auto& v) { std::memcpy(&v[12], "JUNK", 4); }},
      {"extensible chunk of 16 bytes", [](auto& v) { Put16(v, 20, 0xFFFE); }},
      {"chunk size wildly beyond the file", [](auto& v) { Put32(v, 16, 0xFFFFFFF0u); }},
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

// Chunk layouts built here that the files of other tools below do not show:
// an odd chunk before the format with its pad byte, a format chunk of 18
// bytes with its zero extra size, and the data chunk ahead of the format.
TEST(WaveFile, ChunksAreFoundWhereverTheyStand) {
  const std::vector<uint8_t> canonical = MakeWav({1000, -1000, 2000, -2000}, 1, 8000);
  const std::vector<uint8_t> fmtChunk(canonical.begin() + 12, canonical.begin() + 36);
  const std::vector<uint8_t> dataChunk(canonical.begin() + 36, canonical.end());
  auto riff = [](std::initializer_list<std::vector<uint8_t>> chunks) {
    std::vector<uint8_t> v = {'R', 'I', 'F', 'F', 0, 0, 0, 0, 'W', 'A', 'V', 'E'};
    for (const auto& c : chunks) v.insert(v.end(), c.begin(), c.end());
    Put32(v, 4, uint32_t(v.size() - 8));
    return v;
  };
  std::vector<uint8_t> fmt18 = fmtChunk;
  Put32(fmt18, 4, 18);
  fmt18.push_back(0), fmt18.push_back(0);
  const std::vector<uint8_t> oddJunk = {'J', 'U', 'N', 'K', 3, 0, 0, 0, 'a', 'b', 'c', 0};
  const std::vector<uint8_t> images[] = {riff({oddJunk, fmtChunk, dataChunk}), riff({fmt18, dataChunk}),
                                         riff({dataChunk, oddJunk, fmtChunk})};
  for (const auto& img : images) {
    CWaveFile w;
    ASSERT_TRUE(w.Load(img.data(), img.size())) << w.GetLoadError();
    EXPECT_EQ(w.GetFormat().nSamplesPerSec, 8000u);
    ASSERT_EQ(w.GetDataSize(), 8u);
    EXPECT_EQ(std::memcmp(w.GetData(), canonical.data() + 44, 8), 0);
  }
  // Without its pad byte the odd chunk hides the format behind it.
  std::vector<uint8_t> unpadded = riff({oddJunk, fmtChunk, dataChunk});
  unpadded.erase(unpadded.begin() + 12 + 11);
  CWaveFile w;
  EXPECT_FALSE(w.Load(unpadded.data(), unpadded.size()));
}

// Files of sox (canon_*: -t wavpcm; float32, alaw, ima_adpcm, pcm24: -t wav
// with -e and -b) and of ffmpeg (a LIST chunk before the data; junk_u8:
// -rf64 auto, a JUNK chunk first and an odd data size; ext_*: extensible,
// from a mono channel layout of one front-left channel or a rate above
// 48 kHz), beside the samples sox decodes from them (sox in.wav -t raw).
TEST(WaveFile, FilesOfOtherToolsReadAsTheyDecode) {
  struct Case {
    const char* name;
    uint16_t channels;
    uint32_t rate;
    uint16_t bits;
  } accepted[] = {
      {"canon_stereo16", 2, 8000, 16}, {"canon_u8", 1, 8000, 8},      {"list_mono16", 1, 8000, 16},
      {"junk_u8", 1, 11025, 8},       {"ext_mono16", 1, 8000, 16},   {"ext_stereo16", 2, 96000, 16},
  };
  for (const Case& c : accepted) {
    SCOPED_TRACE(c.name);
    std::vector<uint8_t> file = ReadFixture(std::string("audio/data/") + c.name + ".wav");
    std::vector<uint8_t> want = ReadFixture(std::string("audio/data/") + c.name + ".raw");
    ASSERT_FALSE(file.empty());
    ASSERT_FALSE(want.empty());
    CWaveFile w;
    ASSERT_TRUE(w.Load(file.data(), file.size())) << w.GetLoadError();
    EXPECT_EQ(w.GetFormat().wFormatTag, 1);
    EXPECT_EQ(w.GetFormat().nChannels, c.channels);
    EXPECT_EQ(w.GetFormat().nSamplesPerSec, c.rate);
    EXPECT_EQ(w.GetFormat().wBitsPerSample, c.bits);
    ASSERT_EQ(w.GetDataSize(), want.size());
    EXPECT_EQ(std::memcmp(w.GetData(), want.data(), want.size()), 0);
  }
  struct Refusal {
    const char* name;
    const char* reason;
  } refused[] = {
      {"float32", "samples in IEEE float, not PCM"},
      {"alaw", "samples in A-law, not PCM"},
      {"ima_adpcm", "samples in IMA ADPCM, not PCM"},
      {"ext_float", "extensible samples in IEEE float, not PCM"},
      {"pcm24", "PCM of 24 bits on 1 channels at 8000 Hz"},
  };
  for (const Refusal& c : refused) {
    SCOPED_TRACE(c.name);
    std::vector<uint8_t> file = ReadFixture(std::string("audio/data/") + c.name + ".wav");
    ASSERT_FALSE(file.empty());
    testing::internal::CaptureStderr();
    EXPECT_EQ(CreateSoundResource(kResourceTypeWav, c.name, file.data(), file.size()), nullptr);
    const std::string log = testing::internal::GetCapturedStderr();
    EXPECT_NE(log.find(std::string("'") + c.name + "' refused: "), std::string::npos) << log;
    EXPECT_NE(log.find(c.reason), std::string::npos) << log;
  }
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
