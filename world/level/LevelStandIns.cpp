/*
 * Logs the requested spacing and leaves the mesh instance and render manager untouched.
 */
#include "world/level/LevelStandIns.h"

#include "core/DebugLog.h"

void GenerateLightmapsStandIn(CMeshInstance*, CRenderManager*, float spacing) {
  DebugPrintf("CGameWorld: light maps are not built yet (spacing %f)\n", static_cast<double>(spacing));
}
