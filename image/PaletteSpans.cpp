/*
 * Draws one image row, given as plain indices or as row codes, onto raw pixels of four depths.
 * DrawPalettizedRow and DrawPalettizedRow2x go through Dispatch, which picks the Ops type for the
 * depth, and Row, which picks PlainRow or CodedRow. These write through a Placer, which turns a
 * source pixel into one target pixel or a 2 by 2 block and leaves the colour arithmetic to the Ops
 * type. CopySpan and FillSpan add shortcuts for undoubled 16-bit targets. DrawPlainRowPairs16
 * stands apart and works from a prepared pair table.
 */
#include "image/PaletteSpans.h"

#include <algorithm>
#include <cstring>

#include "image/ImageFormat.h"
#include "image/PaletteCopyWide.h"

namespace {

// Copied bytewise because target pixels may lie at odd addresses, where a direct uint16_t access
// would be undefined.
inline uint16_t Load16(const uint8_t* p) {
  uint16_t v;
  std::memcpy(&v, p, 2);
  return v;
}
inline void Store16(uint8_t* p, uint16_t v) { std::memcpy(p, &v, 2); }

// The blend and darken tables' values by arithmetic: the same numbers
// without three table reads a pixel, which translucent panels drawn every
// frame would pay for.
inline unsigned Mix(unsigned s, unsigned d, unsigned level) { return ((s * level) >> 5) + d - ((d * level) >> 5); }
// Level 31 gives 0, but level 0 is not neutral: it scales by 31/32, so 31 becomes 30.
inline unsigned Dim(unsigned c, unsigned level) { return ((31 - level) * c) >> 5; }

// 5-6-5 target: green's top 5 bits take part, its lowest bit comes out 0.
struct Ops565 {
  static constexpr int kBytes = 2;
  static void Put(uint8_t* p, uint16_t c) { Store16(p, c); }
  static void Blend(uint8_t* p, uint16_t c, int level) {
    const unsigned d = Load16(p), l = static_cast<unsigned>(level);
    unsigned r = Mix(c >> 11, d >> 11, l), g = Mix((c >> 6) & 31, (d >> 6) & 31, l), bl = Mix(c & 31, d & 31, l);
    Store16(p, static_cast<uint16_t>((r << 11) | (g << 6) | bl));
  }
  static void Darken(uint8_t* p, int level) {
    const unsigned d = Load16(p), l = static_cast<unsigned>(level);
    Store16(p, static_cast<uint16_t>((Dim(d >> 11, l) << 11) | (Dim((d >> 6) & 31, l) << 6) | Dim(d & 31, l)));
  }
};

// Put stores the palette entry unchanged, bit 15 included, while Blend and Darken rebuild the
// pixel from three 5-bit channels and so clear bit 15.
struct Ops555 {
  static constexpr int kBytes = 2;
  static void Put(uint8_t* p, uint16_t c) { Store16(p, c); }
  static void Blend(uint8_t* p, uint16_t c, int level) {
    const unsigned d = Load16(p), l = static_cast<unsigned>(level);
    unsigned r = Mix((c >> 10) & 31, (d >> 10) & 31, l), g = Mix((c >> 5) & 31, (d >> 5) & 31, l),
             bl = Mix(c & 31, d & 31, l);
    Store16(p, static_cast<uint16_t>((r << 10) | (g << 5) | bl));
  }
  static void Darken(uint8_t* p, int level) {
    const unsigned d = Load16(p), l = static_cast<unsigned>(level);
    Store16(p, static_cast<uint16_t>((Dim((d >> 10) & 31, l) << 10) | (Dim((d >> 5) & 31, l) << 5) | Dim(d & 31, l)));
  }
};

// 24 and 32-bit targets read the palette as 5-5-5 and widen c to c << 3;
// blending works on the top 5 bits of each destination byte.
struct Ops24 {
  // Bytes run from the lowest channel up: bits 0 to 4 of the colour go to p[0], bits 10 to 14 to
  // p[2]. A full channel of 31 becomes 248, not 255. Blend and Darken also clear the low 3 bits of
  // the bytes they touch, even at level 0.
  static constexpr int kBytes = 3;
  static void Put(uint8_t* p, uint16_t c) {
    p[0] = static_cast<uint8_t>((c & 31) << 3);
    p[1] = static_cast<uint8_t>(((c >> 5) & 31) << 3);
    p[2] = static_cast<uint8_t>(((c >> 10) & 31) << 3);
  }
  static void Blend(uint8_t* p, uint16_t c, int level) {
    const unsigned l = static_cast<unsigned>(level);
    p[0] = static_cast<uint8_t>(Mix(c & 31u, p[0] >> 3, l) << 3);
    p[1] = static_cast<uint8_t>(Mix((c >> 5) & 31u, p[1] >> 3, l) << 3);
    p[2] = static_cast<uint8_t>(Mix((c >> 10) & 31u, p[2] >> 3, l) << 3);
  }
  static void Darken(uint8_t* p, int level) {
    for (int i = 0; i < 3; ++i) p[i] = static_cast<uint8_t>(Dim(p[i] >> 3, static_cast<unsigned>(level)) << 3);
  }
};

struct Ops32 {
  static constexpr int kBytes = 4;
  // Places each 5-bit channel in the top bits of its own byte and leaves the highest byte 0:
  // 0x7C00 becomes 0xF80000. Blend and Darken also write that byte as 0.
  static uint32_t Widen(uint16_t c) {
    return (static_cast<uint32_t>((c >> 10) & 31) << 19) | (static_cast<uint32_t>((c >> 5) & 31) << 11) |
           (static_cast<uint32_t>(c & 31) << 3);
  }
  static void Put(uint8_t* p, uint16_t c) {
    uint32_t v = Widen(c);
    std::memcpy(p, &v, 4);
  }
  static void Blend(uint8_t* p, uint16_t c, int level) {
    uint32_t d;
    std::memcpy(&d, p, 4);
    const unsigned l = static_cast<unsigned>(level);
    uint32_t r = Mix((c >> 10) & 31u, (d >> 19) & 31, l), g = Mix((c >> 5) & 31u, (d >> 11) & 31, l),
             bl = Mix(c & 31u, (d >> 3) & 31, l);
    uint32_t v = (r << 19) | (g << 11) | (bl << 3);
    std::memcpy(p, &v, 4);
  }
  static void Darken(uint8_t* p, int level) {
    uint32_t d;
    std::memcpy(&d, p, 4);
    const unsigned l = static_cast<unsigned>(level);
    uint32_t v = (Dim((d >> 19) & 31, l) << 19) | (Dim((d >> 11) & 31, l) << 11) | (Dim((d >> 3) & 31, l) << 3);
    std::memcpy(p, &v, 4);
  }
};

// Where source pixel i of a span lands, and how many target pixels it owns.
template <class Ops, bool kDouble>
struct Placer {
  uint8_t* pBase;
  ptrdiff_t iPitch;
  // A doubled pixel takes twice the width: source pixel 3 on a 24-bit target starts at byte 3 * 3
  // * 2 = 18.
  uint8_t* At(int i) const { return pBase + static_cast<ptrdiff_t>(i) * Ops::kBytes * (kDouble ? 2 : 1); }
  void Put(int i, uint16_t c) const {
    uint8_t* p = At(i);
    Ops::Put(p, c);
    // The block's lower half lies iPitch bytes further on, so doubled drawing needs a second
    // writable target row. Undoubled drawing never uses iPitch.
    if (kDouble) {
      Ops::Put(p + Ops::kBytes, c);
      Ops::Put(p + iPitch, c);
      Ops::Put(p + iPitch + Ops::kBytes, c);
    }
  }
  void Blend(int i, uint16_t c, int level) const {
    uint8_t* p = At(i);
    Ops::Blend(p, c, level);
    if (kDouble) {
      Ops::Blend(p + Ops::kBytes, c, level);
      Ops::Blend(p + iPitch, c, level);
      Ops::Blend(p + iPitch + Ops::kBytes, c, level);
    }
  }
  void Darken(int i, int level) const {
    uint8_t* p = At(i);
    Ops::Darken(p, level);
    if (kDouble) {
      Ops::Darken(p + Ops::kBytes, level);
      Ops::Darken(p + iPitch, level);
      Ops::Darken(p + iPitch + Ops::kBytes, level);
    }
  }
};

// Below this many pixels loading the palette into registers costs more
// than the wide copy saves.
constexpr int kWideCopyMin = 16;

// Copies count palette colours; the hot path of full-screen pictures, so
// 16-bit targets take the wide copy where the processor has it, and
// otherwise eight indices per step with one load and two stores.
template <class Ops, bool kDouble>
void CopySpan(const Placer<Ops, kDouble>& out, int at, const uint8_t* idx, int count, const uint16_t* pal) {
  int i = 0;
  if constexpr (!kDouble && Ops::kBytes == 2) {
    // The wide copy does the whole span, including its tail, so nothing is left for the loops
    // below.
    if (count >= kWideCopyMin && HasWidePaletteCopy16()) {
      CopyPaletteSpan16Wide(out.At(at), idx, count, pal);
      return;
    }
    uint8_t* d = out.At(at);
    for (; i + 8 <= count; i += 8) {
      uint64_t q;
      std::memcpy(&q, idx + i, 8);
      // The first index is the low byte of q and its colour the low 16 bits of lo, so on a
      // little-endian processor the pixels are stored in source order.
      uint64_t lo = uint64_t(pal[q & 255]) | uint64_t(pal[(q >> 8) & 255]) << 16 |
                    uint64_t(pal[(q >> 16) & 255]) << 32 | uint64_t(pal[(q >> 24) & 255]) << 48;
      uint64_t hi = uint64_t(pal[(q >> 32) & 255]) | uint64_t(pal[(q >> 40) & 255]) << 16 |
                    uint64_t(pal[(q >> 48) & 255]) << 32 | uint64_t(pal[q >> 56]) << 48;
      std::memcpy(d + 2 * i, &lo, 8);
      std::memcpy(d + 2 * i + 8, &hi, 8);
    }
  }
  // Finishes the last 0 to 7 pixels of the 16-bit path and does the whole span for the other
  // targets.
  for (; i < count; ++i) out.Put(at + i, pal[idx[i]]);
}

template <class Ops, bool kDouble>
void FillSpan(const Placer<Ops, kDouble>& out, int at, uint16_t colour, int count) {
  if constexpr (!kDouble && Ops::kBytes == 2) {
    uint16_t* d = reinterpret_cast<uint16_t*>(out.At(at));
    // std::fill writes through a uint16_t pointer, which needs an even address; an odd one falls
    // through to the bytewise Put below.
    if ((reinterpret_cast<uintptr_t>(d) & 1) == 0) {
      std::fill(d, d + count, colour);
      return;
    }
  }
  for (int i = 0; i < count; ++i) out.Put(at + i, colour);
}

template <class Ops, bool kDouble>
void PlainRow(const Placer<Ops, kDouble>& out, const uint8_t* idx, int count, const uint16_t* pal) {
  CopySpan(out, 0, idx, count, pal);
}

// Walks the codes from the start of the row, since their lengths vary and a column cannot be found
// directly. x is the image column where the current code begins; each code is clipped to the
// window from firstX up to end, and pixels that no code covers keep their old value.
template <class Ops, bool kDouble>
void CodedRow(const Placer<Ops, kDouble>& out, const uint8_t* p, int firstX, int count, const uint16_t* pal) {
  // 64-bit, so that neither this sum nor x + n can overflow.
  const int64_t end = int64_t(firstX) + count;
  int64_t x = 0;
  while (x < end) {
    uint8_t c = *p;
    RowCodeStep step;
    if (!DecodeRowCode(p, step)) return;  // end of row, or a byte that starts no code
    const int64_t n = step.iPixels;
    const uint8_t* data = p + step.uDataOffset;
    // Clips the code to the window. With firstX = 10 and a code of 5 pixels at x = 8, a is 10 and
    // b is 13: three pixels go to offset 0, and their data starts 2 pixels into the code.
    int64_t a = x > firstX ? x : firstX;
    int64_t b = x + n < end ? x + n : end;
    if (a < b) {
      int o = static_cast<int>(a - firstX), len = static_cast<int>(b - a);
      const uint8_t* src = data + (a - x);
      switch (c) {
        case kRowSkip:
          break;
        case kRowTranslucent:
          // Translucent data is a pair of bytes per pixel, index then level, so the clipped offset
          // counts double.
          src = data + 2 * (a - x);
          for (int i = 0; i < len; ++i) out.Blend(o + i, pal[src[2 * i]], src[2 * i + 1] & 31);
          break;
        case kRowShadow:
          for (int i = 0; i < len; ++i) out.Darken(o + i, src[i] & 31);
          break;
        case kRowShadowRun:
          // A shadow run has a single level byte for all its pixels, so clipping must not move the
          // data pointer.
          for (int i = 0; i < len; ++i) out.Darken(o + i, data[0] & 31);
          break;
        default:
          // Codes from kRowRun up to kRowLiteral repeat one index, again read from data[0]; the
          // codes left over carry one index per pixel.
          if (c >= kRowRun && c < kRowLiteral)
            FillSpan(out, o, pal[data[0]], len);
          else
            CopySpan(out, o, src, len, pal);
          break;
      }
    }
    // Advances by the full pixel count even when the code was clipped or lay left of the window,
    // to keep x in step with p.
    x += n;
    p += step.uLength;
  }
}

template <class Ops, bool kDouble>
void Row(uint8_t* dst, ptrdiff_t pitch, const uint8_t* rowCode, const uint8_t* plainRow, int firstX, int count,
         const uint16_t* pal) {
  // Plain rows can start directly at firstX; coded rows take firstX along and clip while decoding.
  // With both pointers null nothing is drawn.
  Placer<Ops, kDouble> out{dst, pitch};
  if (plainRow)
    PlainRow(out, plainRow + firstX, count, pal);
  else if (rowCode)
    CodedRow(out, rowCode, firstX, count, pal);
}

template <bool kDouble>
void Dispatch(int bits, uint8_t* dst, ptrdiff_t pitch, const uint8_t* rowCode, const uint8_t* plainRow, int firstX,
              int count, const uint16_t* pal) {
  switch (bits) {
    case 16:
      Row<Ops565, kDouble>(dst, pitch, rowCode, plainRow, firstX, count, pal);
      break;
    case 24:
      Row<Ops24, kDouble>(dst, pitch, rowCode, plainRow, firstX, count, pal);
      break;
    case 32:
      Row<Ops32, kDouble>(dst, pitch, rowCode, plainRow, firstX, count, pal);
      break;
    // Takes 15, and also any depth not named above.
    default:
      Row<Ops555, kDouble>(dst, pitch, rowCode, plainRow, firstX, count, pal);
      break;
  }
}

}  // namespace

