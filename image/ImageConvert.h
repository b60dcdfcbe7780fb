#pragma once
// Turning 24-bit pictures into palettized images: the row coder and the
// shared 16-colour table of the 240 and 15-colour conversions.
#include <cstdint>
#include <vector>

// Appends the codes of one row of width pixels, ending with the terminating
// 0. indices: palette index per pixel; levels: 0 (transparent) to 31
// (opaque) per pixel, or null when every pixel is opaque; source: the 24-bit
// pixels (blue, green, red) of the row, needed only with levels.
void EncodeImageRow(std::vector<uint8_t>& out, const uint8_t* indices, const uint8_t* levels, const uint8_t* source,
                    int width);

// The 16 colours shared by the 240-colour conversions; the 15-colour
// conversion replaces them.
uint16_t* GetSharedColorTable();
