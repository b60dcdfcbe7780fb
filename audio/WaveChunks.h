#pragma once
// The RIFF chunks of a WAV file image: the "fmt " and "data" chunks found
// wherever they stand, every other chunk skipped (odd sizes padded to even).
// PCM of 8 or 16 bits is taken in its plain form (a 16- or 18-byte format
// chunk, or a longer one) and in the extensible form with the PCM
// sub-format; other encodings are refused by name.
#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/sound/SoundTypes.h"

// Size of the canonical header: RIFF, WAVE, a 16-byte "fmt " chunk and the
// "data" chunk's head, the samples right behind it.
constexpr size_t kWaveHeaderSize = 44;

struct WaveLayout {
  plat::WaveFormat format;  // as the mixer takes it: tag PCM, cbSize 0
  size_t uDataOffset = 0;   // of the first sample in the image
  uint32_t uDataSize = 0;
  bool bCanonical = false;  // the first 44 bytes are the canonical header
};

// False with the reason in error when the image is not a RIFF WAVE file of
// PCM the mixer can play, or when its chunks run past its end.
bool ReadWaveLayout(const uint8_t* bytes, size_t size, WaveLayout& out, std::string& error);

// The canonical 44-byte header of a layout.
void BuildCanonicalWaveHeader(const WaveLayout& layout, uint8_t header[kWaveHeaderSize]);
