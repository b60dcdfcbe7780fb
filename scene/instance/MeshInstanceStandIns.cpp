#include "scene/instance/MeshInstanceStandIns.h"

#include "scene/instance/MeshInstance.h"

void LoadInstanceLightmaps(CMeshInstance* instance) {
  if (instance) instance->LoadLightmaps(nullptr);
}
void RelightLightmapFaces(CMeshInstance* instance) {
  if (!instance || !instance->pLightmapTable) return;
  CLightManager* lights = instance->GetRoot()->pLightManager;
  if (!lights) return;
  for (uint32_t f = 0; f < instance->uLightmapFaceCount; ++f) instance->RelightLightmapFace(f, lights, 1);
}
void SetInstanceDrawnInstance(CMeshInstance* instance, CMeshInstance* drawn) {
  if (!instance) return;
  CMeshInstance* at = instance->pMesh && (instance->pMesh->uFlags & meshflag::kLod) && instance->pOwner
                          ? instance->pOwner
                          : instance;
  at->pDrawnInstance = drawn;
}
void ReleaseInstanceDeviceData(CMeshInstance*) {}
