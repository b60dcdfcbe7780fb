// Streamed Ogg Vorbis through the manager, the decode thread and the offline
// mixer: the output must be the decoded stream itself, across loop points,
// seeks and pauses, and a one-shot stream must end.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "support/FakeSoundSources.h"
#include "TestSounds.h"
#include "audio/OggCallbacks.h"
#include "audio/VorbisStream.h"
#include "support/Fixtures.h"
#include "support/TempDir.h"
#include "support/RequireAll.h"

namespace {

// Not a multiple of the 8192-frame segment, so the loop point falls inside
// one.
constexpr uint32_t kFrames = 30000;

// The decoded stream; with firstPartOnly, up to the end of its first
// chained part.
std::vector<int16_t> DecodeAll(const std::vector<uint8_t>& ogg, bool firstPartOnly = false) {
  int64_t pos = 0;
  OggMemorySource src;
  src.pData = ogg.data();
  src.nDataSize = static_cast<int64_t>(ogg.size());
  src.pReadPosition = &pos;
  OggVorbis_File vf;
  std::vector<int16_t> pcm;
  if (ov_open_callbacks(&src, &vf, nullptr, 0, OggMemoryCallbacks()) < 0) return pcm;
  // libvorbisfile can open a chain of short parts past the first one's only
  // audio page; the stream itself starts with a seek to 0, and so does this.
  ov_pcm_seek(&vf, 0);
  char buf[4096];
  int bs = 0;
  long n;
  while ((n = ov_read(&vf, buf, sizeof buf, 0, 2, 1, &bs)) > 0 && !(firstPartOnly && bs != 0)) {
    size_t at = pcm.size();
    pcm.resize(at + n / 2);
    std::memcpy(&pcm[at], buf, n);
  }
  ov_clear(&vf);
  return pcm;
}

struct StreamFixture {
  CTempDir dir;
  CFakeSources sources;
  CSoundMan man;
  std::vector<int16_t> reference;  // the decoded stream, stereo
  int source = -1;
  COggFile* file = nullptr;

  // damage: bytes overwritten in the middle of the audio pages.
  bool Setup(uint32_t frames = kFrames, size_t damage = 0) {
    std::vector<uint8_t> ogg = testsounds::EncodeOgg(testsounds::Sine(frames, 2, 100.0, 0.5), 2, 44100);
    if (ogg.empty()) return false;
    for (size_t k = 0; k < damage; ++k) ogg[ogg.size() * 2 / 3 + k] ^= 0x5A;
    SetupFrom(ogg);
    return true;
  }
  // The reference is the first chained part, which the stream plays.
  void SetupFrom(const std::vector<uint8_t>& ogg) {
    reference = DecodeAll(ogg, true);
    file = new COggFile();
    EXPECT_TRUE(file->Load(dir.Write("stream.ogg", ogg).c_str(), 0));
    source = sources.Add({file});
    EXPECT_TRUE(man.InitWith(&sources, plat::SoundOutputKind::Manual));
  }
  CVorbisActiveSound* Stream(int index) { return dynamic_cast<CVorbisActiveSound*>(man.GetSound(index)); }
  // The decoder is one segment ahead and waiting: rendering one block now
  // reads only what it has written.
  void WaitIdle(int index) {
    auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (Stream(index) && !Stream(index)->IsDecoderIdle() && std::chrono::steady_clock::now() < until)
      std::this_thread::sleep_for(std::chrono::microseconds(200));
  }
  std::vector<int16_t> Render(int index, uint32_t frames) {
    std::vector<int16_t> out;
    std::vector<int16_t> block(2 * plat::kMixBlockFrames);
    while (frames > 0) {
      uint32_t n = std::min(frames, plat::kMixBlockFrames);
      WaitIdle(index);
      man.GetDevice()->Render(block.data(), n);
      out.insert(out.end(), block.begin(), block.begin() + 2 * n);
      frames -= n;
    }
    return out;
  }
};

#define REQUIRE_ENCODER(fx)                                                              \
  if (!(fx).Setup()) SARVOK_SKIP_OR_FAIL() << "libvorbisenc is not installed: no Ogg to stream"

int PlayStream(StreamFixture& fx, bool loop) {
  ActiveSoundDesc d;
  d.Reset();
  d.bLoop = loop ? 1 : 0;
  return fx.man.Play(fx.source, d);
}

}  // namespace

