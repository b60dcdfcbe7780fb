/*
 * Sums the playing buffers in floating point and clamps once at the end, so loud voices may cancel
 * out before clipping. The list lock is held for a block at a time, letting Add and Remove in
 * between blocks.
 */
#include "platform/sound/SoundMixer.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/sound/SoundBuffer.h"

namespace plat {

void CSoundMixer::Add(CSoundBuffer* buffer) {
  std::lock_guard<std::mutex> g(listLock);
  buffers.push_back(buffer);
}

void CSoundMixer::Remove(CSoundBuffer* buffer) {
  std::lock_guard<std::mutex> g(listLock);
  auto it = std::find(buffers.begin(), buffers.end(), buffer);
  if (it != buffers.end()) {
    *it = buffers.back();
    buffers.pop_back();
  }
}

void CSoundMixer::Render(int16_t* out, uint32_t frames) {
  while (frames > 0) {
    uint32_t n = std::min(frames, kMixBlockFrames);
    std::memset(accumulator, 0, sizeof(float) * 2 * n);
    {
      std::lock_guard<std::mutex> g(listLock);
      for (CSoundBuffer* b : buffers) b->MixBlock(accumulator, n, uOutputRate);
    }
    for (uint32_t i = 0; i < 2 * n; ++i) {
      // Rounded to nearest through a positive range, where truncation floors.
      float v = std::clamp(accumulator[i], -32768.0f, 32767.0f);
      out[i] = static_cast<int16_t>(static_cast<int32_t>(v + 32768.5f) - 32768);
    }
    out += 2 * n;
    frames -= n;
  }
}

}  // namespace plat
