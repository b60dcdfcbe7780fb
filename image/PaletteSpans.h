#pragma once
// Drawing one row of a palettized image onto raw pixels: the copy, fill,
// translucent, shadow and shadow-run operations for each target depth,
// optionally with every source pixel as a 2 by 2 block.
#include <cstdint>

// palette: 256 entries, in the target's 16-bit format for 15 and 16-bit
// targets and in 5-5-5 for 24 and 32-bit targets. rowCode is the row's codes
// (validated: terminated inside its buffer); plainRow the row's indices of a
// plain block (one of the two is null). bits is 15, 16, 24 or 32.
void DrawPalettizedRow(int bits, uint8_t* dst, const uint8_t* rowCode, const uint8_t* plainRow, int firstX, int count,
                       const uint16_t* palette);
void DrawPalettizedRow2x(int bits, uint8_t* dst, int pitch, const uint8_t* rowCode, const uint8_t* plainRow, int firstX,
                         int count, const uint16_t* palette);

// A plain row onto a 15 or 16-bit target through a pair table (entry
// i * 256 + j holds palette[i] << 16 | palette[j]): two pixels per lookup.
void DrawPlainRowPairs16(uint8_t* dst, const uint8_t* indices, int count, const uint32_t* pairs);
