#include "scene/render/Fog.h"

// Mesh instances do not exist yet in this build; until they do, no instance
// has a box and none reaches into the fog band.
bool GetMeshInstanceWorldBox(CMeshInstance*, TAabb&) { return false; }
