/*
 * Holds the sky and static meshes in one process-wide store that the world's getters read, and
 * starts the light-map build from the first of those meshes, doing nothing when there is none.
 */
#include "world/WorldRenderingStandIns.h"

#include "core/DebugLog.h"
#include "scene/instance/MeshInstance.h"
#include "scene/lightmap/Lightmaps.h"
#include "world/GameWorld.h"

WorldLevelStandIn& GetWorldLevelStandIn() {
  static WorldLevelStandIn content;
  return content;
}

CMeshInstance* CGameWorld::GetSkyInstance() const { return GetWorldLevelStandIn().pSky; }
const std::vector<CMeshInstance*>& CGameWorld::GetStaticMeshes() const {
  return GetWorldLevelStandIn().vStaticMeshes;
}

void GenerateWorldLightData(CGameWorld& world, CRenderManager* renderManager, float spacing) {
  const std::vector<CMeshInstance*>& meshes = world.GetStaticMeshes();
  if (meshes.empty() || !meshes[0]) return;
  const char* name = meshes[0]->GetName();
  // A null name is replaced because a printf-style %s must not get a null pointer.
  DebugPrintf("CGameWorld: Generating Light Data: %s\n", name ? name : "");
  GenerateLightmaps(meshes[0], renderManager, spacing, nullptr, true);
}

void DrawWorldShadowDebug(CGameWorld&, CRenderManager*) {}
