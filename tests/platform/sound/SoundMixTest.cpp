// The software mixer checked offline: what comes out of the mix against the
// volume, pan and frequency formulas, duplicates, controls and notifications.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "platform/sound/SoundDevice.h"

using namespace plat;

namespace {

// The block size and byte rate are derived from the other values, so they agree with each other: 2
// channels of 16 bits at 44100 Hz give a 4-byte block and 176400 bytes per second. Nothing is
// checked here, which lets a test ask for 24 bits or three channels and leave the refusal to the
// device.
WaveFormat Pcm(uint16_t channels, uint32_t rate, uint16_t bits) {
  WaveFormat f;
  f.wFormatTag = kWaveFormatPcm;
  f.nChannels = channels;
  f.nSamplesPerSec = rate;
  f.wBitsPerSample = bits;
  f.nBlockAlign = static_cast<uint16_t>(channels * bits / 8);
  f.nAvgBytesPerSec = rate * f.nBlockAlign;
  return f;
}

constexpr uint32_t kAllControls = kBufferCtrlVolume | kBufferCtrlPan | kBufferCtrlFrequency | kBufferCtrlPositionNotify;

// Owns a device whose mix the tests advance by calling Render, so ends and cursor positions can be
// checked to the exact frame. Buffers are handed out as raw pointers, and the tests give them up
// with Release while the device still exists.
struct Fixture {
  std::unique_ptr<CSoundDevice> device = CSoundDevice::Create(SoundOutputKind::Manual);

  // The sample count covers all channels together: 4096 samples make 8192 bytes, which is 4096
  // mono frames but 2048 stereo ones.
  CSoundBuffer* Make16(const std::vector<int16_t>& samples, uint16_t channels, uint32_t rate,
                       uint32_t flags = kAllControls) {
    SoundBufferDesc d;
    d.dwFlags = flags;
    d.format = Pcm(channels, rate, 16);
    d.dwBufferBytes = static_cast<uint32_t>(samples.size() * 2);
    CSoundBuffer* b = nullptr;
    EXPECT_EQ(device->CreateSoundBuffer(d, &b), kSoundOk);
    Fill(b, samples.data(), d.dwBufferBytes);
    return b;
  }
  // Returns void because the ASSERT macros leave the function with a plain return. The lock starts
  // at offset 0 and doesn't run past the end, so the first region holds everything and the second
  // needs no copy.
  static void Fill(CSoundBuffer* b, const void* src, uint32_t bytes) {
    void *p1, *p2;
    uint32_t n1, n2;
    ASSERT_EQ(b->Lock(0, bytes, &p1, &n1, &p2, &n2, 0), kSoundOk);
    std::memcpy(p1, src, n1);
    EXPECT_EQ(b->Unlock(p1, n1, p2, n2), kSoundOk);
  }
  // Output is interleaved stereo whatever the buffer's own channel count, so frame i has its left
  // sample at 2 * i and its right one at 2 * i + 1.
  std::vector<int16_t> Render(uint32_t frames) {
    std::vector<int16_t> out(frames * 2);
    device->Render(out.data(), frames);
    return out;
  }
};

bool IsPlaying(CSoundBuffer* b) {
  uint32_t s = 0;
  b->GetStatus(&s);
  return (s & kStatusPlaying) != 0;
}

}  // namespace

TEST(SoundMix, VolumeAndPanFollowTheDecibelLaw) {
  // Volume and pan count hundredths of a decibel, so the gain is 10^(value / 2000): -600 gives
  // about 0.501 and -2000 gives 0.1. The two gains multiply: volume -2000 with pan 2000 leaves 0.1
  // x 0.1 = 0.01 on the left, or 200 out of 20000, and 0.1 on the right.
  struct Case {
    int volume, pan;
    double left, right;
  } cases[] = {
      {0, 0, 1.0, 1.0},
      {-600, 0, std::pow(10.0, -0.3), std::pow(10.0, -0.3)},
      {-2000, 0, 0.1, 0.1},
      {-10000, 0, 0.0, 0.0},
      {0, 600, std::pow(10.0, -0.3), 1.0},     // positive pan quietens the left side
      {0, -2000, 1.0, 0.1},
      {0, 10000, 0.0, 1.0},
      {0, -10000, 1.0, 0.0},
      {-2000, 2000, 0.01, 0.1},
  };
  for (const Case& c : cases) {
    Fixture fx;
    CSoundBuffer* b = fx.Make16(std::vector<int16_t>(64, 20000), 1, 44100);
    ASSERT_EQ(b->SetVolume(c.volume), kSoundOk);
    ASSERT_EQ(b->SetPan(c.pan), kSoundOk);
    b->Play(kPlayLooping);
    auto out = fx.Render(16);
    // Entries 20 and 21 are the two sides of frame 10. The source is constant, so the gain alone
    // decides them, and the tolerance of 1 absorbs rounding.
    EXPECT_NEAR(out[20], 20000 * c.left, 1.0) << c.volume << " " << c.pan;
    EXPECT_NEAR(out[21], 20000 * c.right, 1.0) << c.volume << " " << c.pan;
    b->Release();
  }
}

