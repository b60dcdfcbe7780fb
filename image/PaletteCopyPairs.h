#pragma once
// The copy of palette indices onto a 15 or 16-bit target through a pair
// table, for processors with AVX2 and no 512-bit permutes: each 32-bit
// entry holds the colours of two neighbouring indices, sixteen pixels are
// assembled in vector registers and written with one 32-byte store. The
// scalar pair copy spends most of its time moving halves into place; here
// the table loads go straight into the lanes they fill.
#include <cstddef>
#include <cstdint>

// True when this processor can run the copy below; decided once.
bool HasPairPaletteCopy16();

// dst[i] = palette[indices[i]] for i < count, for each of rows rows (row n
// reads indices + n * indexPitch and writes dst + n * dstPitch), 16-bit
// pixels at any byte alignment, through the pair table of DrawPlainRowPairs16
// (entry i * 256 + j holds palette[i] << 16 | palette[j]). Reads no index and
// writes no byte past count pixels of a row. Call only when
// HasPairPaletteCopy16() is true.
void CopyPaletteRect16Pairs(uint8_t* dst, ptrdiff_t dstPitch, const uint8_t* indices, ptrdiff_t indexPitch, int count,
                            int rows, const uint32_t* pairs);
