/*
 * Forwards light-map, drawn-instance and device-data requests to the instance, ignoring a null
 * one, while the layer calls have empty bodies.
 */
#include "scene/instance/MeshInstanceStandIns.h"

#include "scene/instance/MeshInstance.h"

void LoadInstanceLightmaps(CMeshInstance* instance) {
  if (instance) instance->LoadLightmaps(nullptr);
}
// Uses the light manager of the root, so a child needs none of its own.
void RelightLightmapFaces(CMeshInstance* instance) {
  if (!instance || !instance->pLightmapTable) return;
  CLightManager* lights = instance->GetRoot()->pLightManager;
  if (!lights) return;
  for (uint32_t f = 0; f < instance->uLightmapFaceCount; ++f) instance->RelightLightmapFace(f, lights, 1);
}
void SetInstanceDrawnInstance(CMeshInstance* instance, CMeshInstance* drawn) {
  if (instance) instance->SetDrawnInstance(drawn);
}
void ReleaseInstanceDeviceData(CMeshInstance* instance) {
  if (instance) instance->pDeviceData.reset();
}

// No parameter but the list is used: whatever the camera, mask or colours, the caller ends up with
// an empty list.
void BuildShadowLayers(const CameraView&, COctree*, uint32_t, CTexture*, uint32_t, uint32_t, float,
                       std::vector<CMeshLayer*>& own, CMeshInstance*) {
  for (CMeshLayer* layer : own) DeleteMeshLayer(layer);
  own.clear();
}
void ClearMeshLayer(CMeshLayer*) {}
void DeleteMeshLayer(CMeshLayer*) {}
void SetMeshLayerTexture(CMeshLayer*, CTexture*) {}
void RecolourMeshLayer(CMeshLayer*, uint32_t) {}
