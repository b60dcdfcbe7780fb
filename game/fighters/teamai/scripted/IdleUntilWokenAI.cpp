/*
 * Keeps each member in state 0 until its slot is awake and a target is found, then in state 1,
 * where the driver feeds it attacks.
 */
#include "game/fighters/avatar/SarvokAvatar.h"
#include "game/fighters/teamai/scripted/ScriptedTeamAIs.h"

namespace {
const float kNearestWeakest[7] = {1.0f, 0.3f, 0.1f, 0, 0, 0, 0};
}

void CIdleUntilOtherwiseInstructed::UpdateMember(CSarvokAvatar* f, int slot) {
  switch (State()) {
    case 0:
      if (wake.IsAwake(slot) && Target(f, kNearestWeakest)) SetState(1);
      break;
    case 1: {
      CSarvokAvatar* t = GetTarget(f);
      if (!t || f->iAttacksReceived > 0) {
        // Cleared so that attacks received lead to one new choice of target, not one on every
        // pass.
        f->iAttacksReceived = 0;
        Target(f, kNearestWeakest);
      } else {
        const float mine = HealthFraction(f);
        if (mine < 0.3f && 0.6f * HealthFraction(t) > mine) SetState(3);
      }
      break;
    }
    case 3:
      if (IsRouteDone(f)) SetState(1);
      break;
    default: break;
  }
}
