// Feeds arbitrary bytes to the BMP reader and makes a texture of them.
#include <cstddef>
#include <cstdint>

#include "scene/texture/Texture.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  // Creation requests from the first byte: square, power of two, mips,
  // standard. Squaring a long thin picture of a large input only costs time.
  uint32_t flags = data[0] & (size < 512 ? 0x13 : 0x12);
  if (data[0] & 0x80) flags |= 0x100;
  CTexture t;
  if (t.LoadBmpFromMemory(data + 1, size - 1, "fuzz.bmp", flags)) (void)t.GetTexel(0.25f, 0.75f, 0);
  return 0;
}
