#pragma once
// The user interface's locked 2D drawing target.
#include <cstdint>

#include "image/Image.h"

struct Draw2DTarget {
  uint8_t* pPixels = nullptr;
  uint32_t uWidth = 0;
  uint32_t uHeight = 0;
  int32_t iPitch = 0;
  // 15 or 16 for 2-byte surfaces, else bytes per pixel × 8.
  uint32_t uBitsPerPixel = 0;
  ImageHandle hImage;
};
