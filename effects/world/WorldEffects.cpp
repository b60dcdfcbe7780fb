#include "effects/world/WorldEffects.h"

#include "world/GameWorld.h"

// Nothing to draw or move until particle systems and weather exist.
void CWorldEffectManager::Draw(CRenderManager*) {}
void CCloudLayerList::Update(float) {}
void CParticleManager::HandleDebugKeys(float) {}

CWorldEffectManager* GetWorldEffectManager(const CGameWorld* world) {
  return world ? static_cast<CWorldEffectManager*>(world->GetEffectManager()) : nullptr;
}

CCloudLayerList* GetCloudLayerList(const CGameWorld* world) {
  return world ? static_cast<CCloudLayerList*>(world->GetCloudLayers()) : nullptr;
}

void FillEffectServices(WorldServices& services) {
  services.pfnCreateEffectManager = []() -> CWorldPart* { return new CWorldEffectManager; };
  services.pfnCreateCloudLayers = []() -> CWorldPart* { return new CCloudLayerList; };
  services.pfnParticleDebugKeys = CParticleManager::HandleDebugKeys;
}
