#pragma once
// The copy of palette indices onto a 15 or 16-bit target, 32 pixels per
// step, for processors with 512-bit word permutes. A full-screen picture is
// a third of a million lookups; one at a time they take several times as
// long as writing the same bytes, while a register-held palette keeps the
// copy close to the speed of the writes.
#include <cstddef>
#include <cstdint>

// True when this processor (and its operating system) can run the copy
// below; decided once.
bool HasWidePaletteCopy16();

// dst[i] = palette[indices[i]] for i < count, for each of rows rows (row n
// reads indices + n * indexPitch and writes dst + n * dstPitch), 16-bit
// pixels at any byte alignment. palette: 256 entries. Writes no byte past
// count pixels of a row. Call only when HasWidePaletteCopy16() is true.
void CopyPaletteRect16Wide(uint8_t* dst, ptrdiff_t dstPitch, const uint8_t* indices, ptrdiff_t indexPitch, int count,
                           int rows, const uint16_t* palette);

// One row of the above.
inline void CopyPaletteSpan16Wide(uint8_t* dst, const uint8_t* indices, int count, const uint16_t* palette) {
  CopyPaletteRect16Wide(dst, 0, indices, 0, count, 1, palette);
}