TEST(SoundMix, FrequencyResamplesByLinearInterpolation) {
  Fixture fx;
  // Two frames played at half the output rate: every other output frame
  // lies halfway between them, and the loop joins the last to the first.
  CSoundBuffer* b = fx.Make16({0, 10000}, 1, 22050);
  b->Play(kPlayLooping);
  auto out = fx.Render(8);
  const int expect[] = {0, 5000, 10000, 5000, 0, 5000, 10000, 5000};
  for (int i = 0; i < 8; ++i) EXPECT_EQ(out[2 * i], expect[i]) << i;

  // A 22050 Hz one-shot of 1000 frames lasts 2000 output frames, and 1000
  // once its frequency is set to the output rate.
  CSoundBuffer* c = fx.Make16(std::vector<int16_t>(1000, 100), 1, 22050);
  // The looping voice has to be silent before the zero check below, which would otherwise pick up
  // its samples.
  b->Stop();
  c->Play(0);
  // At half a source frame per output frame, 1999 frames bring the cursor to 999.5, still inside
  // the sound; one more reaches 1000 and ends it.
  fx.Render(1999);
  EXPECT_TRUE(IsPlaying(c));
  fx.Render(1);
  EXPECT_FALSE(IsPlaying(c));
  ASSERT_EQ(c->SetFrequency(44100), kSoundOk);
  // The sound has run to its end, so this also shows that playing it again starts from the
  // beginning: it lasts a full 1000 frames once more.
  c->Play(0);
  fx.Render(999);
  EXPECT_TRUE(IsPlaying(c));
  fx.Render(1);
  EXPECT_FALSE(IsPlaying(c));
  EXPECT_EQ(fx.Render(4)[0], 0);  // nothing after the end
  uint32_t hz = 0;
  // Zero is a request for the format's own rate, not an error, so the frequency set above gives
  // way to 22050.
  EXPECT_EQ(c->SetFrequency(0), kSoundOk);
  c->GetFrequency(&hz);
  EXPECT_EQ(hz, 22050u);
  EXPECT_EQ(c->SetFrequency(99), kSoundErrInvalidParam);
  EXPECT_EQ(c->SetFrequency(100001), kSoundErrInvalidParam);
  b->Release();
  c->Release();
}

TEST(SoundMix, EightBitStereoIsCentredAndKeepsItsChannels) {
  Fixture fx;
  SoundBufferDesc d;
  d.dwFlags = kAllControls;
  d.format = Pcm(2, 44100, 8);
  d.dwBufferBytes = 8;
  CSoundBuffer* b = nullptr;
  ASSERT_EQ(fx.device->CreateSoundBuffer(d, &b), kSoundOk);
  // Eight-bit samples are unsigned with 0x80 as silence, and widening multiplies the distance from
  // it by 256: 0xFF gives 127 x 256 = 32512 and 0x00 gives -128 x 256 = -32768. The loud values
  // sit on opposite sides in the two frames, so swapped channels would show.
  const uint8_t pcm[8] = {0x80, 0xFF, 0x00, 0x80, 0x80, 0xFF, 0x00, 0x80};
  Fixture::Fill(b, pcm, 8);
  b->Play(kPlayLooping);
  auto out = fx.Render(2);
  EXPECT_EQ(out[0], 0);
  EXPECT_EQ(out[1], 127 * 256);
  EXPECT_EQ(out[2], -32768);
  EXPECT_EQ(out[3], 0);
  b->Release();
}

