// Feeds arbitrary bytes to the texture record reader (every version and
// payload kind), then writes what was read back out and reads that again.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "scene/texture/Texture.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  // The first byte picks the reading options and the coding of the rewrite.
  uint8_t options = data[0];
  bool skipTopLevel = options & 1;
  bool decode = !(options & 2);
  int mode = (options >> 2) % 3;
  CTexture t;
  if (!t.ReadFromMemory(FileSource(), data + 1, size - 1, skipTopLevel, decode)) return 0;
  (void)t.GetTexel(0.3f, -0.7f, options >> 4);
  TextureBitmap* b = t.GetBitmap();
  if (!b || !b->HasPixels() || b->uTotalSize > (1u << 20)) return 0;
  // The palette reduction grows with the square of the colour count.
  if (mode == 2 && b->uTotalSize > (1u << 14)) mode = 0;
  std::vector<uint8_t> out;
  if (t.WriteRecord(out, mode)) {
    CTexture again;
    again.ReadFromMemory(FileSource(), out.data(), out.size(), false, true);
  }
  return 0;
}
