#pragma once
// Named stand-ins for what the scene pass reads of parts built elsewhere:
// the level content (sky and static meshes) that the level loader will
// fill, the light-map build it starts, and the projected shadows' debug
// drawing. Each does the least that keeps the pass whole.
#include <vector>

class CGameWorld;
class CMeshInstance;
class CRenderManager;

// Level content: until the world holds its own, the pass reads it from this
// store (instances not owned; empty at start).
struct WorldLevelStandIn {
  CMeshInstance* pSky = nullptr;
  std::vector<CMeshInstance*> vStaticMeshes;
};
WorldLevelStandIn& GetWorldLevelStandIn();

// Builds light maps from the first static mesh at the sample spacing.
void GenerateWorldLightData(CGameWorld& world, CRenderManager* renderManager, float spacing);
// The shadow manager's debug view (light frusta): no shadows exist yet.
void DrawWorldShadowDebug(CGameWorld& world, CRenderManager* renderManager);
