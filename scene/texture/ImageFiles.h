#pragma once
// Bounded readers of the two picture formats textures are made from:
// uncompressed true-colour Targa (24 or 32 bits) and 24-bit BMP.
#include <cstddef>
#include <cstdint>
#include <vector>

struct TargaImage {
  uint32_t uWidth = 0, uHeight = 0;
  uint32_t uBytesPerPixel = 0;      // 3 or 4
  const uint8_t* pPixels = nullptr; // inside the file's bytes, rows in file order
};

enum class ImageReadResult { kOk, kBadFile, kWrongKind };

// kWrongKind for anything but image type 2 without a colour map at 24 or 32
// bits; kBadFile when the header or the pixels are cut short or too large.
ImageReadResult ReadTarga(const uint8_t* data, size_t size, TargaImage& out);

// Pixels of a 24-bit uncompressed BMP as top-down rows of 4 bytes each:
// red, green, blue, 0. kWrongKind for other bit depths or compressions.
ImageReadResult ReadBmp24(const uint8_t* data, size_t size, std::vector<uint8_t>& rgbx, uint32_t& width,
                          uint32_t& height);

// The 18-byte header and the rows of a 32-bit Targa.
std::vector<uint8_t> BuildTarga32(const uint8_t* argb, uint32_t width, uint32_t height, bool flipRows);
