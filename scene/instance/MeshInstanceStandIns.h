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
// Light maps: nothing is loaded; instances keep no per-face light-map table.
void LoadInstanceLightmaps(CMeshInstance* instance);
void RelightLightmapFaces(CMeshInstance* instance);
// Decal layers: detaching releases nothing.
void DetachMeshLayer(CMeshLayer* layer, CMeshInstance* instance);
