#include "effects/world/WorldEffects.h"

// Contact effects, smoke and weather are not built yet; the tagged particle
// systems are already drawn here.
void CWorldEffectManager::Draw(CRenderManager* renderManager) { GetParticleManager().DrawTagged(renderManager); }
void CCloudLayerList::Update(float) {}
