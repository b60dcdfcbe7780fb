/*
 * Converts, resizes and halves blocks of pixels whose channels are described by bit masks. The
 * common route reads a pixel as a little-endian word, brings each channel to 8 bits with
 * MaskedChannelTo8Bits, works on it there and puts it back with Place8BitsInMask. Frequent layouts
 * have shorter loops that skip part of that work. Nothing is kept between calls, and the caller
 * supplies destination blocks large enough for the result.
 */
#include "scene/texture/PixelOps.h"

#include <bit>
#include <initializer_list>

int MaskLowBit(uint32_t mask) { return mask ? std::countr_zero(mask) : -1; }
int MaskHighBit(uint32_t mask) { return mask ? 31 - std::countl_zero(mask) : -1; }

// Aligns by the mask's top bit, so narrow channels are not stretched to the full range: 565 green
// (mask 0x7e0, shift 3) at its maximum gives 0xfc, and blue (mask 0x1f, shift -3) gives 0xf8. Of
// channels wider than 8 bits the top 8 bits remain.
uint32_t MaskedChannelTo8Bits(uint32_t pixel, uint32_t mask) {
  if (!mask) return 0;
  uint32_t v = pixel & mask;
  int shift = MaskHighBit(mask) - 7;
  return (shift >= 0 ? v >> shift : v << -shift) & 0xff;
}

// The final AND cuts off low bits that the channel has no room for: 0xff under mask 0x7e0 is
// shifted to 0x7f8 and trimmed to 0x7e0, which keeps it out of the neighbouring channel.
uint32_t Place8BitsInMask(uint32_t value, uint32_t mask) {
  if (!mask) return 0;
  int shift = MaskHighBit(mask) - 7;
  return (shift >= 0 ? value << shift : value >> -shift) & mask;
}

uint32_t FloorLog2(uint32_t v) { return v ? uint32_t(31 - std::countl_zero(v)) : 0; }

// 5 gives 8 and 8 stays 8. v must not exceed 0x80000000, the largest power of two in 32 bits,
// because std::bit_ceil is undefined beyond it.
uint32_t NextPowerOfTwo(uint32_t v) {
  if (v <= 1) return 1;
  return std::bit_ceil(v);
}

namespace {
// The 8-bit channel of a pixel read as 0xAARRGGBB-style bytes at the mask's
// lowest bit; missing alpha is opaque.
inline uint32_t FastChannel(uint32_t p, uint32_t srcMask) { return srcMask ? (p >> MaskLowBit(srcMask)) & 0xff : 0; }
// Does not clip to the mask, so v must be an 8-bit value and the mask a full byte wide.
inline uint32_t FastPlace(uint32_t v, uint32_t dstMask) { return dstMask ? v << MaskLowBit(dstMask) : 0; }
}  // namespace

