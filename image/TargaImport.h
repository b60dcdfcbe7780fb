#pragma once
// Reads a true-colour Targa picture (24 or 32 bits, plain or run-length
// coded, any of the four origins) into a 24-bit generic image; 32-bit
// pictures bring their alpha channel as the image's alpha plane.
#include <cstddef>
#include <cstdint>

#include "image/Image.h"

// An empty handle (and a log line) for anything else or a damaged file.
ImageHandle ImportTarga(const uint8_t* data, size_t size);
