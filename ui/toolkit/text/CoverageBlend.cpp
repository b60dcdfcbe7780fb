/*
 * Draws text coverage into a locked 2D surface, one clipped row at a time. BlendCoverage cuts the
 * box to the target, picks the pixel size and calls a row function with matching mask and pixel
 * pointers. BlendRow16 mixes 5-bit channels by table lookup, BlendRowWide mixes bytes by
 * arithmetic. The tables must exist before the first 16-bit row, so they are ensured up front.
 */
#include "ui/toolkit/text/CoverageBlend.h"

#include <algorithm>
#include <cstring>

#include "image/BlendTables.h"
#include "scene/render/Draw2DTarget.h"

namespace {

template <bool k16>
void BlendRow16(uint16_t* dst, const uint8_t* cov, int n, uint32_t rgb) {
  // The colour is cut to five bits a channel: 0xBEA679 gives 23, 20, 15. The solid pixel keeps six
  // bits of green in 5:6:5 (41), making 0xBD2F, or 0x5E8F in 5:5:5.
  const unsigned r5 = (rgb >> 19) & 31, g5 = (rgb >> 11) & 31, b5 = (rgb >> 3) & 31;
  const uint16_t solid = k16 ? static_cast<uint16_t>((r5 << 11) | (((rgb >> 10) & 63) << 5) | b5)
                             : static_cast<uint16_t>((r5 << 10) | (g5 << 5) | b5);
  for (int i = 0; i < n; ++i) {
    // Text leaves most of its box empty: skip eight clear pixels at a time.
    if ((i & 7) == 0 && i + 8 <= n) {
      uint64_t eight;
      std::memcpy(&eight, cov + i, 8);
      if (eight == 0) {
        // Seven here and one from the loop make eight.
        i += 7;
        continue;
      }
    }
    unsigned c = cov[i];
    if (c == 0) continue;
    // Full coverage bypasses the table, so the exact colour is written, with green's sixth bit.
    if (c == 255) {
      dst[i] = solid;
      continue;
    }
    const uint8_t(*t)[32] = g_aBlendTable[c >> 3];
    unsigned d = dst[i];
    if (k16) {
      unsigned r = t[r5][(d >> 11) & 31], g = t[g5][(d >> 6) & 31], b = t[b5][d & 31];
      dst[i] = static_cast<uint16_t>((r << 11) | (g << 6) | b);
    } else {
      unsigned r = t[r5][(d >> 10) & 31], g = t[g5][(d >> 5) & 31], b = t[b5][d & 31];
      dst[i] = static_cast<uint16_t>((r << 10) | (g << 5) | b);
    }
  }
}

void BlendRowWide(uint8_t* dst, int bpp, const uint8_t* cov, int n, uint32_t rgb) {
  const unsigned ch[3] = {rgb & 0xFF, (rgb >> 8) & 0xFF, (rgb >> 16) & 0xFF};  // blue, green, red
  for (int i = 0; i < n; ++i, dst += bpp) {
    unsigned c = cov[i];
    if (c == 0) continue;
    // Dividing by 256 falls slightly short: 255 over 255 would give 254, hence the separate case
    // for full coverage. Coverage 128 of 200 over 100 gives 38300 / 256 = 149. A 32-bit pixel's
    // fourth byte is not touched.
    for (int k = 0; k < 3; ++k)
      dst[k] = c == 255 ? static_cast<uint8_t>(ch[k]) : static_cast<uint8_t>((c * ch[k] + (255 - c) * dst[k]) / 256);
  }
}

}  // namespace

void BlendCoverage(const Draw2DTarget& target, int x, int y, const uint8_t* coverage, int width, int height,
                   int pitch, uint32_t rgb) {
  if (!target.pPixels || !coverage || width <= 0 || height <= 0) return;
  EnsureBlendTables();
  const int tw = static_cast<int>(target.uWidth), th = static_cast<int>(target.uHeight);
  int x0 = std::max(0, x), y0 = std::max(0, y);
  // Added in 64 bits, so a large x plus width cannot overflow before it is cut to the target.
  int x1 = static_cast<int>(std::min<int64_t>(tw, int64_t(x) + width));
  int y1 = static_cast<int>(std::min<int64_t>(th, int64_t(y) + height));
  if (x0 >= x1 || y0 >= y1) return;
  int bits = static_cast<int>(target.uBitsPerPixel);
  if (bits == 24 && target.iPitch == 4 * tw) bits = 32;
  const int n = x1 - x0;
  for (int row = y0; row < y1; ++row) {
    // Skips the mask rows and columns clipped off at the top and left: with x = -3, drawing starts
    // at mask column 3 and target column 0.
    const uint8_t* cov = coverage + static_cast<ptrdiff_t>(row - y) * pitch + (x0 - x);
    uint8_t* dst = target.pPixels + static_cast<ptrdiff_t>(row) * target.iPitch;
    switch (bits) {
      case 15: BlendRow16<false>(reinterpret_cast<uint16_t*>(dst) + x0, cov, n, rgb); break;
      case 16: BlendRow16<true>(reinterpret_cast<uint16_t*>(dst) + x0, cov, n, rgb); break;
      case 24: BlendRowWide(dst + 3 * static_cast<ptrdiff_t>(x0), 3, cov, n, rgb); break;
      case 32: BlendRowWide(dst + 4 * static_cast<ptrdiff_t>(x0), 4, cov, n, rgb); break;
      default: return;
    }
  }
}
