#pragma once
// Units, flags and result codes of the sound device. The numbers are the ones
// the sound code was written against (buffer flags, play flags, status bits,
// result codes), so the callers' constants and log texts keep their meaning.
#include <cstdint>

namespace plat {

using SoundResult = uint32_t;

constexpr SoundResult kSoundOk = 0;
constexpr SoundResult kSoundErrUnsupported = 0x80004001;
constexpr SoundResult kSoundErrNoInterface = 0x80004002;
constexpr SoundResult kSoundErrGeneric = 0x80004005;
constexpr SoundResult kSoundErrOutOfMemory = 0x8007000E;
constexpr SoundResult kSoundErrInvalidParam = 0x80070057;
constexpr SoundResult kSoundErrControlUnavail = 0x8878001E;
constexpr SoundResult kSoundErrInvalidCall = 0x88780032;
constexpr SoundResult kSoundErrBadFormat = 0x88780064;
constexpr SoundResult kSoundErrNoDriver = 0x88780078;

inline bool SoundFailed(SoundResult r) { return (r & 0x80000000u) != 0; }

// Buffer creation flags.
constexpr uint32_t kBufferStatic = 0x2;
constexpr uint32_t kBufferLocHardware = 0x4;
constexpr uint32_t kBufferLocSoftware = 0x8;
constexpr uint32_t kBufferCtrlFrequency = 0x20;
constexpr uint32_t kBufferCtrlPan = 0x40;
constexpr uint32_t kBufferCtrlVolume = 0x80;
constexpr uint32_t kBufferCtrlPositionNotify = 0x100;
constexpr uint32_t kBufferGetCurrentPosition2 = 0x10000;

// Play flags.
constexpr uint32_t kPlayLooping = 0x1;

// Status bits.
constexpr uint32_t kStatusPlaying = 0x1;
constexpr uint32_t kStatusBufferLost = 0x2;
constexpr uint32_t kStatusLooping = 0x4;

// Lock flags.
constexpr uint32_t kLockFromWriteCursor = 0x1;
constexpr uint32_t kLockEntireBuffer = 0x2;

// Volume in hundredths of a decibel, pan likewise per side.
constexpr int kVolumeMin = -10000;
constexpr int kVolumeMax = 0;
constexpr int kPanLeft = -10000;
constexpr int kPanRight = 10000;
constexpr uint32_t kFrequencyOriginal = 0;
constexpr uint32_t kFrequencyMin = 100;
constexpr uint32_t kFrequencyMax = 100000;

constexpr uint32_t kMaxBufferBytes = 0x0FFFFFFF;
constexpr uint32_t kMinBufferBytes = 4;

constexpr uint16_t kWaveFormatPcm = 1;

// The mixer never mixes more output frames than this at a time.
constexpr uint32_t kMixBlockFrames = 1024;

// The PCM format block as stored in a WAV header.
struct WaveFormat {
  uint16_t wFormatTag = 0;
  uint16_t nChannels = 0;
  uint32_t nSamplesPerSec = 0;
  uint32_t nAvgBytesPerSec = 0;
  uint16_t nBlockAlign = 0;
  uint16_t wBitsPerSample = 0;
  uint16_t cbSize = 0;
};

struct SoundBufferDesc {
  uint32_t dwFlags = 0;
  uint32_t dwBufferBytes = 0;
  WaveFormat format;
};

// PCM the mixer can play: 8-bit unsigned or 16-bit signed, one or two
// channels, a consistent block alignment and a rate the resampler accepts.
bool IsPlayableFormat(const WaveFormat& f);

}  // namespace plat
