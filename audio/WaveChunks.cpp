/*
 * Locates the PCM format and the sample bytes inside a WAV image in memory, and writes a plain
 * header for such a layout. ReadWaveLayout walks the chunks and passes the format chunk to
 * ReadFormat, which reduces extensible PCM to the plain tag or refuses with a reason. Samples are
 * not copied: the layout holds their offset and size within the same bytes.
 */
#include "audio/WaveChunks.h"

#include <cstdio>
#include <cstring>

#include "core/ByteStream.h"

namespace {

constexpr uint16_t kFormatExtensible = 0xFFFE;
// The sub-format GUID of an extensible format chunk is the format tag
// followed by these fixed 14 bytes.
constexpr uint8_t kSubFormatTail[14] = {0x00, 0x00, 0x00, 0x00, 0x10, 0x00, 0x80,
                                        0x00, 0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71};

bool TagIs(const uint8_t* p, const char* tag) { return std::memcmp(p, tag, 4) == 0; }

std::string EncodingName(uint16_t tag) {
  switch (tag) {
    case 0x0002: return "Microsoft ADPCM";
    case 0x0003: return "IEEE float";
    case 0x0006: return "A-law";
    case 0x0007: return "mu-law";
    case 0x0011: return "IMA ADPCM";
    case 0x0031: return "GSM 6.10";
    case 0x0050: return "MPEG";
    case 0x0055: return "MPEG Layer 3";
  }
  char buf[32];
  std::snprintf(buf, sizeof buf, "format tag 0x%04X", tag);
  return buf;
}

// The id comes from the file, so bytes outside printable ASCII become '?' to keep the message
// readable.
std::string ChunkName(const uint8_t* id) {
  std::string s;
  for (int i = 0; i < 4; ++i) s += id[i] >= 0x20 && id[i] < 0x7F ? char(id[i]) : '?';
  return s;
}

// The format chunk's body into out.format; false with the reason.
bool ReadFormat(const uint8_t* body, uint32_t size, WaveLayout& out, std::string& error) {
  if (size < 16) {
    error = "a format chunk of " + std::to_string(size) + " bytes, shorter than 16";
    return false;
  }
  CByteReader r(body, size);
  plat::WaveFormat f;
  f.wFormatTag = r.U16();
  f.nChannels = r.U16();
  f.nSamplesPerSec = r.U32();
  f.nAvgBytesPerSec = r.U32();
  f.nBlockAlign = r.U16();
  f.wBitsPerSample = r.U16();
  if (f.wFormatTag == kFormatExtensible) {
    // cbSize, valid bits, channel mask, then the sub-format GUID.
    if (size < 40) {
      error = "an extensible format chunk of " + std::to_string(size) + " bytes, shorter than 40";
      return false;
    }
    // After the 16 common bytes come cbSize (2), valid bits (2) and the channel mask (4), so the
    // GUID starts at 24 and ends at 40.
    const uint8_t* guid = body + 24;
    uint16_t sub = ReadU16(guid);
    if (std::memcmp(guid + 2, kSubFormatTail, sizeof kSubFormatTail) != 0) {
      error = "extensible samples of an unknown sub-format";
      return false;
    }
    if (sub != plat::kWaveFormatPcm) {
      error = "extensible samples in " + EncodingName(sub) + ", not PCM";
      return false;
    }
    f.wFormatTag = plat::kWaveFormatPcm;
  } else if (f.wFormatTag != plat::kWaveFormatPcm) {
    error = "samples in " + EncodingName(f.wFormatTag) + ", not PCM";
    return false;
  }
  f.cbSize = 0;
  if (!plat::IsPlayableFormat(f)) {
    char buf[128];
    std::snprintf(buf, sizeof buf, "PCM of %u bits on %u channels at %u Hz in blocks of %u bytes, which is not played",
                  unsigned(f.wBitsPerSample), unsigned(f.nChannels), unsigned(f.nSamplesPerSec),
                  unsigned(f.nBlockAlign));
    error = buf;
    return false;
  }
  out.format = f;
  return true;
}

}  // namespace

bool ReadWaveLayout(const uint8_t* bytes, size_t size, WaveLayout& out, std::string& error) {
  out = WaveLayout();
  if (!bytes || size < 12 || !TagIs(bytes, "RIFF") || !TagIs(bytes + 8, "WAVE")) {
    error = "not a RIFF WAVE file";
    return false;
  }
  bool haveFormat = false, haveData = false;
  size_t at = 12;
  // The two chunks may come in either order, and the first of each kind counts. A 5-byte chunk at
  // 12 has its body at 20 and the next chunk at 26, pad byte included.
  while (at + 8 <= size && !(haveFormat && haveData)) {
    const uint8_t* id = bytes + at;
    const uint32_t chunkSize = ReadU32(bytes + at + 4);
    const size_t body = at + 8;
    const bool isFormat = TagIs(id, "fmt "), isData = TagIs(id, "data");
    // Compares with the bytes left, since adding chunkSize to body could wrap where size_t has 32
    // bits. The loop condition keeps body within size, so the subtraction cannot underflow.
    if (chunkSize > size - body) {
      error = "the '" + ChunkName(id) + "' chunk runs past the end of the file";
      return false;
    }
    if (isFormat && !haveFormat) {
      if (!ReadFormat(bytes + body, chunkSize, out, error)) return false;
      haveFormat = true;
    } else if (isData && !haveData) {
      out.uDataOffset = body;
      out.uDataSize = chunkSize;
      haveData = true;
    }
    // A chunk of odd size is followed by one pad byte.
    at = body + chunkSize + (chunkSize & 1);
  }
  if (!haveFormat) {
    error = "no format chunk";
    return false;
  }
  if (!haveData) {
    error = "no data chunk";
    return false;
  }
  // A data chunk too short for one whole block is refused like an empty one.
  if (out.uDataSize < plat::kMinBufferBytes || out.uDataSize < out.format.nBlockAlign) {
    error = "no samples";
    return false;
  }
  // Canonical means a 16-byte format chunk directly followed by the data chunk: 12 + 8 + 16 puts
  // the data tag at 36 and the samples at 44.
  out.bCanonical = size >= kWaveHeaderSize && TagIs(bytes + 12, "fmt ") && ReadU32(bytes + 16) == 16 &&
                   TagIs(bytes + 36, "data") && out.uDataOffset == kWaveHeaderSize;
  return true;
}

void BuildCanonicalWaveHeader(const WaveLayout& layout, uint8_t header[kWaveHeaderSize]) {
  const plat::WaveFormat& f = layout.format;
  std::memcpy(header, "RIFF", 4);
  // The RIFF size counts what follows its own field, so 1000 data bytes give 1036.
  WriteU32(header + 4, uint32_t(kWaveHeaderSize - 8) + layout.uDataSize);
  std::memcpy(header + 8, "WAVEfmt ", 8);
  WriteU32(header + 16, 16);
  WriteU16(header + 20, f.wFormatTag);
  WriteU16(header + 22, f.nChannels);
  WriteU32(header + 24, f.nSamplesPerSec);
  WriteU32(header + 28, f.nAvgBytesPerSec);
  WriteU16(header + 32, f.nBlockAlign);
  WriteU16(header + 34, f.wBitsPerSample);
  std::memcpy(header + 36, "data", 4);
  WriteU32(header + 40, layout.uDataSize);
}
