#pragma once
// Builds sprite-set files: sprites of timed frames of placed images, each
// image stored in the 2D image library's palettized format with a 15-bit
// palette. The content tools write the screens' layouts with it; tests make
// their fixtures with it.
#include <cstdint>
#include <string>
#include <vector>

#include "image/ImageFormat.h"

class CGenericImage;

struct SpriteImageDesc {
  std::vector<uint8_t> vData;  // a stored palettized image
  ImageRect rSource;           // within the image; right -1: the whole image
  int32_t iX = 0;
  int32_t iY = 0;
};

struct SpriteFrameDesc {
  ImageRect rBounds{-1, -1, -1, -1};  // left -1: no bounds
  float fDuration = 100.0f;
  bool bPixelHit = false;
  std::vector<SpriteImageDesc> vImages;
};

struct SpriteDesc {
  std::string sName;  // at most 63 characters are kept
  std::vector<SpriteFrameDesc> vFrames;
};

// Converts a 24-bit generic image (its alpha plane or colour key giving
// transparency) into stored palettized data; packed when asked.
bool EncodeSpriteImage(CGenericImage& source, bool pack, std::vector<uint8_t>& out);
// The same from 0xAARRGGBB pixels, row by row.
bool EncodeSpriteImageArgb(const uint32_t* argb, int width, int height, bool pack, std::vector<uint8_t>& out);

// The union of a frame's image placements (x, y to x + w - 1, y + h - 1);
// left -1 when the frame has no readable image.
ImageRect GetFramePlacementBounds(const SpriteFrameDesc& frame);

// The whole file image.
std::vector<uint8_t> BuildSpriteSetFile(const std::vector<SpriteDesc>& sprites);
// Written through the platform's atomic write.
bool WriteSpriteSetFile(const std::string& path, const std::vector<SpriteDesc>& sprites);