// The first matching branch handles the whole block and returns; the loop at the end takes the
// remaining combinations. All branches cut low bits off instead of rounding, and fill alpha with
// 0xff where they write alpha but the source has no mask for it.
void ConvertPixels(const uint8_t* source, uint8_t* destination, uint32_t width, uint32_t height, size_t sourcePitch,
                   size_t destinationPitch, uint32_t sbpp, const PixelMasks& sm, uint32_t dbpp,
                   const PixelMasks& dm) {
  // Blocks with differing pitches go to the general loop, which gives the same result for
  // byte-wide masks.
  if (sbpp == 4 && dbpp == 4 && sourcePitch == destinationPitch) {
    // Both sides hold 8-bit channels, so each channel only moves.
    for (uint32_t y = 0; y < height; ++y) {
      const uint8_t* s = source + y * sourcePitch;
      uint8_t* d = destination + y * destinationPitch;
      for (uint32_t x = 0; x < width; ++x) {
        uint32_t p = ReadPixel(s + x * 4, 4);
        uint32_t a = sm.uAlpha ? FastChannel(p, sm.uAlpha) : 0xff;
        uint32_t out = FastPlace(FastChannel(p, sm.uRed), dm.uRed) | FastPlace(FastChannel(p, sm.uGreen), dm.uGreen) |
                       FastPlace(FastChannel(p, sm.uBlue), dm.uBlue) | (FastPlace(a, dm.uAlpha) & dm.uAlpha);
        WritePixel(d + x * 4, 4, out);
      }
    }
    return;
  }
  // The destination layout is recognised by its green mask alone, and red and blue then go to the
  // fixed places of that layout. For 565, r = 0xff, g = 0x80, b = 0x08 become 31, 32 and 1, packed
  // as 0xfc01. Three-byte sources bound for a 0xf0 green mask use the general loop.
  if ((sbpp == 3 || sbpp == 4) && sm.uGreen == 0xff00 && dbpp == 2 &&
      (dm.uGreen == 0x3e0 || dm.uGreen == 0x7e0 || (sbpp == 4 && dm.uGreen == 0xf0))) {
    for (uint32_t y = 0; y < height; ++y) {
      const uint8_t* s = source + y * sourcePitch;
      uint8_t* d = destination + y * destinationPitch;
      for (uint32_t x = 0; x < width; ++x) {
        uint32_t p = ReadPixel(s + x * sbpp, sbpp);
        uint32_t r = MaskedChannelTo8Bits(p, sm.uRed), g = MaskedChannelTo8Bits(p, sm.uGreen);
        uint32_t b = MaskedChannelTo8Bits(p, sm.uBlue);
        uint32_t out;
        if (dm.uGreen == 0x3e0) {
          out = ((r >> 3) << 10) | ((g >> 3) << 5) | (b >> 3);
        } else if (dm.uGreen == 0x7e0) {
          out = ((r >> 3) << 11) | ((g >> 2) << 5) | (b >> 3);
        } else {
          uint32_t a = sm.uAlpha ? MaskedChannelTo8Bits(p, sm.uAlpha) : 0xff;
          out = ((a >> 4) << 12) | ((r >> 4) << 8) | ((g >> 4) << 4) | (b >> 4);
        }
        WritePixel(d + x * 2, 2, out);
      }
    }
    return;
  }
  if (sbpp == 2 && dbpp == 4) {
    bool is555 = sm.uGreen == 0x3e0;
    for (uint32_t y = 0; y < height; ++y) {
      const uint8_t* s = source + y * sourcePitch;
      uint8_t* d = destination + y * destinationPitch;
      for (uint32_t x = 0; x < width; ++x) {
        uint32_t p = ReadPixel(s + x * 2, 2);
        uint32_t r, g, b;
        if (is555) {
          r = ((p >> 10) & 0x1f) << 3;
          g = ((p >> 5) & 0x1f) << 3;
          b = (p & 0x1f) << 3;
        } else {
          r = ((p >> 11) & 0x1f) << 3;
          g = ((p >> 5) & 0x3f) << 2;
          b = (p & 0x1f) << 3;
        }
        // The low bits of the widened channels stay zero, so a full 5-bit channel arrives as 248,
        // not 255.
        uint32_t out = Place8BitsInMask(r, dm.uRed) | Place8BitsInMask(g, dm.uGreen) | Place8BitsInMask(b, dm.uBlue) |
                       Place8BitsInMask(0xff, dm.uAlpha);
        WritePixel(d + x * 4, 4, out);
      }
    }
    return;
  }
  for (uint32_t y = 0; y < height; ++y) {
    const uint8_t* s = source + y * sourcePitch;
    uint8_t* d = destination + y * destinationPitch;
    for (uint32_t x = 0; x < width; ++x) {
      uint32_t p = ReadPixel(s + x * sbpp, sbpp);
      // Channels pass through 8 bits here, so any finer detail in a wider channel is lost.
      uint32_t a = sm.uAlpha ? MaskedChannelTo8Bits(p, sm.uAlpha) : 0xff;
      uint32_t out = Place8BitsInMask(MaskedChannelTo8Bits(p, sm.uRed), dm.uRed) |
                     Place8BitsInMask(MaskedChannelTo8Bits(p, sm.uGreen), dm.uGreen) |
                     Place8BitsInMask(MaskedChannelTo8Bits(p, sm.uBlue), dm.uBlue) | Place8BitsInMask(a, dm.uAlpha);
      WritePixel(d + x * dbpp, dbpp, out);
    }
  }
}

void ResampleNearest(const uint8_t* source, uint8_t* destination, uint32_t sw, uint32_t sh, uint32_t w, uint32_t h,
                     uint32_t bpp) {
  size_t srcPitch = size_t(sw) * bpp, dstPitch = size_t(w) * bpp;
  for (uint32_t y = 0; y < h; ++y) {
    // The product is formed in 64 bits so that large sizes cannot overflow. As y < h, the quotient
    // stays below sh; shrinking 5 rows to 3 picks rows 0, 1 and 3.
    const uint8_t* srow = source + size_t(uint64_t(y) * sh / h) * srcPitch;
    uint8_t* drow = destination + y * dstPitch;
    if (sw == w) {
      for (size_t i = 0; i < dstPitch; ++i) drow[i] = srow[i];
      continue;
    }
    for (uint32_t x = 0; x < w; ++x) {
      const uint8_t* sp = srow + size_t(uint64_t(x) * sw / w) * bpp;
      for (uint32_t b = 0; b < bpp; ++b) drow[x * bpp + b] = sp[b];
    }
  }
}

