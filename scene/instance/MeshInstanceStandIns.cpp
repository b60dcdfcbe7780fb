#include "scene/instance/MeshInstanceStandIns.h"

#include "scene/instance/MeshInstance.h"

void LoadInstanceLightmaps(CMeshInstance*) {}
void RelightLightmapFaces(CMeshInstance*) {}
