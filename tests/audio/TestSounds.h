#pragma once
// Sounds made by the tests: canonical WAV images and Ogg Vorbis streams.
#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

#include "audio/VorbisEncoder.h"
#include "core/ByteStream.h"

namespace testsounds {

inline void Put16(std::vector<uint8_t>& v, size_t at, uint32_t x) { WriteU16(v.data() + at, static_cast<uint16_t>(x)); }
inline void Put32(std::vector<uint8_t>& v, size_t at, uint32_t x) { WriteU32(v.data() + at, x); }

// A canonical 44-byte-header WAV of 16-bit samples.
inline std::vector<uint8_t> MakeWav(const std::vector<int16_t>& samples, uint16_t channels, uint32_t rate) {
  uint32_t dataBytes = static_cast<uint32_t>(samples.size() * 2);
  std::vector<uint8_t> v(44 + dataBytes);
  std::memcpy(&v[0], "RIFF", 4);
  Put32(v, 4, 36 + dataBytes);
  std::memcpy(&v[8], "WAVEfmt ", 8);
  Put32(v, 16, 16);
  Put16(v, 20, 1);
  Put16(v, 22, channels);
  Put32(v, 24, rate);
  Put32(v, 28, rate * channels * 2);
  Put16(v, 32, channels * 2);
  Put16(v, 34, 16);
  std::memcpy(&v[36], "data", 4);
  Put32(v, 40, dataBytes);
  for (size_t i = 0; i < samples.size(); ++i) Put16(v, 44 + 2 * i, static_cast<uint16_t>(samples[i]));
  return v;
}

// Sine of the given period (in frames) on every channel, scaled by amp.
inline std::vector<float> Sine(uint32_t frames, int channels, double period, double amp) {
  std::vector<float> pcm(static_cast<size_t>(frames) * channels);
  for (uint32_t i = 0; i < frames; ++i)
    for (int c = 0; c < channels; ++c)
      pcm[static_cast<size_t>(i) * channels + c] = static_cast<float>(amp * std::sin(2.0 * M_PI * i / period));
  return pcm;
}

// Encodes interleaved float PCM; empty when the encoder refuses the stream.
inline std::vector<uint8_t> EncodeOgg(const std::vector<float>& pcm, int channels, long rate) {
  std::vector<uint8_t> out;
  EncodeOggVorbis(pcm.data(), pcm.size() / channels, channels, rate, 0.6f, 1234, out);
  return out;
}

}  // namespace testsounds
