#include "effects/world/WorldEffects.h"

// Nothing to draw or move until particle systems and weather exist.
void CWorldEffectManager::Draw(CRenderManager*) {}
void CCloudLayerList::Update(float) {}
void CParticleManager::HandleDebugKeys(float) {}
