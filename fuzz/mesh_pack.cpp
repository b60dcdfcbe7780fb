// Feeds arbitrary bytes to the material-pack path: the bytes are a pack on
// disk and each slot's texture is loaded from its entry as a mesh load does.
#include <cstdint>
#include <cstdio>
#include <string>

#include "core/FileLoad.h"
#include "fuzz/support/ScratchFolder.h"
#include "scene/texture/Texture.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  EnterFuzzScratchFolder("mesh-pack");
  const std::string path = "data/fuzz_materials.mob";
  FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return 0;
  std::fwrite(data, 1, size, f);
  std::fclose(f);
  for (int slot = 0; slot < 4; ++slot) {
    FileSource source(path, slot);
    CTexture texture;
    texture.Load(&source, true);
  }
  return 0;
}
