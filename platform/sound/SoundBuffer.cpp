/*
 * Holds one playing voice: a cursor, gains and notification offsets over shared PCM samples.
 * Callers change this state under the buffer's lock, and the mixer's thread enters through
 * MixBlock, which takes the same lock, resamples into the shared accumulator, stores the new
 * cursor and signals the events it passed. The lock covers the state, not the sample bytes, which
 * callers write directly through the pointers from Lock. LeadBytes, UpdateGains and SignalCrossed
 * take no lock themselves, as the mutex is not recursive.
 */
#include "platform/sound/SoundBuffer.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/sound/SoundMixer.h"

namespace plat {

namespace {

// Hundredths of a decibel to a linear factor; the floor is silence.
float AttenuationGain(int hundredthsDb) {
  if (hundredthsDb <= kVolumeMin) return 0.0f;
  // Dividing by 2000 combines the hundredths with the 20 dB per factor of ten: -2000 is -20 dB,
  // which gives 0.1.
  return std::pow(10.0f, static_cast<float>(hundredthsDb) / 2000.0f);
}

template <int Bits>
inline float SampleAt(const uint8_t* p) {
  if constexpr (Bits == 8) {
    // Recentres unsigned 8-bit samples and scales them to the 16-bit range, so 0 becomes -32768,
    // 128 becomes 0 and 255 becomes 32512. Both depths then share the same gains.
    return (static_cast<float>(p[0]) - 128.0f) * 256.0f;
  } else {
    int16_t v;
    std::memcpy(&v, p, 2);  // samples are little-endian, as is the host
    return static_cast<float>(v);
  }
}

struct VoiceRun {
  uint64_t pos;        // 32.32 frames
  uint64_t wraps;      // how often the cursor went round
  bool ended;
};

// Linear interpolation between neighbouring frames; the neighbour of the last
// frame is the first one when looping, else the last frame itself.
template <int Bits, int Channels>
VoiceRun MixVoice(const uint8_t* data, uint32_t frameCount, bool looping, uint64_t pos, uint64_t step,
                  float gainLeft, float gainRight, float* out, uint32_t frames) {
  constexpr int kBytes = Bits / 8;
  constexpr int kAlign = kBytes * Channels;
  const uint64_t end = static_cast<uint64_t>(frameCount) << 32;
  VoiceRun run{pos, 0, false};
  // The top 24 bits of the fraction are plenty and convert from a signed int.
  constexpr float kFracScale = 1.0f / 16777216.0f;
  // Adds to out and never overwrites it, since other voices mix into the same block. With a 22050
  // Hz source and 44100 Hz output, step is half a frame (0x80000000), so every second output frame
  // falls midway between two source frames.
  for (uint32_t i = 0; i < frames; ++i) {
    uint32_t f = static_cast<uint32_t>(run.pos >> 32);
    float t = static_cast<float>(static_cast<int32_t>((run.pos >> 8) & 0xFFFFFF)) * kFracScale;
    uint32_t g = f + 1;
    if (g >= frameCount) g = looping ? 0 : f;
    const uint8_t* a = data + static_cast<size_t>(f) * kAlign;
    const uint8_t* b = data + static_cast<size_t>(g) * kAlign;
    float l0 = SampleAt<Bits>(a);
    float l1 = SampleAt<Bits>(b);
    float left = l0 + (l1 - l0) * t;
    float right = left;
    if constexpr (Channels == 2) {
      float r0 = SampleAt<Bits>(a + kBytes);
      float r1 = SampleAt<Bits>(b + kBytes);
      right = r0 + (r1 - r0) * t;
    }
    out[2 * i] += left * gainLeft;
    out[2 * i + 1] += right * gainRight;
    run.pos += step;
    if (run.pos >= end) {
      if (!looping) {
        // The cursor returns to 0, so a later Play starts from the beginning. The rest of the
        // block keeps what other voices put there.
        run.ended = true;
        run.pos = 0;
        break;
      }
      // Division handles a step longer than the whole buffer, which may go round several times at
      // once. With 100 frames, a position of 100.5 gives one wrap and continues at 0.5, so the
      // fraction carries over the seam.
      run.wraps += run.pos / end;
      run.pos %= end;
    }
  }
  return run;
}

}  // namespace

CSoundBuffer::CSoundBuffer(std::shared_ptr<CSoundMixer> m, const SoundBufferDesc& desc,
                           std::shared_ptr<std::vector<uint8_t>> s)
    : mixer(std::move(m)), samples(std::move(s)), format(desc.format), uFlags(desc.dwFlags),
      uBytes(desc.dwBufferBytes) {
  uFrames = uBytes / format.nBlockAlign;
}

uint32_t CSoundBuffer::AddRef() {
  std::lock_guard<std::mutex> g(lock);
  return static_cast<uint32_t>(++iRefs);
}

// The count drops under the lock, but Remove runs after it is released. Render takes the list lock
// first and then each buffer's lock, so holding this one across Remove could deadlock. The mutex
// must also be unlocked before delete destroys it.
uint32_t CSoundBuffer::Release() {
  int left;
  {
    std::lock_guard<std::mutex> g(lock);
    left = --iRefs;
  }
  if (left > 0) return static_cast<uint32_t>(left);
  // Unhooking waits for a mix in progress, so the mixer never sees a freed
  // buffer.
  mixer->Remove(this);
  delete this;
  return 0;
}

// Splits a span that runs past the end. In a 1000-byte buffer, offset 900 with 300 bytes gives 100
// bytes at 900 and 200 bytes at the start. A span longer than the buffer is refused, so the two
// regions never overlap.
SoundResult CSoundBuffer::Lock(uint32_t offset, uint32_t bytes, void** ptr1, uint32_t* bytes1, void** ptr2,
                               uint32_t* bytes2, uint32_t flags) {
  if (!ptr1 || !bytes1) return kSoundErrInvalidParam;
  if (flags & kLockEntireBuffer) {
    offset = 0;
    bytes = uBytes;
  } else if (flags & kLockFromWriteCursor) {
    uint32_t play = 0;
    // The write cursor replaces the caller's offset; bytes still comes from the caller.
    GetCurrentPosition(&play, &offset);
  }
  if (offset >= uBytes || bytes == 0 || bytes > uBytes) return kSoundErrInvalidParam;
  uint8_t* base = samples->data();
  uint32_t first = std::min(bytes, uBytes - offset);
  *ptr1 = base + offset;
  *bytes1 = first;
  uint32_t rest = bytes - first;
  if (ptr2) *ptr2 = rest ? base : nullptr;
  if (bytes2) *bytes2 = rest;
  return kSoundOk;
}

SoundResult CSoundBuffer::Unlock(void* ptr1, uint32_t bytes1, void* ptr2, uint32_t bytes2) {
  const uint8_t* base = samples->data();
  // A null pointer is accepted only with length zero, which matches the second region Lock returns
  // when nothing wraps.
  auto inside = [&](void* p, uint32_t n) {
    if (!p) return n == 0;
    const uint8_t* q = static_cast<const uint8_t*>(p);
    return q >= base && q + n <= base + uBytes;
  };
  if (!inside(ptr1, bytes1) || !inside(ptr2, bytes2)) return kSoundErrInvalidParam;
  return kSoundOk;
}

SoundResult CSoundBuffer::Play(uint32_t flags) {
  std::lock_guard<std::mutex> g(lock);
  bLooping = (flags & kPlayLooping) != 0;
  // On a buffer already playing, only the looping flag changes. A fresh start signals events at
  // the current offset here, because SignalCrossed leaves out the byte it starts from.
  if (!bPlaying) {
    bPlaying = true;
    uint32_t at = uFrame * format.nBlockAlign;
    for (const SoundNotify& n : notifies) {
      if (n.dwOffset == at && n.event) n.event->Set();
    }
  }
  return kSoundOk;
}

SoundResult CSoundBuffer::Stop() {
  std::lock_guard<std::mutex> g(lock);
  bPlaying = false;
  return kSoundOk;
}

SoundResult CSoundBuffer::SetCurrentPosition(uint32_t offset) {
  if (offset >= uBytes) return kSoundErrInvalidParam;
  std::lock_guard<std::mutex> g(lock);
  // Rounds down to a whole frame: with 4-byte frames, offset 7 lands on frame 1. The play state is
  // left alone, so a playing buffer simply jumps.
  uFrame = offset / format.nBlockAlign;
  uFraction = 0;
  return kSoundOk;
}

// Source bytes one mix block consumes, with frames rounded up. At 22050 Hz into 44100 Hz, 1024
// output frames need 512 source frames, or 2048 bytes at 4 bytes each. The cap at one frame less
// than the buffer keeps the write cursor from lapping round onto the play cursor.
uint32_t CSoundBuffer::LeadBytes(uint32_t outRate) const {
  uint64_t rate = uFrequency ? uFrequency : format.nSamplesPerSec;
  uint64_t frames = (static_cast<uint64_t>(kMixBlockFrames) * rate + outRate - 1) / outRate;
  uint64_t bytes = frames * format.nBlockAlign;
  return static_cast<uint32_t>(std::min<uint64_t>(bytes, uBytes - format.nBlockAlign));
}

SoundResult CSoundBuffer::GetCurrentPosition(uint32_t* play, uint32_t* write) const {
  std::lock_guard<std::mutex> g(lock);
  uint32_t p = uFrame * format.nBlockAlign;
  if (play) *play = p;
  // While stopped nothing is about to be read, so both cursors coincide.
  if (write) *write = bPlaying ? (p + LeadBytes(mixer->GetOutputRate())) % uBytes : p;
  return kSoundOk;
}

SoundResult CSoundBuffer::GetStatus(uint32_t* status) const {
  if (!status) return kSoundErrInvalidParam;
  std::lock_guard<std::mutex> g(lock);
  *status = 0;
  if (bPlaying) *status = kStatusPlaying | (bLooping ? kStatusLooping : 0);
  return kSoundOk;
}

// Pan only attenuates the opposite side. Volume -2000 gives 0.1 on both sides, and pan 2000 then
// lowers the left to 0.01 while the right stays at 0.1. It must run after each change of iVolume
// or iPan, since MixBlock reads just the stored gains.
void CSoundBuffer::UpdateGains() {
  float g = AttenuationGain(iVolume);
  fGainLeft = g;
  fGainRight = g;
  if (iPan > 0) fGainLeft *= AttenuationGain(-iPan);
  if (iPan < 0) fGainRight *= AttenuationGain(iPan);
}

SoundResult CSoundBuffer::SetVolume(int volume) {
  if (!(uFlags & kBufferCtrlVolume)) return kSoundErrControlUnavail;
  if (volume < kVolumeMin || volume > kVolumeMax) return kSoundErrInvalidParam;
  std::lock_guard<std::mutex> g(lock);
  iVolume = volume;
  UpdateGains();
  return kSoundOk;
}

SoundResult CSoundBuffer::GetVolume(int* volume) const {
  if (!(uFlags & kBufferCtrlVolume)) return kSoundErrControlUnavail;
  if (!volume) return kSoundErrInvalidParam;
  std::lock_guard<std::mutex> g(lock);
  *volume = iVolume;
  return kSoundOk;
}

SoundResult CSoundBuffer::SetPan(int pan) {
  if (!(uFlags & kBufferCtrlPan)) return kSoundErrControlUnavail;
  if (pan < kPanLeft || pan > kPanRight) return kSoundErrInvalidParam;
  std::lock_guard<std::mutex> g(lock);
  iPan = pan;
  UpdateGains();
  return kSoundOk;
}

SoundResult CSoundBuffer::GetPan(int* pan) const {
  if (!(uFlags & kBufferCtrlPan)) return kSoundErrControlUnavail;
  if (!pan) return kSoundErrInvalidParam;
  std::lock_guard<std::mutex> g(lock);
  *pan = iPan;
  return kSoundOk;
}

SoundResult CSoundBuffer::SetFrequency(uint32_t hz) {
  if (!(uFlags & kBufferCtrlFrequency)) return kSoundErrControlUnavail;
  if (hz != kFrequencyOriginal && (hz < kFrequencyMin || hz > kFrequencyMax)) return kSoundErrInvalidParam;
  std::lock_guard<std::mutex> g(lock);
  // The next block picks up the new rate; the cursor stays where it is.
  uFrequency = hz;
  return kSoundOk;
}

SoundResult CSoundBuffer::GetFrequency(uint32_t* hz) const {
  if (!(uFlags & kBufferCtrlFrequency)) return kSoundErrControlUnavail;
  if (!hz) return kSoundErrInvalidParam;
  std::lock_guard<std::mutex> g(lock);
  *hz = uFrequency ? uFrequency : format.nSamplesPerSec;
  return kSoundOk;
}

SoundResult CSoundBuffer::SetNotificationPositions(uint32_t count, const SoundNotify* list) {
  if (!(uFlags & kBufferCtrlPositionNotify)) return kSoundErrNoInterface;
  if (count && !list) return kSoundErrInvalidParam;
  // The whole list is checked before anything is replaced, so a bad entry leaves the old list
  // intact. SignalCrossed relies on the events being non-null. A count of zero clears the list.
  for (uint32_t i = 0; i < count; ++i) {
    if (list[i].dwOffset >= uBytes || !list[i].event) return kSoundErrInvalidParam;
  }
  std::lock_guard<std::mutex> g(lock);
  if (bPlaying) return kSoundErrInvalidCall;
  notifies.assign(list, list + count);
  return kSoundOk;
}

// Signals offsets after fromByte up to and including toByte, each at most once per call. In a
// 400-byte buffer going from 360 to 440, offset 0 recurs at 400 and is signalled, while offset 360
// next occurs at 760 and is not.
void CSoundBuffer::SignalCrossed(uint64_t fromByte, uint64_t toByte) {
  for (const SoundNotify& n : notifies) {
    uint64_t o = n.dwOffset;
    // First occurrence of the offset past fromByte on the unwrapped line.
    uint64_t k = fromByte >= o ? (fromByte - o) / uBytes + 1 : 0;
    if (o + k * uBytes <= toByte) n.event->Set();
  }
}

void CSoundBuffer::MixBlock(float* out, uint32_t frames, uint32_t outRate) {
  std::lock_guard<std::mutex> g(lock);
  if (!bPlaying || uFrames == 0) return;
  uint64_t rate = uFrequency ? uFrequency : format.nSamplesPerSec;
  // Source frames per output frame in 32.32 fixed point. The accepted rates stay below 2^17, so
  // the shift fits easily in 64 bits.
  uint64_t step = (rate << 32) / outRate;
  uint64_t pos = (static_cast<uint64_t>(uFrame) << 32) | uFraction;
  const uint8_t* data = samples->data();
  VoiceRun run;
  bool stereo = format.nChannels == 2;
  if (format.wBitsPerSample == 16) {
    run = stereo ? MixVoice<16, 2>(data, uFrames, bLooping, pos, step, fGainLeft, fGainRight, out, frames)
                 : MixVoice<16, 1>(data, uFrames, bLooping, pos, step, fGainLeft, fGainRight, out, frames);
  } else {
    run = stereo ? MixVoice<8, 2>(data, uFrames, bLooping, pos, step, fGainLeft, fGainRight, out, frames)
                 : MixVoice<8, 1>(data, uFrames, bLooping, pos, step, fGainLeft, fGainRight, out, frames);
  }
  uint32_t oldFrame = uFrame;
  uFrame = static_cast<uint32_t>(run.pos >> 32);
  uFraction = static_cast<uint32_t>(run.pos);
  if (run.ended) {
    bPlaying = false;
    return;
  }
  if (!notifies.empty()) {
    uint64_t align = format.nBlockAlign;
    uint64_t from = oldFrame * align;
    // Wraps are added back so the end lies on one unwrapped line with the start. From frame 90 of
    // 100 to frame 10 after one wrap, at 4 bytes a frame, is 360 to 440.
    uint64_t to = (run.wraps * uFrames + uFrame) * align;
    if (to > from) SignalCrossed(from, to);
  }
}

}  // namespace plat
