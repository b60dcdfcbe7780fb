/*
 * Lets a cache create and free top meshes through untyped pointers; a created mesh lives until
 * FreeMeshResource deletes it.
 */
#include "scene/mesh/MeshResource.h"

#include "core/settings/Settings.h"
#include "scene/mesh/ShadedMesh.h"

void* CreateMeshResource(const char* fileName, uint32_t& typeWord) {
  (void)typeWord;
  // 0 at full detail, 1 at half, 2 at none.
  CSettings* settings = GetCurrentSettings();
  float detail = settings ? settings->display.fDetail[5] : 1.0f;
  // The cast truncates: detail 0.75 gives 0.5 and so 0.
  int reduction = int((1.0f - detail) * 2.0f);
  auto* mesh = new ShadedMesh();
  if (!mesh->Load(fileName, nullptr, reduction, false, true, false)) {
    delete mesh;
    return nullptr;
  }
  return mesh;
}

void FreeMeshResource(void* object) { delete static_cast<ShadedMesh*>(object); }