TEST(OggStream, LoopingStreamWrapsWithoutAGap) {
  StreamFixture fx;
  REQUIRE_ENCODER(fx);
  ASSERT_EQ(fx.reference.size(), 2u * kFrames);
  int i = PlayStream(fx, true);
  ASSERT_GE(i, 0);
  const uint32_t total = kFrames * 5 / 2;
  std::vector<int16_t> out = fx.Render(i, total);
  size_t bad = 0;
  for (size_t k = 0; k < out.size(); ++k)
    if (out[k] != fx.reference[k % fx.reference.size()]) ++bad;
  EXPECT_EQ(bad, 0u);
  EXPECT_TRUE(fx.man.IsSoundPlaying(i));

  // Unloading the source while it streams leaves the stream's data alive.
  fx.file->Unload();
  fx.Render(i, 3 * 8192);
  fx.man.StopSound(i);
  EXPECT_FALSE(fx.man.IsSoundActive(i));
}

TEST(OggStream, OneShotStreamStopsAtItsEnd) {
  StreamFixture fx;
  REQUIRE_ENCODER(fx);
  int i = PlayStream(fx, false);
  std::vector<int16_t> out = fx.Render(i, kFrames);
  EXPECT_TRUE(std::equal(out.begin(), out.end(), fx.reference.begin()));
  uint32_t after = 0;
  bool silent = true;
  while (fx.man.IsSoundPlaying(i) && after < 8 * 8192) {
    for (int16_t s : fx.Render(i, 1024)) silent = silent && s == 0;
    after += 1024;
  }
  EXPECT_FALSE(fx.man.IsSoundPlaying(i));
  EXPECT_LE(after, 3u * 8192u);  // within a notification of its last segment
  EXPECT_TRUE(silent);
  fx.WaitIdle(i);
  TTransform t = TTransform::Identity();
  fx.man.SetListener(2.0f, t);
  EXPECT_EQ(fx.man.GetSound(i), nullptr);  // collected
}

TEST(OggStream, SeekRestartsOutputAtTheNewTime) {
  StreamFixture fx;
  REQUIRE_ENCODER(fx);
  int i = PlayStream(fx, true);
  fx.Render(i, 5000);
  fx.WaitIdle(i);
  fx.Stream(i)->SeekToTime(0.25);
  std::vector<int16_t> out = fx.Render(i, 4000);
  EXPECT_TRUE(std::equal(out.begin(), out.end(), fx.reference.begin() + 2 * 11025));
  // A negative time changes nothing: the stream goes on where it was.
  fx.WaitIdle(i);
  EXPECT_FALSE(fx.Stream(i)->SeekToTime(-1.0));
  out = fx.Render(i, 1000);
  EXPECT_TRUE(std::equal(out.begin(), out.end(), fx.reference.begin() + 2 * (11025 + 4000)));
}

TEST(OggStream, PauseDuringTheRefillHoldsTheStreamUntilResumed) {
  StreamFixture fx;
  REQUIRE_ENCODER(fx);
  int i = PlayStream(fx, true);
  CVorbisActiveSound* s = fx.Stream(i);
  s->Pause();
  EXPECT_FALSE(s->IsPlaying());
  EXPECT_TRUE(fx.man.IsSoundActive(i));
  std::vector<int16_t> out = fx.Render(i, 2048);
  EXPECT_TRUE(std::all_of(out.begin(), out.end(), [](int16_t v) { return v == 0; }));
  s->Resume();
  EXPECT_TRUE(s->IsPlaying());
  out = fx.Render(i, 2048);
  EXPECT_TRUE(std::equal(out.begin(), out.end(), fx.reference.begin()));
}

TEST(OggStream, StreamWithoutSamplesStopsLoopingAndEnds) {
  StreamFixture fx;
  if (!fx.Setup(0)) SARVOK_SKIP_OR_FAIL() << "libvorbisenc is not installed: no Ogg to stream";
  int i = PlayStream(fx, true);
  ASSERT_GE(i, 0);
  uint32_t rendered = 0;
  while (fx.man.IsSoundPlaying(i) && rendered < 20 * 8192) {
    fx.Render(i, 1024);
    rendered += 1024;
  }
  EXPECT_FALSE(fx.man.IsSoundPlaying(i));
}

TEST(OggStream, DamagedStreamStillEnds) {
  StreamFixture fx;
  if (!fx.Setup(kFrames, 40)) SARVOK_SKIP_OR_FAIL() << "libvorbisenc is not installed: no Ogg to stream";
  int i = PlayStream(fx, false);
  ASSERT_GE(i, 0);
  uint32_t rendered = 0;
  while (fx.man.IsSoundPlaying(i) && rendered < 20 * 8192) {
    fx.Render(i, 1024);
    rendered += 1024;
  }
  EXPECT_FALSE(fx.man.IsSoundPlaying(i));
  EXPECT_GE(rendered, 8192u);  // the sound before the damage was heard
}

