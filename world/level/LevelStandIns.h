#pragma once
// Named stand-in for the light-map builder, which is not built yet: the
// debug key that asks for light data logs that there is none to make.
class CMeshInstance;
class CRenderManager;

void GenerateLightmapsStandIn(CMeshInstance* instance, CRenderManager* rm, float spacing);
