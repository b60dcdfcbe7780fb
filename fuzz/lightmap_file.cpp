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
#include "scene/mesh/MeshWriter.h"
#include "scene/texture/Texture.h"
#include "support/ScratchFolder.h"

namespace {
// A plain write: the store's own atomic write syncs, far too slow per input.
bool WriteInput(const char* path, const uint8_t* data, size_t size) {
  FILE* f = std::fopen(path, "wb");
  if (!f) return false;
  const bool ok = size == 0 || std::fwrite(data, 1, size, f) == size;
  return std::fclose(f) == 0 && ok;
}

MeshDescription Floor(const char* name) {
  MeshDescription d;
  d.sName = name;
  d.AddVertex(0, 0, 0);
  d.AddVertex(4, 0, 0);
  d.AddVertex(4, 4, 0);
  d.AddVertex(0, 4, 0);
  d.AddFace(0, 2, 1, -1, 0, 0, 0);
  d.AddFace(0, 3, 2, -1, 0, 0, 0);
  d.bFaceGroups = true;
  return d;
}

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
  if (!WriteInput("data/arena_lightmaps.bin", data, size)) return 0;
  MeshDescription d = Floor("floor");
  d.AddMarker("hook", TVector3(0, 0, 0));
  d.vChildren.push_back(Floor("part"));
  d.vChildAttachment.push_back(uint32_t(d.vAttributes.size() - 1));
  ShadedMesh mesh;
  if (!BuildMesh(d, mesh)) return 0;
  CMeshInstance root;
  if (!root.InitFromMesh(&mesh, false, false, false, 0, 0, nullptr, true, nullptr)) return 0;
  if (root.LoadLightmaps("data/arena")) {
    for (uint32_t f = 0; f < mesh.uFaceCount; ++f) {
      float uv[2];
      root.GetLightmapUV(uv, f, 0.25f, 0.25f);
      (void)root.GetFaceLightmapTexture(f);
    }
  }
  return 0;
}
