#pragma once
// Palette coding of 32-bit ARGB pixels: the whole chain reduced to at most
// 255 colours, each level stored as runs of palette indexes. Pixels whose
// alpha top nibble is 0 count as transparent and keep only their colour.
#include <cstddef>
#include <cstdint>
#include <vector>

// Squared colour distance with an alpha term that keeps transparent,
// opaque and partly transparent colours apart.
int PaletteDistance(uint32_t a, uint32_t b);
// First entry with the strictly smallest distance; 0 for an empty palette.
int FindNearestPaletteIndex(uint32_t colour, const uint32_t* palette, size_t size);

// At most maxColours representative colours of the pixels.
std::vector<uint32_t> BuildPalette(const uint32_t* pixels, size_t pixelCount, size_t maxColours);

// Appends the coded level to out; returns the bytes appended.
size_t EncodePaletteLevel(std::vector<uint8_t>& out, const uint32_t* pixels, const uint32_t* palette,
                          size_t paletteSize, size_t pixelCount);
// Decodes exactly length coded bytes into at most pixelCount pixels. False
// when a run would write past the level, an index lies outside the palette
// or the runs are cut short.
bool DecodePaletteLevel(uint32_t* destination, size_t pixelCount, const uint8_t* coded, size_t length,
                        const uint32_t* palette, size_t paletteSize);
