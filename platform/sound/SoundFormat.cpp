/*
 * Checks that a format fits the mixer's sample readers; 16-bit stereo, for example, must have a
 * block alignment of 4.
 */
#include "platform/sound/SoundTypes.h"

namespace plat {

bool IsPlayableFormat(const WaveFormat& f) {
  if (f.wFormatTag != kWaveFormatPcm) return false;
  if (f.nChannels != 1 && f.nChannels != 2) return false;
  if (f.wBitsPerSample != 8 && f.wBitsPerSample != 16) return false;
  if (f.nBlockAlign != f.nChannels * f.wBitsPerSample / 8) return false;
  return f.nSamplesPerSec >= kFrequencyMin && f.nSamplesPerSec <= kFrequencyMax;
}

}  // namespace plat
