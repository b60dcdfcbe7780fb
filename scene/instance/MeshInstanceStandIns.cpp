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