TEST(SoundMix, MixOfLoudVoicesClipsInsteadOfWrapping) {
  Fixture fx;
  CSoundBuffer* a = fx.Make16(std::vector<int16_t>(64, 30000), 1, 44100);
  CSoundBuffer* b = fx.Make16(std::vector<int16_t>(64, 30000), 1, 44100);
  a->Play(kPlayLooping);
  b->Play(kPlayLooping);
  // The sum is 60000; kept in 16 bits it would wrap to -5536, heard as a loud crack, instead of
  // stopping at 32767.
  EXPECT_EQ(fx.Render(4)[2], 32767);
  a->Release();
  b->Release();
}

TEST(SoundMix, DuplicatesShareSamplesAndPlayOverlapped) {
  Fixture fx;
  // Each sample's value is its own index, so the output tells directly which source frame was
  // played.
  std::vector<int16_t> ramp(4096);
  for (size_t i = 0; i < ramp.size(); ++i) ramp[i] = static_cast<int16_t>(i);
  CSoundBuffer* a = fx.Make16(ramp, 1, 44100);
  a->SetVolume(-600);
  CSoundBuffer* dup = nullptr;
  ASSERT_EQ(fx.device->DuplicateSoundBuffer(a, &dup), kSoundOk);
  int vol = 0;
  dup->GetVolume(&vol);
  EXPECT_EQ(vol, -600);  // starts with the original's settings
  // Both voices go to full volume so that the sums below are exact; the duplicate's volume is set
  // apart from the original's.
  dup->SetVolume(0);
  a->SetVolume(0);

  a->Play(0);
  fx.Render(100);
  dup->Play(0);  // its own cursor, from 0
  auto out = fx.Render(10);
  // The original has reached frame 100 while the duplicate starts at 0, so the first sum is 100 +
  // 0 and the tenth is 109 + 9 = 118.
  for (int i = 0; i < 10; ++i) EXPECT_EQ(out[2 * i], (100 + i) + i) << i;

  // Releasing the original leaves the duplicate's samples alive.
  a->Release();
  out = fx.Render(2);
  // With the original gone the duplicate plays alone, and its next frame is 10.
  EXPECT_EQ(out[0], 10);
  dup->Release();
}

TEST(SoundMix, ControlsAreRefusedWithoutTheirFlags) {
  Fixture fx;
  CSoundBuffer* b = fx.Make16(std::vector<int16_t>(64, 0), 1, 44100, kBufferStatic | kBufferCtrlVolume);
  // Volume can only attenuate: 0 is full and -10000 the lowest value, so 1 and -10001 are the
  // first ones refused on either side.
  EXPECT_EQ(b->SetVolume(-100), kSoundOk);
  EXPECT_EQ(b->SetVolume(1), kSoundErrInvalidParam);
  EXPECT_EQ(b->SetVolume(-10001), kSoundErrInvalidParam);
  EXPECT_EQ(b->SetPan(100), kSoundErrControlUnavail);
  EXPECT_EQ(b->SetFrequency(22050), kSoundErrControlUnavail);
  SoundNotify n;
  n.event = std::make_shared<CSoundEvent>();
  // A missing notification flag is reported with a different code from a missing pan or frequency
  // flag, so a caller comparing codes has to know both.
  EXPECT_EQ(b->SetNotificationPositions(1, &n), kSoundErrNoInterface);
  b->Release();
}

TEST(SoundMix, OnlyPlayablePcmMakesABuffer) {
  Fixture fx;
  struct Case {
    const char* what;
    WaveFormat format;
    uint32_t bytes;
    SoundResult expect;
  } cases[] = {
      {"16-bit stereo", Pcm(2, 48000, 16), 4096, kSoundOk},
      {"8-bit mono", Pcm(1, 11025, 8), 4096, kSoundOk},
      {"24-bit", Pcm(1, 44100, 24), 4096, kSoundErrBadFormat},
      {"three channels", Pcm(3, 44100, 16), 4096, kSoundErrBadFormat},
      {"rate below 100", Pcm(1, 99, 16), 4096, kSoundErrBadFormat},
      {"too small", Pcm(1, 44100, 16), 2, kSoundErrInvalidParam},
  };
  WaveFormat floatTag = Pcm(1, 44100, 16);
  floatTag.wFormatTag = 3;
  WaveFormat badAlign = Pcm(2, 44100, 16);
  // Two channels of 16 bits need a 4-byte block, so 2 contradicts the other fields although each
  // value is plausible alone.
  badAlign.nBlockAlign = 2;
  for (const Case& c : cases) {
    SoundBufferDesc d;
    d.format = c.format;
    d.dwBufferBytes = c.bytes;
    CSoundBuffer* b = nullptr;
    EXPECT_EQ(fx.device->CreateSoundBuffer(d, &b), c.expect) << c.what;
    // A refusal must leave the caller's pointer null, since callers may use it to decide whether
    // there is something to release.
    EXPECT_EQ(b != nullptr, c.expect == kSoundOk) << c.what;
    if (b) b->Release();
  }
  for (const WaveFormat& f : {floatTag, badAlign}) {
    SoundBufferDesc d;
    d.format = f;
    d.dwBufferBytes = 4096;
    CSoundBuffer* b = nullptr;
    EXPECT_EQ(fx.device->CreateSoundBuffer(d, &b), kSoundErrBadFormat);
  }
}