// Two files of oggenc, 0.2 s of 44.1 kHz stereo then 0.2 s of 22.05 kHz
// mono, joined with cat: the second part cannot go into the first one's
// buffer, so the stream ends where it begins, or starts over when looping.
TEST(OggStream, ChainedPartOfAnotherFormatEndsTheStream) {
  const std::vector<uint8_t> ogg = ReadFixture("audio/data/chained.ogg");
  ASSERT_FALSE(ogg.empty());
  for (bool loop : {false, true}) {
    SCOPED_TRACE(loop ? "looping" : "one-shot");
    StreamFixture fx;
    testing::internal::CaptureStderr();
    fx.SetupFrom(ogg);
    const std::string log = testing::internal::GetCapturedStderr();
    EXPECT_NE(log.find("changes to 1 channels at 22050 Hz in its part 2 of 2"), std::string::npos) << log;
    const size_t frames = fx.reference.size() / 2;
    ASSERT_EQ(frames, 8820u);
    int i = PlayStream(fx, loop);
    ASSERT_GE(i, 0);
    std::vector<int16_t> out = fx.Render(i, uint32_t(frames * 5 / 2));
    size_t bad = 0;
    for (size_t k = 0; k < out.size(); ++k) {
      const int16_t want = loop || k < fx.reference.size() ? fx.reference[k % fx.reference.size()] : 0;
      bad += out[k] != want;
    }
    EXPECT_EQ(bad, 0u);
    uint32_t after = 0;
    while (!loop && fx.man.IsSoundPlaying(i) && after < 8 * 8192) {
      fx.Render(i, 1024);
      after += 1024;
    }
    EXPECT_EQ(fx.man.IsSoundPlaying(i), loop);
  }
}

TEST(OggStream, FilesThatAreNotOggPlayNothing) {
  CTempDir dir;
  COggFile bad;
  EXPECT_FALSE(bad.Load(dir.Write("bad.ogg", std::vector<uint8_t>(5000, 0x42)).c_str(), 0));
  EXPECT_FALSE(bad.IsLoaded());
  COggFile missing;
  EXPECT_FALSE(missing.Load(dir.File("none.ogg").c_str(), 0));
  dir.Write("none.ogg", std::vector<uint8_t>(10, 0));
  EXPECT_FALSE(missing.Load(dir.File("none.ogg").c_str(), 0));  // a failed open is not tried again

  CFakeSources sources;
  auto* file = new COggFile();
  file->Load(dir.File("bad.ogg").c_str(), 0);
  int id = sources.Add({file});
  CSoundMan man;
  ASSERT_TRUE(man.InitWith(&sources, plat::SoundOutputKind::Manual));
  ActiveSoundDesc d;
  EXPECT_EQ(man.Play(id, d), -1);
}

TEST(OggStream, SeekCallbackRefusesTargetsOutsideTheData) {
  uint8_t data[100] = {};
  int64_t pos = 40;
  OggMemorySource src;
  src.pData = data;
  src.nDataSize = 100;
  src.pReadPosition = &pos;
  struct Case {
    ogg_int64_t offset;
    int whence;
    int result;
    int64_t pos;
  } cases[] = {{-1, SEEK_SET, -1, 40}, {101, SEEK_SET, -1, 40}, {100, SEEK_SET, 0, 100},
               {-50, SEEK_CUR, -1, 40}, {10, SEEK_CUR, 0, 50},  {-10, SEEK_END, 0, 90},
               {1, SEEK_END, -1, 40},   {0, 7, -1, 40}};
  for (const Case& c : cases) {
    pos = 40;
    EXPECT_EQ(OggSeekCallback(&src, c.offset, c.whence), c.result) << c.offset << " " << c.whence;
    EXPECT_EQ(pos, c.pos) << c.offset << " " << c.whence;
  }
  uint8_t dst[64];
  pos = 90;
  EXPECT_EQ(OggReadCallback(dst, 4, 10, &src), 2u);  // cut to what is left, whole items only
  EXPECT_EQ(pos, 98);
  EXPECT_EQ(OggReadCallback(dst, 0, 10, &src), 0u);
  EXPECT_EQ(OggTellCallback(&src), 98);
}
