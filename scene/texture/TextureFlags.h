#pragma once
// Flag words of textures and their bitmaps, record versions and compression
// kinds. Request bits are read by creation; result bits describe the pixels.
#include <cstdint>

namespace texflag {
constexpr uint32_t kSquare = 0x1;          // request square / result width == height
constexpr uint32_t kPowerOfTwo = 0x2;      // request / result both sizes powers of two
constexpr uint32_t kHasTransparent = 0x4;  // some pixel's alpha bits are all zero
constexpr uint32_t kHasPartialAlpha = 0x8;
constexpr uint32_t kTransparency = kHasTransparent | kHasPartialAlpha;
constexpr uint32_t kMips = 0x10;
constexpr uint32_t kHasColour = 0x20;
constexpr uint32_t kConstructed = 0x40;
constexpr uint32_t kReleased = 0x80;       // pixels not resident (creation: make no storage)
constexpr uint32_t kStandardArgb = 0x100;  // request minimum size 4 and standard ARGB
constexpr uint32_t kSelfLit = 0x200;
constexpr uint32_t kNoAlphaInfo = 0x400;
constexpr uint32_t kBlendOn = 0x800;
constexpr uint32_t kNoCollide = 0x1000;
constexpr uint32_t kFromTarga = 0x8000;
constexpr uint32_t kBlendFactors = 0x300000;
constexpr uint32_t kFromBmp = 0x800000;

// Texture bits that the bitmap mirrors.
constexpr uint32_t kBitmapMirror = 0x5ff;
// Creation requests that imply the standard 32-bit layout and a size of 4 or more.
constexpr uint32_t kNormalising = kSquare | kPowerOfTwo | kMips | kStandardArgb;
}  // namespace texflag

namespace texmat {
constexpr uint32_t kBlendMask = 0x700;
constexpr uint32_t kBlend100 = 0x100;
constexpr uint32_t kBlend200 = 0x200;
constexpr uint32_t kBlend300 = 0x300;
constexpr uint32_t kBlend400 = 0x400;
}  // namespace texmat

constexpr uint16_t kTextureVersion = 4102;

enum : uint16_t {
  kCompressionRaw = 0,
  kCompressionJpegAbsolute = 4096,  // old records: stream offsets are file positions
  kCompressionJpeg = 4097,
  kCompressionPalette = 8192,
};

// Standard ARGB masks.
constexpr uint32_t kArgbRed = 0xff0000, kArgbGreen = 0xff00, kArgbBlue = 0xff, kArgbAlpha = 0xff000000;

// Largest width or height a texture may have. Sizes read from files above
// this are refused before anything is allocated.
constexpr uint32_t kMaxTextureDimension = 4096;
