/*
 * Runs a particle system at a marker of a mesh instance, driven by the effect's strength. The
 * record gives a radius for the bounds and the name of the system; Update creates the system the
 * first time the strength is above zero, then feeds it the strength as its rate scale. Once made,
 * the system stays until the destructor, so Update and Draw do nothing before the first firing.
 */
#include <cstring>

#include "effects/particles/ParticleHooks.h"
#include "effects/particles/ParticleManager.h"
#include "effects/particles/ParticleSystemDef.h"
#include "effects/particles/ParticleSystemInstance.h"
#include "effects/world/attach/AttachKinds.h"
#include "effects/world/attach/AttachWorldHooks.h"
#include "scene/instance/MeshInstance.h"

bool CAttachParticleSystem::Init(CAttachObjectCarrier* carrier, CMeshInstance* instance, int attribute,
                                 const uint8_t* r, size_t size) {
  if (!CAttachObject::Init(carrier, instance, attribute, r, size)) return false;
  fRadius = LoadF32(r + 24);
  // At most 63 characters, whether or not the record ends its name.
  std::memcpy(szSource, r + 28, sizeof(szSource) - 1);
  szSource[sizeof(szSource) - 1] = '\0';
  // Loaded now so that the first firing finds it.
  if (IParticleResourceSource* source = GetParticleManager().GetResourceSource()) {
    int index = source->GetIndex(szSource);
    if (index >= 0) source->GetDefinition(index);
  }
  return true;
}

CAttachParticleSystem::~CAttachParticleSystem() { delete pSystem; }

void CAttachParticleSystem::Update(float dt) {
  float s = Strength();
  if (!pSystem) {
    if (s > 0.0f && pInstance) {
      pSystem = new CParticleSystemInstance;
      pSystem->CreateByName(szSource, pInstance->GetAttributeNode(iAttribute),
                            MarkerLocalTransform(), s);
      // Zero here makes the next firing Update count as a start and reset the age.
      fLastStrength = 0.0f;
    }
    return;
  }
  // Only the step from zero strength to above it restarts the age; a change from 0.3 to 0.8 just
  // alters the rate.
  if (s > 0.0f && fLastStrength == 0.0f) pSystem->fAge = 0.0f;
  pSystem->fRateScale = s;
  pSystem->Update(dt);
  fLastStrength = s;
}

void CAttachParticleSystem::Draw(CRenderManager* rm) {
  if (pSystem) pSystem->Draw(rm);
}

TAabb CAttachParticleSystem::GetBounds(TAabb& out) {
  out = TAabb{{0, 0, 0}, {0, 0, 0}};
  if (pInstance) out.SetAroundPoint(MarkerPosition(), fRadius);
  return out;
}