void DrawPalettizedRow(int bits, uint8_t* dst, const uint8_t* rowCode, const uint8_t* plainRow, int firstX, int count,
                       const uint16_t* palette) {
  // Pitch 0 will do, because an undoubled Placer never reads it.
  Dispatch<false>(bits, dst, 0, rowCode, plainRow, firstX, count, palette);
}

void DrawPalettizedRow2x(int bits, uint8_t* dst, int pitch, const uint8_t* rowCode, const uint8_t* plainRow, int firstX,
                         int count, const uint16_t* palette) {
  Dispatch<true>(bits, dst, pitch, rowCode, plainRow, firstX, count, palette);
}

void DrawPlainRowPairs16(uint8_t* dst, const uint8_t* indices, int count, const uint32_t* pairs) {
  int i = 0;
  for (; i + 8 <= count; i += 8) {
    uint64_t q;
    std::memcpy(&q, indices + i, 8);
    // Two index bytes read as a little-endian u16 are exactly the entry.
    uint64_t lo = uint64_t(pairs[q & 0xFFFF]) | uint64_t(pairs[(q >> 16) & 0xFFFF]) << 32;
    // The top two index bytes need no mask, as the shift leaves only them.
    uint64_t hi = uint64_t(pairs[(q >> 32) & 0xFFFF]) | uint64_t(pairs[q >> 48]) << 32;
    std::memcpy(dst + 2 * i, &lo, 8);
    std::memcpy(dst + 2 * i + 8, &hi, 8);
  }
  for (; i < count; ++i) {
    uint16_t v = static_cast<uint16_t>(pairs[indices[i]]);  // entry (0, j) holds palette[j] low
    std::memcpy(dst + 2 * i, &v, 2);
  }
}
