#pragma once
// The sound device: makes and duplicates sample buffers and plays their mix
// through an output. Outputs: the system's audio device (through SDL), a null
// output that consumes the mix in real time and discards it (no device, or
// SDL_AUDIODRIVER=dummy), or a manual one where the caller renders the mix
// itself (offline checks, benchmarks).
#include <cstdint>
#include <memory>

#include "platform/sound/SoundBuffer.h"
#include "platform/sound/SoundTypes.h"

namespace plat {

class CSoundMixer;
class ISoundOutput;

enum class SoundOutputKind { Auto, Sdl, Null, Manual };

constexpr uint32_t kDefaultOutputRate = 44100;

class CSoundDevice {
public:
  // Auto takes the system device and falls back to the null output. Null
  // only when the requested output cannot be opened (Sdl).
  static std::unique_ptr<CSoundDevice> Create(SoundOutputKind kind, uint32_t outputRate = kDefaultOutputRate);
  ~CSoundDevice();
  CSoundDevice(const CSoundDevice&) = delete;
  CSoundDevice& operator=(const CSoundDevice&) = delete;

  // Any PCM the mixer plays (8-bit unsigned or 16-bit signed, mono or
  // stereo, 100 to 100000 Hz); anything else fails with kSoundErrBadFormat.
  SoundResult CreateSoundBuffer(const SoundBufferDesc& desc, CSoundBuffer** out);
  // Shares the original's samples; starts stopped at position 0 with the
  // original's volume, pan and frequency.
  SoundResult DuplicateSoundBuffer(CSoundBuffer* original, CSoundBuffer** out);
  // Sharing with other programs is the system's business here.
  SoundResult SetCooperativeLevel(void* /*window*/, uint32_t /*level*/) { return kSoundOk; }

  // Mixes the next frames (interleaved stereo). For the manual output; the
  // other outputs call it from their own thread.
  void Render(int16_t* out, uint32_t frames);

  SoundOutputKind GetOutputKind() const { return eKind; }
  uint32_t GetOutputRate() const;

private:
  CSoundDevice(SoundOutputKind kind, uint32_t outputRate);

  SoundOutputKind eKind;
  std::shared_ptr<CSoundMixer> mixer;
  std::unique_ptr<ISoundOutput> output;
};

}  // namespace plat
