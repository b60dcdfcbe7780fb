#pragma once
// One JPEG stream per mip level (3 components, red, green, blue) through
// libjpeg, with memory source and destination, and the run coding of the
// separate alpha plane.
#include <cstddef>
#include <cstdint>
#include <vector>

class CByteReader;

// Codes the plane as (value, run 1..255) pairs into out when that is shorter,
// else copies it; returns the number of bytes in out.
size_t CompressAlphaRuns(const uint8_t* plane, size_t length, std::vector<uint8_t>& out);
// Reads u32 n and n bytes of alpha data into a plane of pixelCount bytes:
// the plane itself when n equals the pixel count, else pairs to expand. False
// when the data is cut short or its runs overflow the plane (a short plane
// keeps zeros at its end). blockBytes gets 4 + n.
bool ReadAlphaBlock(CByteReader& reader, size_t pixelCount, std::vector<uint8_t>& plane, size_t& blockBytes);

// Appends one baseline stream at quality 90 of width x height RGB bytes.
// False (logged) on a library error; out is then left as it was.
bool CompressJpegLevel(std::vector<uint8_t>& out, const uint8_t* rgb, uint32_t height, uint32_t width,
                       const char* imageName);

enum class JpegLevelResult {
  kDecoded,
  kLibraryError,  // logged; the destination may be partly written
  kWrongShape,    // the stream is not a width x height, 3-component image
};
// Decodes a stream into width x height x 3 bytes at destination.
JpegLevelResult DecompressJpegLevel(const uint8_t* stream, size_t size, uint8_t* destination, uint32_t width,
                                    uint32_t height);
// The same, handing each decoded row (width x 3 bytes) to a sink in order,
// so callers can place rows without an intermediate plane. The sink must not
// throw.
using JpegRowSink = void (*)(void* context, uint32_t row, const uint8_t* rgb);
JpegLevelResult DecompressJpegLevelRows(const uint8_t* stream, size_t size, uint32_t width, uint32_t height,
                                        JpegRowSink sink, void* context);
// True when the library can write blue, green, red, filler bytes itself.
bool JpegCanDecodeToBgrx();
// Decodes straight into rows of 4-byte pixels (blue, green, red, then a
// filler byte that the caller overwrites).
JpegLevelResult DecompressJpegLevelBgrx(const uint8_t* stream, size_t size, uint8_t* destination, uint32_t width,
                                        uint32_t height);
