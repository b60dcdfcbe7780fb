#pragma once
// Pixel conversions, resampling and mip filtering on plain pixel blocks.
// Pixels of 2, 3 or 4 bytes are little-endian words laid out by four channel
// masks. Also used by the device layer's texture cache.
#include <cstddef>
#include <cstdint>

struct PixelMasks {
  uint32_t uRed = 0, uGreen = 0, uBlue = 0, uAlpha = 0;
};

inline uint32_t ReadPixel(const uint8_t* p, uint32_t bytesPerPixel) {
  switch (bytesPerPixel) {
    case 4: return uint32_t(p[0]) | (uint32_t(p[1]) << 8) | (uint32_t(p[2]) << 16) | (uint32_t(p[3]) << 24);
    case 3: return uint32_t(p[0]) | (uint32_t(p[1]) << 8) | (uint32_t(p[2]) << 16);
    case 2: return uint32_t(p[0]) | (uint32_t(p[1]) << 8);
    case 1: return p[0];
    default: return 0;
  }
}
inline void WritePixel(uint8_t* p, uint32_t bytesPerPixel, uint32_t v) {
  for (uint32_t i = 0; i < bytesPerPixel && i < 4; ++i) p[i] = uint8_t(v >> (8 * i));
}

// Position of the lowest and highest set bit; -1 for an empty mask.
int MaskLowBit(uint32_t mask);
int MaskHighBit(uint32_t mask);
// The channel aligned so that the mask's highest bit lands on bit 7.
uint32_t MaskedChannelTo8Bits(uint32_t pixel, uint32_t mask);
// The inverse: an 8-bit value placed so that bit 7 lands on the mask's highest bit.
uint32_t Place8BitsInMask(uint32_t value, uint32_t mask);

// Converts width x height pixels, each row with its own pitch. A channel with
// no source mask reads as 0, and alpha without a source mask reads as 255.
void ConvertPixels(const uint8_t* source, uint8_t* destination, uint32_t width, uint32_t height, size_t sourcePitch,
                   size_t destinationPitch, uint32_t sourceBytesPerPixel, const PixelMasks& sourceMasks,
                   uint32_t destinationBytesPerPixel, const PixelMasks& destinationMasks);

// Destination pixel (x, y) takes source pixel (x * sw / w, y * sh / h).
void ResampleNearest(const uint8_t* source, uint8_t* destination, uint32_t sourceWidth, uint32_t sourceHeight,
                     uint32_t width, uint32_t height, uint32_t bytesPerPixel);

// Size of the level below one of the given size: half, at least 1.
inline uint32_t NextMipSize(uint32_t size) { return size > 1 ? size / 2 : 1; }

// 2x2 box average of a level of sourceWidth x sourceHeight into the level
// below it, per channel through the masks (alpha counts as 255 without a mask).
void BuildMipLevel(const uint8_t* source, uint8_t* destination, uint32_t sourceWidth, uint32_t sourceHeight,
                   uint32_t bytesPerPixel, const PixelMasks& masks);
// The same between rows of their own pitch (a locked surface's levels).
void BuildMipLevel(const uint8_t* source, size_t sourcePitch, uint8_t* destination, size_t destinationPitch,
                   uint32_t sourceWidth, uint32_t sourceHeight, uint32_t bytesPerPixel, const PixelMasks& masks);
// The same on 32-bit pixels, byte by byte, ignoring any masks.
void BoxFilterMip32(const uint8_t* source, uint8_t* destination, uint32_t sourceWidth, uint32_t sourceHeight);

inline bool IsPowerOfTwo(uint32_t v) { return v != 0 && (v & (v - 1)) == 0; }
// Floor of the base-2 logarithm; 0 for 0.
uint32_t FloorLog2(uint32_t v);
uint32_t NextPowerOfTwo(uint32_t v);
