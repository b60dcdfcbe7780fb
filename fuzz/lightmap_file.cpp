// Feeds arbitrary bytes to the light-map loading of a root instance with one
// child as its "<base>_lightmaps.bin": the header's version and page count,
// the page loop over the page files beside it (two small pages exist, so a
// count past them meets a missing file), then the layout records.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <vector>

#include "platform/PlatformFile.h"
#include "scene/instance/MeshInstance.h"
#include "scene/lightmap/LightmapPacker.h"
#include "scene/lightmap/Lightmaps.h"
#include "scene/texture/Texture.h"
#include "support/LightmapRoot.h"
#include "support/ScratchFolder.h"

namespace {
bool WritePages() {
  std::vector<uint32_t> texels(8 * 8, 0xFF808080u);
  for (int page = 0; page < 2; ++page) {
    CTexture t;
    if (!t.CreateFromPixels(texels.data(), 4, 8, 8, 0xFF0000u, 0xFF00u, 0xFFu, 0, 0x103, "LightMap", true) ||
        !t.SaveRecordFile(LightmapPageFileName("data/arena", page, ".lit"), 0))
      return false;
  }
  return true;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  EnterFuzzScratchFolder("lightmap_file");
  static const bool pages = WritePages();
  if (!pages) __builtin_trap();
  if (!WriteFuzzInput("data/arena_lightmaps.bin", data, size)) return 0;
  ShadedMesh mesh;
  CMeshInstance root;
  if (!MakeLightmapRoot(mesh, root)) return 0;
  if (root.LoadLightmaps("data/arena")) {
    for (uint32_t f = 0; f < mesh.uFaceCount; ++f) {
      float uv[2];
      root.GetLightmapUV(uv, f, 0.25f, 0.25f);
      (void)root.GetFaceLightmapTexture(f);
    }
  }
  return 0;
}
