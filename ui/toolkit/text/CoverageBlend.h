#pragma once
// Blends an 8-bit coverage mask into a 2D target in one colour (0xRRGGBB):
// coverage 255 writes the colour, 0 leaves the pixel, anything between
// mixes. 15 and 16-bit targets mix each 5-bit channel through the image
// library's 32-level blend table (level = coverage / 8; a 16-bit green
// mixes its top five bits and ends with its lowest bit 0); 24 and 32-bit
// targets mix (c × colour + (255 − c) × target) / 256 per channel. A 24-bit
// target whose pitch is four times its width is 32-bit. Clipped to the
// target.
#include <cstdint>

struct Draw2DTarget;

void BlendCoverage(const Draw2DTarget& target, int x, int y, const uint8_t* coverage, int width, int height,
                   int pitch, uint32_t rgb);
