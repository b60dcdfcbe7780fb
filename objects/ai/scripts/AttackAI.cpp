/*
 * Drives an attack in place with a limited number of attempts. ReadParameters has to come before
 * Attach, which hands out as many items of the chosen type as there are attempts. Update then
 * holds the position stored by Attach, turns to the target and counts attempts between pauses.
 */
#include "objects/ai/scripts/AttackAI.h"

#include "core/text/DefinitionReaders.h"
#include "objects/items/Inventory.h"
#include "objects/types/ItemTypeRegistry.h"
#include "platform/PlatformRandom.h"
#include "spatial/octree/BoundedObject.h"

void CAttackAI::ReadParameters(const char* text) {
  iAttackItemType = static_cast<int>(ParseFloat(text, "attackItemType"));
  // The cast to an unsigned type makes a negative number huge, so this one test catches both ends
  // of the range.
  if (static_cast<size_t>(iAttackItemType) >= GetItemTypeCount()) iAttackItemType = 0;
  iAttackCount = static_cast<int>(ParseFloat(text, "numAttacks"));
  fInterval = ParseFloat(text, "interval");
  fDiceRoll = ParseFloat(text, "diceroll");
}

// The fallback type 0 may be an empty slot (or the registry may be empty
// when the definition is read): such a type is no item to attack with.
bool CAttackAI::HasAttackItem() const { return GetItemType(iAttackItemType) != nullptr; }

void CAttackAI::Attach(CAIControlInterface* control, int32_t targetId) {
  pControl = control;
  iTargetId = targetId;
  iAttemptsMade = 0;
  fAttemptTimer = 0.0f;
  TTransform* t = control ? control->GetWorldTransform() : nullptr;
  vHoldPosition = t ? t->origin : TVector3(0, 0, 0);
  CInventory* inventory = control ? control->GetInventory() : nullptr;
  if (inventory && HasAttackItem()) inventory->AddItems(iAttackItemType, iAttackCount);
}

bool CAttackAI::Update(float seconds) {
  if (iAttemptsMade >= iAttackCount || !pControl || !HasAttackItem()) return false;
  CBoundedObject* target = GetTargetBounded();
  if (!target) return false;
  const TVector3 aim = target->box.GetCentre();
  pControl->MoveToward(vHoldPosition, 0.5f, 1.0f, 1.0f);
  pControl->TurnToward(aim, seconds);
  if (fAttemptTimer > 0.0f) {
    fAttemptTimer -= seconds;
    return true;
  }
  // The attempt counts even when the roll below fails. With a diceroll of 0.25 and 8 attempts,
  // about 2 use the item.
  ++iAttemptsMade;
  fAttemptTimer = fInterval;
  const float r = static_cast<float>(plat::Rand()) * (1.0f / static_cast<float>(plat::RandMax));
  if (r <= fDiceRoll) pControl->UseItemAt(iAttackItemType, aim);
  return true;
}
