// Feeds arbitrary bytes to the light-map layout reader as the loading of a
// root instance with one child sees them: sections, records, stored corner
// positions matched against the meshes' faces, then the sections and face
// groups regrouped by page.
#include <cstddef>
#include <cstdint>

#include "scene/instance/MeshInstance.h"
#include "scene/lightmap/Lightmaps.h"
#include "scene/mesh/MeshWriter.h"

namespace {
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
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  MeshDescription d = Floor("floor");
  d.AddMarker("hook", TVector3(0, 0, 0));
  d.vChildren.push_back(Floor("part"));
  d.vChildAttachment.push_back(uint32_t(d.vAttributes.size() - 1));
  ShadedMesh mesh;
  if (!BuildMesh(d, mesh)) return 0;
  CMeshInstance root;
  if (!root.InitFromMesh(&mesh, false, false, false, 0, 0, nullptr, true, nullptr)) return 0;
  ApplyLightmapLayout(&root, data, size);
  for (uint32_t f = 0; f < mesh.uFaceCount; ++f) {
    float uv[2];
    root.GetLightmapUV(uv, f, 0.25f, 0.25f);
    (void)root.GetFaceLightmapTexture(f);
  }
  return 0;
}
