#pragma once
#include <cstdint>
#include <vector>

// What a mesh instance asks of the modules beside it (light maps, decal
// layers, the device's per-instance data), in one place so the instance
// itself includes none of them.
class CMeshInstance;
class CMeshLayer;
class COctree;
class CTexture;
struct CameraView;

// Light maps (scene/lightmap): initialisation loads them, relighting redoes
// every light-mapped face with the lights of the instance's light manager.
void LoadInstanceLightmaps(CMeshInstance* instance);
void RelightLightmapFaces(CMeshInstance* instance);
// The drawn-instance link (the instance's own setter).
void SetInstanceDrawnInstance(CMeshInstance* instance, CMeshInstance* drawn);
// The device's per-instance data, dropped with the light maps so that the
// device side is rebuilt.
void ReleaseInstanceDeviceData(CMeshInstance* instance);
// Projected-shadow layers, built and kept through the decal layers.
void BuildShadowLayers(const CameraView& camera, COctree* database, uint32_t includeMask, CTexture* texture,
                       uint32_t nearColour, uint32_t farColour, float mixFactor, std::vector<CMeshLayer*>& own,
                       CMeshInstance* excludedRoot);
void ClearMeshLayer(CMeshLayer* layer);
void DeleteMeshLayer(CMeshLayer* layer);
void SetMeshLayerTexture(CMeshLayer* layer, CTexture* texture);
// Every vertex colour := colour × (1 − the vertex's depth), alpha from colour.
void RecolourMeshLayer(CMeshLayer* layer, uint32_t colour);
