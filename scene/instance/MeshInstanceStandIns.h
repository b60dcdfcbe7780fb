#pragma once
// Named stand-ins for what mesh instances will get from the light maps,
// which are built later. Each does the least that keeps an instance
// consistent: no light maps.
class CMeshInstance;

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