namespace {
// Four masks that are the four bytes of a 32-bit pixel, in any order: each
// channel average is then the average of one byte.
bool IsByteLayout32(const PixelMasks& m) {
  uint32_t seen = 0;
  for (uint32_t mask : {m.uRed, m.uGreen, m.uBlue, m.uAlpha}) {
    if (mask != 0xff && mask != 0xff00 && mask != 0xff0000 && mask != 0xff000000) return false;
    seen |= mask;
  }
  // Four single-byte masks cover all 32 bits only if no two are equal. A layout without alpha has
  // already failed the loop and takes the masked filter.
  return seen == 0xffffffff;
}
}  // namespace

void BuildMipLevel(const uint8_t* source, uint8_t* destination, uint32_t sw, uint32_t sh, uint32_t bpp,
                   const PixelMasks& m) {
  if (bpp == 4 && IsByteLayout32(m)) {
    BoxFilterMip32(source, destination, sw, sh);
    return;
  }
  BuildMipLevel(source, size_t(sw) * bpp, destination, size_t(NextMipSize(sw)) * bpp, sw, sh, bpp, m);
}

void BuildMipLevel(const uint8_t* source, size_t pitch, uint8_t* destination, size_t destinationPitch, uint32_t sw,
                   uint32_t sh, uint32_t bpp, const PixelMasks& m) {
  uint32_t w = NextMipSize(sw), h = NextMipSize(sh);
  for (uint32_t y = 0; y < h; ++y) {
    // A level one pixel high or wide has no second row or column, so the first is counted twice
    // and the divisor stays 4. With an odd size above 1 the last row or column is not read: width
    // 5 gives 2 pixels from columns 0 to 3.
    uint32_t y0 = y * 2, y1 = y0 + 1 < sh ? y0 + 1 : y0;
    for (uint32_t x = 0; x < w; ++x) {
      uint32_t x0 = x * 2, x1 = x0 + 1 < sw ? x0 + 1 : x0;
      uint32_t p[4] = {ReadPixel(source + y0 * pitch + x0 * bpp, bpp), ReadPixel(source + y0 * pitch + x1 * bpp, bpp),
                       ReadPixel(source + y1 * pitch + x0 * bpp, bpp), ReadPixel(source + y1 * pitch + x1 * bpp, bpp)};
      uint32_t r = 0, g = 0, b = 0, a = 0;
      for (uint32_t v : p) {
        r += MaskedChannelTo8Bits(v, m.uRed);
        g += MaskedChannelTo8Bits(v, m.uGreen);
        b += MaskedChannelTo8Bits(v, m.uBlue);
        a += m.uAlpha ? MaskedChannelTo8Bits(v, m.uAlpha) : 255;
      }
      // Each sum is at most 4 * 255 = 1020, and the shift rounds down. Without an alpha mask
      // Place8BitsInMask yields 0, so the 255s counted above reach no bits.
      uint32_t out = Place8BitsInMask(r >> 2, m.uRed) | Place8BitsInMask(g >> 2, m.uGreen) |
                     Place8BitsInMask(b >> 2, m.uBlue) | Place8BitsInMask(a >> 2, m.uAlpha);
      WritePixel(destination + size_t(y) * destinationPitch + size_t(x) * bpp, bpp, out);
    }
  }
}

// Each byte is averaged separately, so channel order does not matter. Both blocks are tightly
// packed, with rows of sw * 4 and w * 4 bytes.
void BoxFilterMip32(const uint8_t* source, uint8_t* destination, uint32_t sw, uint32_t sh) {
  uint32_t w = NextMipSize(sw), h = NextMipSize(sh);
  size_t pitch = size_t(sw) * 4;
  for (uint32_t y = 0; y < h; ++y) {
    uint32_t y0 = y * 2, y1 = y0 + 1 < sh ? y0 + 1 : y0;
    for (uint32_t x = 0; x < w; ++x) {
      uint32_t x0 = x * 2, x1 = x0 + 1 < sw ? x0 + 1 : x0;
      const uint8_t* a = source + y0 * pitch + x0 * 4;
      const uint8_t* b = source + y0 * pitch + x1 * 4;
      const uint8_t* c = source + y1 * pitch + x0 * 4;
      const uint8_t* d = source + y1 * pitch + x1 * 4;
      uint8_t* o = destination + (size_t(y) * w + x) * 4;
      for (int k = 0; k < 4; ++k) o[k] = uint8_t((a[k] + b[k] + c[k] + d[k]) >> 2);
    }
  }
}
