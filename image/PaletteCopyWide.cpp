#include "image/PaletteCopyWide.h"

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#define IMG_WIDE_COPY 1
#include <immintrin.h>
#endif

#include <cstring>

#ifdef IMG_WIDE_COPY

#define IMG_WIDE_TARGET __attribute__((target("avx512f,avx512bw,avx512vl")))

namespace {

// The palette as four 64-entry tables, two registers each.
struct WideTables {
  __m512i a0, a1, b0, b1, c0, c1, d0, d1;
};

// 32 colours for 32 indices (raw: the index bytes; ix: the same, one per
// 16-bit lane). Each permute picks from one quarter of the palette by the
// low six bits; bits 6 and 7 choose the quarter. The permutes are what
// bounds the copy, and they share one execution port with the compare that
// would otherwise test the bits, so the bits are taken with byte sign moves
// on the other port instead.
IMG_WIDE_TARGET inline __attribute__((always_inline)) __m512i Lookup(const WideTables& t, __m256i raw, __m512i ix) {
  const __mmask32 bit7 = _mm256_movepi8_mask(raw);
  const __mmask32 bit6 = _mm256_movepi8_mask(_mm256_add_epi8(raw, raw));
  const __m512i low = _mm512_mask_blend_epi16(bit6, _mm512_permutex2var_epi16(t.a0, ix, t.a1),
                                              _mm512_permutex2var_epi16(t.b0, ix, t.b1));
  const __m512i high = _mm512_mask_blend_epi16(bit6, _mm512_permutex2var_epi16(t.c0, ix, t.c1),
                                               _mm512_permutex2var_epi16(t.d0, ix, t.d1));
  return _mm512_mask_blend_epi16(bit7, low, high);
}

IMG_WIDE_TARGET void CopyWide(uint8_t* dst, ptrdiff_t dstPitch, const uint8_t* idx, ptrdiff_t idxPitch, int count,
                              int rows, const uint16_t* pal) {
  const WideTables t{_mm512_loadu_si512(pal),       _mm512_loadu_si512(pal + 32),  _mm512_loadu_si512(pal + 64),
                     _mm512_loadu_si512(pal + 96),  _mm512_loadu_si512(pal + 128), _mm512_loadu_si512(pal + 160),
                     _mm512_loadu_si512(pal + 192), _mm512_loadu_si512(pal + 224)};
  for (int row = 0; row < rows; ++row, dst += dstPitch, idx += idxPitch) {
    int i = 0;
    for (; i + 32 <= count; i += 32) {
      const __m256i raw = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(idx + i));
      _mm512_storeu_si512(dst + 2 * i, Lookup(t, raw, _mm512_cvtepu8_epi16(raw)));
    }
    if (i < count) {
      // The masked load and store touch only the remaining pixels, so the
      // last row of a buffer is neither over-read nor over-written.
      const __mmask32 rest = static_cast<__mmask32>((1u << (count - i)) - 1);
      const __m256i raw = _mm256_maskz_loadu_epi8(rest, idx + i);
      _mm512_mask_storeu_epi16(dst + 2 * i, rest, Lookup(t, raw, _mm512_cvtepu8_epi16(raw)));
    }
  }
}

bool DetectWide() {
  __builtin_cpu_init();
  return __builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512bw") &&
         __builtin_cpu_supports("avx512vl");
}

}  // namespace

bool HasWidePaletteCopy16() {
  static const bool s_bWide = DetectWide();
  return s_bWide;
}

void CopyPaletteRect16Wide(uint8_t* dst, ptrdiff_t dstPitch, const uint8_t* indices, ptrdiff_t indexPitch, int count,
                           int rows, const uint16_t* palette) {
  if (count > 0) CopyWide(dst, dstPitch, indices, indexPitch, count, rows, palette);
}

#else

bool HasWidePaletteCopy16() { return false; }

void CopyPaletteRect16Wide(uint8_t* dst, ptrdiff_t dstPitch, const uint8_t* indices, ptrdiff_t indexPitch, int count,
                           int rows, const uint16_t* palette) {
  for (int row = 0; row < rows; ++row, dst += dstPitch, indices += indexPitch)
    for (int i = 0; i < count; ++i) std::memcpy(dst + 2 * i, &palette[indices[i]], 2);
}

#endif
