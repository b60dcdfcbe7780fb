#include "scene/instance/MeshInstanceStandIns.h"

#include "scene/instance/MeshInstance.h"

PatchLODState* CreatePatchLODState(CMeshInstance*, float, int) { return nullptr; }
void ReleasePatchLODState(CMeshInstance* instance) {
  if (instance) instance->pPatchState = nullptr;
}
void UpdatePatchLOD(CMeshInstance*, CRenderManager*) {}
void LoadInstanceLightmaps(CMeshInstance*) {}
void RelightLightmapFaces(CMeshInstance*) {}
void DetachMeshLayer(CMeshLayer*, CMeshInstance*) {}

void BuildShadowLayers(const CameraView&, COctree*, uint32_t, CTexture*, uint32_t, uint32_t, float,
                       std::vector<CMeshLayer*>& own, CMeshInstance*) {
  for (CMeshLayer* layer : own) DeleteMeshLayer(layer);
  own.clear();
}
void ClearMeshLayer(CMeshLayer*) {}
void DeleteMeshLayer(CMeshLayer*) {}
void SetMeshLayerTexture(CMeshLayer*, CTexture*) {}
void RecolourMeshLayer(CMeshLayer*, uint32_t) {}
