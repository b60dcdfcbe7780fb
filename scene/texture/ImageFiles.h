#pragma once
// Bounded readers of the two picture formats textures are made from:
// uncompressed true-colour Targa (24 or 32 bits) and 24-bit BMP.
#include <cstddef>
#include <cstdint>
#include <vector>

struct TargaImage {
  uint32_t uWidth = 0, uHeight = 0;
  uint32_t uBytesPerPixel = 0;      // 3 or 4
  // Rows in file order, each from its left end: inside the file's bytes, or
  // in vMirrored when the file stores its rows from the right.
  const uint8_t* pPixels = nullptr;
  std::vector<uint8_t> vMirrored;
};

enum class ImageReadResult { kOk, kBadFile, kWrongKind, kUnknownHeader };

// kWrongKind for anything but image type 2 without a colour map at 24 or 32
// bits; kBadFile when the header or the pixels are cut short or too large.
// The rows are taken in file order whatever the top/bottom origin bit says
// (v runs up a bottom-up picture); the right-to-left bit is honoured.
ImageReadResult ReadTarga(const uint8_t* data, size_t size, TargaImage& out);

// Pixels of a 24-bit uncompressed BMP, with the 12-byte core header or an
// info header of 40 bytes or more, as top-down rows of 4 bytes each: red,
// green, blue, 0. kWrongKind for other bit depths or compressions,
// kUnknownHeader for an info header of any other size.
ImageReadResult ReadBmp24(const uint8_t* data, size_t size, std::vector<uint8_t>& rgbx, uint32_t& width,
                          uint32_t& height);

// The 18-byte header (descriptor 0x28: top row first, eight alpha bits) and
// the rows of a 32-bit Targa.
std::vector<uint8_t> BuildTarga32(const uint8_t* argb, uint32_t width, uint32_t height, bool flipRows);
