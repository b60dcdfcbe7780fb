#pragma once
#include <cstdint>
#include <vector>

// Named stand-ins for what mesh instances will get from the patch level of
// detail, the light maps and the decal layers, which are built later. Each
// does the least that keeps an instance consistent: no patch state, no
// light maps, layers that hold nothing to release.
class CMeshInstance;
class CMeshLayer;
class COctree;
class CRenderManager;
class CTexture;
struct CameraView;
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
// Projected-shadow layers: no layer is built, so a shadow darkens nothing;
// the own list is emptied as a build that finds no receiver would.
void BuildShadowLayers(const CameraView& camera, COctree* database, uint32_t includeMask, CTexture* texture,
                       uint32_t nearColour, uint32_t farColour, float mixFactor, std::vector<CMeshLayer*>& own,
                       CMeshInstance* excludedRoot);
void ClearMeshLayer(CMeshLayer* layer);
void DeleteMeshLayer(CMeshLayer* layer);
void SetMeshLayerTexture(CMeshLayer* layer, CTexture* texture);
// Every vertex colour := colour × (1 − the vertex's depth), alpha from colour.
void RecolourMeshLayer(CMeshLayer* layer, uint32_t colour);
