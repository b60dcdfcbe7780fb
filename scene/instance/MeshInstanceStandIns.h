#pragma once
// Named stand-ins for what mesh instances will get from the light maps,
// which are built later. Each does the least that keeps an instance
// consistent: no light maps.
class CMeshInstance;

// Light maps: nothing is loaded; instances keep no per-face light-map table.
void LoadInstanceLightmaps(CMeshInstance* instance);
void RelightLightmapFaces(CMeshInstance* instance);
