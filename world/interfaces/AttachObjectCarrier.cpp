/*
 * Keeps the attached effects as owned raw pointers: an added effect belongs to the list until
 * DeleteEffects or the destructor deletes it.
 */
#include "world/interfaces/AttachObjectCarrier.h"

CAttachObjectCarrier::~CAttachObjectCarrier() { DeleteEffects(); }

float CAttachObjectCarrier::GetTriggerValue(int32_t channel) { return channel == 0 ? 1.0f : 0.0f; }

void CAttachObjectCarrier::AddEffect(CAttachEffect* effect) {
  if (effect) vEffects.push_back(effect);
}

void CAttachObjectCarrier::DeleteEffects() {
  for (CAttachEffect* e : vEffects) delete e;
  // Emptied after the deletes, so a later call or the destructor does not delete the same effects
  // twice.
  vEffects.clear();
}

void CAttachObjectCarrier::UpdateEffects(float seconds) {
  for (CAttachEffect* e : vEffects) e->Update(seconds);
}

void CAttachObjectCarrier::DrawEffects(CRenderManager* renderManager) {
  for (CAttachEffect* e : vEffects) e->Draw(renderManager);
}