TEST(SoundMix, LockWrapsIntoTwoRegionsAndCursorsFollowTheMix) {
  Fixture fx;
  CSoundBuffer* b = fx.Make16(std::vector<int16_t>(4096, 0), 2, 44100);  // 8192 bytes
  void *p1, *p2;
  uint32_t n1, n2;
  // 8000 + 400 passes the end at 8192, so 192 bytes lie before it and the other 208 start again at
  // offset 0.
  ASSERT_EQ(b->Lock(8000, 400, &p1, &n1, &p2, &n2, 0), kSoundOk);
  EXPECT_EQ(n1, 192u);
  EXPECT_EQ(n2, 208u);
  EXPECT_NE(p2, nullptr);
  EXPECT_EQ(b->Unlock(p1, n1, p2, n2), kSoundOk);
  // A length may wrap but an offset may not: 8192 is one past the last byte and isn't treated as
  // 0.
  EXPECT_EQ(b->Lock(8192, 4, &p1, &n1, &p2, &n2, 0), kSoundErrInvalidParam);

  uint32_t play = 0, write = 0;
  b->Play(kPlayLooping);
  fx.Render(100);
  b->GetCurrentPosition(&play, &write);
  EXPECT_EQ(play, 400u);
  EXPECT_EQ(write, 400u + 1024u * 4u);  // one mix block ahead
  b->Stop();
  // Mixing goes on while the buffer is stopped, and must not move its cursor.
  fx.Render(100);
  b->GetCurrentPosition(&play, &write);
  EXPECT_EQ(play, 400u);  // stop keeps the position
  EXPECT_EQ(write, 400u);
  b->Play(kPlayLooping);
  fx.Render(2000);  // 400 + 8000 bytes wraps round the 8192-byte buffer
  b->GetCurrentPosition(&play, &write);
  EXPECT_EQ(play, 208u);
  b->Release();
}

TEST(SoundMix, NotificationsFireOnCrossingAndOnAStartExactlyAtTheOffset) {
  Fixture fx;
  CSoundBuffer* b = fx.Make16(std::vector<int16_t>(3 * 1024, 0), 1, 44100);  // 6144 bytes
  auto e0 = std::make_shared<CSoundEvent>();
  auto e1 = std::make_shared<CSoundEvent>();
  SoundNotify n[2];
  n[0].dwOffset = 0;
  n[0].event = e0;
  n[1].dwOffset = 2048;
  n[1].event = e1;
  ASSERT_EQ(b->SetNotificationPositions(2, n), kSoundOk);

  b->Play(kPlayLooping);
  // A successful wait uses up the signal, which is why later checks can expect false on the same
  // event. A timeout of 0 asks without blocking.
  EXPECT_TRUE(e0->Wait(0));  // started on offset 0
  EXPECT_FALSE(e1->Wait(0));
  // 1023 mono frames end at byte 2046, one frame short of the offset.
  fx.Render(1023);
  EXPECT_FALSE(e1->Wait(0));
  fx.Render(1);  // the cursor reaches byte 2048
  EXPECT_TRUE(e1->Wait(0));
  EXPECT_FALSE(e0->Wait(0));
  // 2048 frames are 4096 bytes, and 2048 + 4096 = 6144 is exactly the buffer's length, so the
  // cursor lands on 0.
  fx.Render(2048);  // round the end of the buffer to 0 again
  EXPECT_TRUE(e0->Wait(0));
  EXPECT_FALSE(e1->Wait(0));

  b->Stop();
  b->SetCurrentPosition(100);
  b->Play(kPlayLooping);
  EXPECT_FALSE(e0->Wait(0));  // not started on an offset
  b->Release();
}
