#include "device/image/PaletteCopyWide.h"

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

// 32 colours for 32 indices (one per 16-bit lane): each permute picks from
// one quarter of the palette by the low six bits, and bits 6 and 7 choose
// the quarter.
IMG_WIDE_TARGET inline __attribute__((always_inline)) __m512i Lookup(const WideTables& t, __m512i ix) {
  __m512i q0 = _mm512_permutex2var_epi16(t.a0, ix, t.a1);
  __m512i q1 = _mm512_permutex2var_epi16(t.b0, ix, t.b1);
  __m512i q2 = _mm512_permutex2var_epi16(t.c0, ix, t.c1);
  __m512i q3 = _mm512_permutex2var_epi16(t.d0, ix, t.d1);
  __mmask32 bit6 = _mm512_test_epi16_mask(ix, _mm512_set1_epi16(64));
  __mmask32 bit7 = _mm512_test_epi16_mask(ix, _mm512_set1_epi16(128));
  return _mm512_mask_blend_epi16(bit7, _mm512_mask_blend_epi16(bit6, q0, q1), _mm512_mask_blend_epi16(bit6, q2, q3));
}

IMG_WIDE_TARGET void CopyWide(uint8_t* dst, const uint8_t* idx, int count, const uint16_t* pal) {
  WideTables t{_mm512_loadu_si512(pal),       _mm512_loadu_si512(pal + 32),  _mm512_loadu_si512(pal + 64),
               _mm512_loadu_si512(pal + 96),  _mm512_loadu_si512(pal + 128), _mm512_loadu_si512(pal + 160),
               _mm512_loadu_si512(pal + 192), _mm512_loadu_si512(pal + 224)};
  int i = 0;
  for (; i + 32 <= count; i += 32) {
    __m512i ix = _mm512_cvtepu8_epi16(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(idx + i)));
    _mm512_storeu_si512(dst + 2 * i, Lookup(t, ix));
  }
  if (i < count) {
    // The masked load and store touch only the remaining pixels, so the
    // last row of a buffer is neither over-read nor over-written.
    __mmask32 rest = static_cast<__mmask32>((1u << (count - i)) - 1);
    __m512i ix = _mm512_cvtepu8_epi16(_mm256_maskz_loadu_epi8(rest, idx + i));
    _mm512_mask_storeu_epi16(dst + 2 * i, rest, Lookup(t, ix));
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

void CopyPaletteSpan16Wide(uint8_t* dst, const uint8_t* indices, int count, const uint16_t* palette) {
  if (count > 0) CopyWide(dst, indices, count, palette);
}

#else

bool HasWidePaletteCopy16() { return false; }

void CopyPaletteSpan16Wide(uint8_t* dst, const uint8_t* indices, int count, const uint16_t* palette) {
  for (int i = 0; i < count; ++i) std::memcpy(dst + 2 * i, &palette[indices[i]], 2);
}

#endif
