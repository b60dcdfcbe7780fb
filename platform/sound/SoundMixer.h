#pragma once
// The software mixer: every buffer that exists is hooked here; Render mixes
// the playing ones into interleaved 16-bit stereo at the output rate, in
// blocks of at most kMixBlockFrames so cursors and notifications stay close
// to what is being read.
#include <cstdint>
#include <mutex>
#include <vector>

#include "platform/sound/SoundTypes.h"

namespace plat {

class CSoundBuffer;


class CSoundMixer {
public:
  explicit CSoundMixer(uint32_t outputRate) : uOutputRate(outputRate) {}

  uint32_t GetOutputRate() const { return uOutputRate; }
  void Add(CSoundBuffer* buffer);
  void Remove(CSoundBuffer* buffer);
  // Interleaved left/right frames.
  void Render(int16_t* out, uint32_t frames);

private:
  uint32_t uOutputRate;
  std::mutex listLock;
  std::vector<CSoundBuffer*> buffers;
  float accumulator[kMixBlockFrames * 2];
};

}  // namespace plat
