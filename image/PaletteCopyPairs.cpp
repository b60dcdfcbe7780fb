/*
 * Turns palette indices into 16-bit pixels two at a time through a table of colour pairs, loading
 * the entries straight into vector registers. HasPairPaletteCopy16 tests the processor once and
 * must have returned true before CopyPaletteRect16Pairs is called, since CopyPairs is compiled to
 * AVX2 instructions. In builds for other targets the test returns false and the copy runs
 * DrawPlainRowPairs16 row by row.
 */
#include "image/PaletteCopyPairs.h"

#include <cstring>

#include "image/PaletteSpans.h"

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#define IMG_PAIR_COPY 1
#include <immintrin.h>
#endif

#ifdef IMG_PAIR_COPY

namespace {

#define IMG_PAIR_TARGET __attribute__((target("avx2")))

// Four pairs, eight pixels, from 8 index bytes read as two 32-bit words:
// each word's halves are the two pair entries it names.
IMG_PAIR_TARGET inline __attribute__((always_inline)) __m128i EightPixels(const uint32_t* pairs, const uint8_t* idx) {
  // Index bytes 1 and 2 read as 0x0201, which names entry 2 * 256 + 1. Its low half is the colour
  // of index 1, so that pixel comes first in memory.
  uint32_t w0, w1;
  std::memcpy(&w0, idx, 4);
  std::memcpy(&w1, idx + 4, 4);
  __m128i v = _mm_cvtsi32_si128(static_cast<int>(pairs[w0 & 0xFFFF]));
  v = _mm_insert_epi32(v, static_cast<int>(pairs[w0 >> 16]), 1);
  v = _mm_insert_epi32(v, static_cast<int>(pairs[w1 & 0xFFFF]), 2);
  return _mm_insert_epi32(v, static_cast<int>(pairs[w1 >> 16]), 3);
}

IMG_PAIR_TARGET void CopyPairs(uint8_t* dst, ptrdiff_t dstPitch, const uint8_t* idx, ptrdiff_t idxPitch, int count,
                               int rows, const uint32_t* pairs) {
  for (int row = 0; row < rows; ++row, dst += dstPitch, idx += idxPitch) {
    int i = 0;
    // Two stores per step keep four insert chains in flight.
    for (; i + 32 <= count; i += 32) {
      const __m128i a = EightPixels(pairs, idx + i), b = EightPixels(pairs, idx + i + 8);
      const __m128i c = EightPixels(pairs, idx + i + 16), d = EightPixels(pairs, idx + i + 24);
      _mm256_storeu_si256(reinterpret_cast<__m256i*>(dst + 2 * i),
                          _mm256_inserti128_si256(_mm256_castsi128_si256(a), b, 1));
      _mm256_storeu_si256(reinterpret_cast<__m256i*>(dst + 2 * i + 32),
                          _mm256_inserti128_si256(_mm256_castsi128_si256(c), d, 1));
    }
    // At most one step of sixteen is left after the loop above.
    for (; i + 16 <= count; i += 16) {
      const __m128i lo = EightPixels(pairs, idx + i), hi = EightPixels(pairs, idx + i + 8);
      _mm256_storeu_si256(reinterpret_cast<__m256i*>(dst + 2 * i),
                          _mm256_inserti128_si256(_mm256_castsi128_si256(lo), hi, 1));
    }
    // The last 1 to 15 pixels go to the scalar copy, because a full vector step would read and
    // write past the row.
    if (i < count) DrawPlainRowPairs16(dst + 2 * i, idx + i, count - i, pairs);
  }
}

bool DetectPairs() {
  // Fills in the processor data that the next call reads, in case this runs before static
  // constructors have done so.
  __builtin_cpu_init();
  return __builtin_cpu_supports("avx2");
}

}  // namespace

bool HasPairPaletteCopy16() {
  static const bool s_bPairs = DetectPairs();
  return s_bPairs;
}

void CopyPaletteRect16Pairs(uint8_t* dst, ptrdiff_t dstPitch, const uint8_t* indices, ptrdiff_t indexPitch, int count,
                            int rows, const uint32_t* pairs) {
  if (count > 0) CopyPairs(dst, dstPitch, indices, indexPitch, count, rows, pairs);
}

#else

bool HasPairPaletteCopy16() { return false; }

void CopyPaletteRect16Pairs(uint8_t* dst, ptrdiff_t dstPitch, const uint8_t* indices, ptrdiff_t indexPitch, int count,
                            int rows, const uint32_t* pairs) {
  for (int row = 0; row < rows; ++row, dst += dstPitch, indices += indexPitch)
    DrawPlainRowPairs16(dst, indices, count, pairs);
}

#endif
