/*
 * Turns the ordered target ID into a live control pointer and position, and clears all three
 * together when the lookup or a fitness test fails.
 */
#include "game/fighters/ai/TargetRef.h"

#include "game/fighters/avatar/SarvokAvatar.h"
#include "game/fighters/combat/FighterLookup.h"

void TargetRef::Refresh() {
  CSarvokAvatar* target = FindFighter(iTargetId);
  if (!target || !target->IsAlive() || !target->bInPlay || !target->TakesHits()) {
    iTargetId = -1;
    pTargetControl = nullptr;
    vPosition.Set(0, 0, 0);
  } else {
    target->GetPosition(&vPosition);
    pTargetControl = target;
  }
  iSeenId = iTargetId;
  fAge = 0.0f;
}
