/*
 * Implements pixel buffers in five depths and two ways to copy between them. Create sizes and
 * zeroes the storage, and the single-pixel accessors translate between a stored depth and one
 * common colour layout. DibBitBlt clips once and then copies whole row spans, while DibStretchBlt
 * tests and samples pixel by pixel and goes through the accessors when the depths differ.
 */
#include "platform/dib/Dib.h"

#include <algorithm>
#include <cstring>

namespace plat {

// Rounds up to whole bytes and then to a multiple of 4: 5 pixels at 24 bits are 15 bytes, so the
// pitch is 16. The product is formed in 64 bits so that a wide row does not overflow int.
int DibPitch(int width, int bitsPerPixel) {
  int bits = bitsPerPixel == 15 ? 16 : bitsPerPixel;
  int64_t bytes = (static_cast<int64_t>(width) * bits + 7) / 8;
  return static_cast<int>((bytes + 3) & ~int64_t(3));
}

bool CDibSection::Create(int width, int height, int bitsPerPixel) {
  // Dropping the old pixels before the checks means that a refused Create leaves the section
  // invalid rather than holding its former picture.
  Destroy();
  if (width <= 0 || height <= 0) return false;
  if (bitsPerPixel != 8 && bitsPerPixel != 15 && bitsPerPixel != 16 && bitsPerPixel != 24 && bitsPerPixel != 32)
    return false;
  // A bound against absurd requests (32767 by 32767 at 32 bits is 4 GB).
  int pitch = DibPitch(width, bitsPerPixel);
  size_t total = static_cast<size_t>(pitch) * static_cast<size_t>(height);
  if (total > (size_t(1) << 30)) return false;
  vPixels.assign(total, 0);
  iWidth = width;
  iHeight = height;
  iBits = bitsPerPixel;
  iPitch = pitch;
  return true;
}

void CDibSection::Destroy() {
  // Swapping with an empty vector gives the memory back, which clear() need not do. The empty
  // vector is also what makes IsValid false.
  std::vector<uint8_t>().swap(vPixels);
  iWidth = iHeight = iBits = iPitch = 0;
}

uint32_t CDibSection::GetPixel(int x, int y) const {
  // The error value cannot be mistaken for a colour, because the top byte of a real result is 0.
  if (!IsValid() || x < 0 || y < 0 || x >= iWidth || y >= iHeight) return 0xFFFFFFFFu;
  const uint8_t* p = Row(y) + static_cast<size_t>(x) * static_cast<size_t>(BytesPerPixel());
  uint32_t r = 0, g = 0, b = 0;
  switch (iBits) {
    case 8:
      r = g = b = p[0];
      break;
    case 15: {
      uint32_t v = static_cast<uint32_t>(p[0] | (p[1] << 8));
      // Channels widen by shifting, with the low bits left 0, so a full 31 reads back as 248 and
      // not 255.
      r = ((v >> 10) & 31) << 3;
      g = ((v >> 5) & 31) << 3;
      b = (v & 31) << 3;
      break;
    }
    case 16: {
      uint32_t v = static_cast<uint32_t>(p[0] | (p[1] << 8));
      r = ((v >> 11) & 31) << 3;
      g = ((v >> 5) & 63) << 2;
      b = (v & 31) << 3;
      break;
    }
    default:  // 24 and 32: bytes blue, green, red
      b = p[0];
      g = p[1];
      r = p[2];
      break;
  }
  return (b << 16) | (g << 8) | r;
}

bool CDibSection::SetPixel(int x, int y, uint32_t colour) {
  if (!IsValid() || x < 0 || y < 0 || x >= iWidth || y >= iHeight) return false;
  uint8_t* p = Row(y) + static_cast<size_t>(x) * static_cast<size_t>(BytesPerPixel());
  uint32_t r = colour & 0xFF, g = (colour >> 8) & 0xFF, b = (colour >> 16) & 0xFF;
  switch (iBits) {
    case 8:
      // The weights add up to 256, so white stays 255 after the shift, and pure red gives 255 * 77
      // >> 8 = 76.
      p[0] = static_cast<uint8_t>((r * 77 + g * 150 + b * 29) >> 8);
      break;
    case 15: {
      uint32_t v = ((r >> 3) << 10) | ((g >> 3) << 5) | (b >> 3);
      p[0] = static_cast<uint8_t>(v);
      p[1] = static_cast<uint8_t>(v >> 8);
      break;
    }
    case 16: {
      uint32_t v = ((r >> 3) << 11) | ((g >> 2) << 5) | (b >> 3);
      p[0] = static_cast<uint8_t>(v);
      p[1] = static_cast<uint8_t>(v >> 8);
      break;
    }
    // At 32 bits the fourth byte keeps whatever it held.
    default:
      p[0] = static_cast<uint8_t>(b);
      p[1] = static_cast<uint8_t>(g);
      p[2] = static_cast<uint8_t>(r);
      break;
  }
  return true;
}

bool DibBitBlt(CDibSection& dst, int dstX, int dstY, int w, int h, const CDibSection& src, int srcX, int srcY) {
  if (!dst.IsValid() || !src.IsValid() || dst.BitsPerPixel() != src.BitsPerPixel()) return false;
  int64_t x0 = 0, y0 = 0, x1 = w, y1 = h;  // offsets within the copied block
  // Clips both rectangles together by moving offsets common to the two, so the pairing of pixels
  // is kept. With dstX = -3, srcX = 0 and w = 10, x0 becomes 3 and source column 3 lands in
  // destination column 0.
  x0 = std::max<int64_t>({x0, -int64_t(dstX), -int64_t(srcX)});
  y0 = std::max<int64_t>({y0, -int64_t(dstY), -int64_t(srcY)});
  x1 = std::min<int64_t>({x1, int64_t(dst.Width()) - dstX, int64_t(src.Width()) - srcX});
  y1 = std::min<int64_t>({y1, int64_t(dst.Height()) - dstY, int64_t(src.Height()) - srcY});
  if (x1 <= x0 || y1 <= y0) return false;
  size_t bpp = static_cast<size_t>(dst.BytesPerPixel());
  for (int64_t y = y0; y < y1; ++y) {
    std::memcpy(dst.Row(static_cast<int>(dstY + y)) + static_cast<size_t>(dstX + x0) * bpp,
                src.Row(static_cast<int>(srcY + y)) + static_cast<size_t>(srcX + x0) * bpp,
                static_cast<size_t>(x1 - x0) * bpp);
  }
  return true;
}

bool DibStretchBlt(CDibSection& dst, int dx, int dy, int dw, int dh, const CDibSection& src, int sx, int sy, int sw,
                   int sh) {
  if (!dst.IsValid() || !src.IsValid() || dw <= 0 || dh <= 0 || sw <= 0 || sh <= 0) return false;
  // Equal depths copy the raw bytes, which avoids the rounding of a trip through GetPixel and
  // SetPixel and carries the fourth byte of 32-bit pixels along.
  bool same = dst.BitsPerPixel() == src.BitsPerPixel();
  size_t bpp = static_cast<size_t>(dst.BytesPerPixel());
  for (int j = 0; j < dh; ++j) {
    int64_t ty = int64_t(dy) + j;
    if (ty < 0 || ty >= dst.Height()) continue;
    // Integer division picks the source row: stretching 2 rows to 4 samples rows 0, 0, 1, 1.
    int64_t fy = int64_t(sy) + int64_t(j) * sh / dh;
    if (fy < 0 || fy >= src.Height()) continue;
    for (int i = 0; i < dw; ++i) {
      int64_t tx = int64_t(dx) + i;
      if (tx < 0 || tx >= dst.Width()) continue;
      int64_t fx = int64_t(sx) + int64_t(i) * sw / dw;
      if (fx < 0 || fx >= src.Width()) continue;
      if (same) {
        std::memcpy(dst.Row(static_cast<int>(ty)) + static_cast<size_t>(tx) * bpp,
                    src.Row(static_cast<int>(fy)) + static_cast<size_t>(fx) * bpp, bpp);
      } else {
        dst.SetPixel(static_cast<int>(tx), static_cast<int>(ty),
                     src.GetPixel(static_cast<int>(fx), static_cast<int>(fy)));
      }
    }
  }
  // Skipped pixels do not count as failure, so a stretch that lies wholly outside still returns
  // true, unlike DibBitBlt.
  return true;
}

}  // namespace plat
