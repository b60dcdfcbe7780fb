/*
 * Turns Targa and BMP bytes into plain pixel rows, and writes 32-bit Targa files. Both readers
 * check the header, then the dimensions, then that the pixels lie inside the data, and only then
 * touch a pixel or size a buffer. ReadTarga copies nothing unless rows must be mirrored, while
 * ReadBmp24 always builds a new buffer.
 */
#include "scene/texture/ImageFiles.h"

#include <cstring>

#include "core/ByteStream.h"
#include "scene/texture/TextureFlags.h"

ImageReadResult ReadTarga(const uint8_t* data, size_t size, TargaImage& out) {
  if (!data || size < 18) return ImageReadResult::kBadFile;
  CByteReader r(data, size);
  uint8_t idLength = r.U8();
  uint8_t colourMapType = r.U8();
  uint8_t imageType = r.U8();
  // Skips the colour map fields and the picture origin; the width starts at byte 12.
  r.Seek(12);
  uint16_t width = r.U16();
  uint16_t height = r.U16();
  uint8_t bits = r.U8();
  uint8_t descriptor = r.U8();
  if (colourMapType != 0 || imageType != 2 || (bits != 24 && bits != 32)) return ImageReadResult::kWrongKind;
  if (width == 0 || height == 0 || width > kMaxTextureDimension || height > kMaxTextureDimension)
    return ImageReadResult::kBadFile;
  size_t start = 18 + size_t(idLength);
  size_t bytes = size_t(width) * height * (bits / 8);
  // Comparing with size - start, once start is known to fit, avoids a sum that could overflow.
  if (start > size || bytes > size - start) return ImageReadResult::kBadFile;
  out.uWidth = width;
  out.uHeight = height;
  out.uBytesPerPixel = bits / 8;
  // Points into the caller's data, which must outlive the image unless the rows are mirrored
  // below.
  out.pPixels = data + start;
  out.vMirrored.clear();
  // This bit marks rows stored right to left. Whole pixels are swapped, not bytes: at width 4,
  // output x 0 comes from stored pixel 3.
  if (descriptor & 0x10) {
    const size_t bpp = bits / 8, pitch = size_t(width) * bpp;
    out.vMirrored.resize(bytes);
    for (size_t y = 0; y < height; ++y)
      for (size_t x = 0; x < width; ++x)
        std::memcpy(&out.vMirrored[y * pitch + x * bpp], data + start + y * pitch + (width - 1 - x) * bpp, bpp);
    out.pPixels = out.vMirrored.data();
  }
  return ImageReadResult::kOk;
}

ImageReadResult ReadBmp24(const uint8_t* data, size_t size, std::vector<uint8_t>& rgbx, uint32_t& width,
                          uint32_t& height) {
  if (!data || size < 14 + 12 || data[0] != 'B' || data[1] != 'M') return ImageReadResult::kBadFile;
  CByteReader r(data, size);
  r.Seek(10);
  uint32_t pixelOffset = r.U32();
  uint32_t infoSize = r.U32();
  if (infoSize > size - 14) return ImageReadResult::kBadFile;
  int32_t w = 0, h = 0;
  uint16_t bits = 0;
  uint32_t compression = 0;
  if (infoSize == 12) {
    // The core header: u16 sizes, rows always bottom-up, never compressed.
    w = r.U16();
    h = r.U16();
    r.U16();  // planes
    bits = r.U16();
  } else if (infoSize >= 40) {
    w = r.I32();
    h = r.I32();
    r.U16();  // planes
    bits = r.U16();
    compression = r.U32();
  } else {
    return ImageReadResult::kUnknownHeader;
  }
  if (bits != 24 || compression != 0) return ImageReadResult::kWrongKind;
  // A negative height marks rows stored top-down.
  bool topDown = h < 0;
  // Widened to 64 bits first, because the lowest 32-bit value has no positive counterpart.
  int64_t absH = h < 0 ? -int64_t(h) : h;
  if (w <= 0 || absH == 0 || w > int32_t(kMaxTextureDimension) || absH > int64_t(kMaxTextureDimension))
    return ImageReadResult::kBadFile;
  // Rows are padded to a multiple of 4 bytes: a width of 5 gives 15 bytes and a stride of 16.
  size_t stride = (size_t(w) * 3 + 3) & ~size_t(3);
  // The last row may lack its padding, so only its pixel bytes are required.
  size_t need = stride * size_t(absH - 1) + size_t(w) * 3;
  if (pixelOffset > size || need > size - pixelOffset) return ImageReadResult::kBadFile;
  width = uint32_t(w);
  height = uint32_t(absH);
  rgbx.assign(size_t(width) * height * 4, 0);
  for (uint32_t y = 0; y < height; ++y) {
    const uint8_t* src = data + pixelOffset + stride * (topDown ? y : height - 1 - y);
    uint8_t* dst = rgbx.data() + size_t(y) * width * 4;
    for (uint32_t x = 0; x < width; ++x) {
      // BMP stores blue first, so the outer two bytes change places; the fourth keeps the 0 from
      // assign.
      dst[x * 4] = src[x * 3 + 2];
      dst[x * 4 + 1] = src[x * 3 + 1];
      dst[x * 4 + 2] = src[x * 3];
    }
  }
  return ImageReadResult::kOk;
}

// The pixel bytes are copied unchanged, and each dimension must fit the header's 16 bits.
std::vector<uint8_t> BuildTarga32(const uint8_t* argb, uint32_t width, uint32_t height, bool flipRows) {
  CByteWriter w;
  w.U8(0);
  w.U8(0);
  w.U8(2);
  w.Zeros(9);
  w.U16(uint16_t(width));
  w.U16(uint16_t(height));
  w.U8(32);
  // Eight alpha bits, top row first, each row from its left end: the rows
  // are stored as they lie in memory, so the right-to-left bit stays clear.
  w.U8(0x28);
  size_t pitch = size_t(width) * 4;
  for (uint32_t y = 0; y < height; ++y) {
    uint32_t from = flipRows ? height - 1 - y : y;
    w.Bytes(argb + from * pitch, pitch);
  }
  return std::move(w.Buffer());
}
