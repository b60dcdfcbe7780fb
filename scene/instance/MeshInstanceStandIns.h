#pragma once
// Named stand-ins for what mesh instances will get from the patch level of
// detail, the light maps and the decal layers, which are built later. Each
// does the least that keeps an instance consistent: no patch state, no
// light maps, layers that hold nothing to release.
class CMeshInstance;
class CMeshLayer;
class CRenderManager;
struct PatchLODState;

// Patch level of detail: no state is made, so no patch is ever drawn,
// bounded or sectioned.
PatchLODState* CreatePatchLODState(CMeshInstance* instance, float angle, int levels);
void ReleasePatchLODState(CMeshInstance* instance);
void UpdatePatchLOD(CMeshInstance* instance, CRenderManager* rm);
// Light maps (scene/lightmap): initialisation loads them, relighting redoes
// every light-mapped face with the lights of the instance's light manager.
void LoadInstanceLightmaps(CMeshInstance* instance);
void RelightLightmapFaces(CMeshInstance* instance);
// The drawn-instance link, until the static vertex lighting's setter exists:
// stored on the instance itself, one step up for a level-of-detail child.
void SetInstanceDrawnInstance(CMeshInstance* instance, CMeshInstance* drawn);
// The device's per-instance data, dropped with the light maps so that the
// device side is rebuilt: the instance holds none yet, so nothing to drop.
void ReleaseInstanceDeviceData(CMeshInstance* instance);
// Decal layers: detaching releases nothing.
void DetachMeshLayer(CMeshLayer* layer, CMeshInstance* instance);
