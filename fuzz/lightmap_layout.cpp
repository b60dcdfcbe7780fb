// Feeds arbitrary bytes to the light-map layout reader as the loading of a
// root instance with one child sees them: sections, records, stored corner
// positions matched against the meshes' faces, then the sections and face
// groups regrouped by page.
#include <cstddef>
#include <cstdint>

#include "scene/instance/MeshInstance.h"
#include "scene/lightmap/Lightmaps.h"
#include "support/LightmapRoot.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  ShadedMesh mesh;
  CMeshInstance root;
  if (!MakeLightmapRoot(mesh, root)) return 0;
  ApplyLightmapLayout(&root, data, size);
  for (uint32_t f = 0; f < mesh.uFaceCount; ++f) {
    float uv[2];
    root.GetLightmapUV(uv, f, 0.25f, 0.25f);
    (void)root.GetFaceLightmapTexture(f);
  }
  return 0;
}
