#pragma once
// A buffer of PCM samples played by the software mixer. Static and streaming
// buffers are the same object; duplicates share the sample memory and have
// their own cursor, play state, volume, pan and frequency. Reference counted:
// Release drops a reference and the last one unhooks the buffer from the
// mixer. Every operation is safe from any thread; the mixer holds a buffer's
// lock only while it mixes one block of that buffer.
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

#include "platform/sound/SoundEvent.h"
#include "platform/sound/SoundTypes.h"

namespace plat {

class CSoundMixer;

struct SoundNotify {
  uint32_t dwOffset = 0;
  std::shared_ptr<CSoundEvent> event;
};

class CSoundBuffer {
public:
  uint32_t AddRef();
  uint32_t Release();

  // Up to two regions (the second when the span wraps). The regions point
  // into the sample memory itself; Unlock only checks them.
  SoundResult Lock(uint32_t offset, uint32_t bytes, void** ptr1, uint32_t* bytes1, void** ptr2, uint32_t* bytes2,
                   uint32_t flags);
  SoundResult Unlock(void* ptr1, uint32_t bytes1, void* ptr2, uint32_t bytes2);

  SoundResult Play(uint32_t flags);
  // Keeps the position, so a later Play goes on from it.
  SoundResult Stop();
  SoundResult SetCurrentPosition(uint32_t offset);
  // The play cursor is the next byte the mixer reads; the write cursor lies
  // one mix block ahead of it (the bytes the mixer may be about to read).
  SoundResult GetCurrentPosition(uint32_t* play, uint32_t* write) const;
  SoundResult GetStatus(uint32_t* status) const;

  SoundResult SetVolume(int volume);
  SoundResult GetVolume(int* volume) const;
  SoundResult SetPan(int pan);
  SoundResult GetPan(int* pan) const;
  // 0 restores the format's own rate.
  SoundResult SetFrequency(uint32_t hz);
  SoundResult GetFrequency(uint32_t* hz) const;
  SoundResult Restore() { return kSoundOk; }

  // Events signalled when the play cursor reaches each offset (and when
  // playback starts exactly on one). Needs the notification control.
  SoundResult SetNotificationPositions(uint32_t count, const SoundNotify* notifies);

  const WaveFormat& GetFormat() const { return format; }
  uint32_t GetSize() const { return uBytes; }
  uint32_t GetFlags() const { return uFlags; }

private:
  friend class CSoundMixer;
  friend class CSoundDevice;
  CSoundBuffer(std::shared_ptr<CSoundMixer> mixer, const SoundBufferDesc& desc,
               std::shared_ptr<std::vector<uint8_t>> samples);
  ~CSoundBuffer() = default;

  // Mixer side, under the mixer's list lock.
  void MixBlock(float* out, uint32_t frames, uint32_t outRate);
  void SignalCrossed(uint64_t fromByte, uint64_t toByte);
  uint32_t LeadBytes(uint32_t outRate) const;
  void UpdateGains();

  std::shared_ptr<CSoundMixer> mixer;
  std::shared_ptr<std::vector<uint8_t>> samples;
  WaveFormat format;
  uint32_t uFlags = 0;
  uint32_t uBytes = 0;
  uint32_t uFrames = 0;

  mutable std::mutex lock;
  int iRefs = 1;
  bool bPlaying = false;
  bool bLooping = false;
  uint32_t uFrame = 0;      // play position in frames
  uint32_t uFraction = 0;   // between uFrame and the next, of 2^32
  int iVolume = 0;
  int iPan = 0;
  uint32_t uFrequency = 0;  // 0: the format's rate
  float fGainLeft = 1.0f;
  float fGainRight = 1.0f;
  std::vector<SoundNotify> notifies;
};

}  // namespace plat
