/*
 * Sends each living member of an animal team after the target its cost function favours, and puts
 * a member with no target or no control AI into movement mode 0.
 */
#include "game/fighters/ai/ZubControlAI.h"
#include "game/fighters/avatar/SarvokAvatar.h"
#include "game/fighters/combat/FighterLookup.h"
#include "game/fighters/teamai/StandardTeamAIs.h"

void CAnimalTeamAI::Retarget() {
  for (TeamMemberRecord& r : vMembers) {
    CSarvokAvatar* f = FindFighter(r.iFighterId);
    if (!IsLiving(f)) continue;
    const int32_t t = ChooseTarget(f, r);
    CZubControlAI* ai = GetControlAI(*f);
    if (t != -1 && ai) {
      ai->SetAttackTarget(t);
      f->SetMovementMode1();
    } else {
      f->SetMovementMode0();
    }
  }
}

float CAnimalTeamAI::GetTargetCost(CSarvokAvatar* member, const TVector3& memberPosition, CSarvokAvatar* enemy,
                                   int32_t currentTargetId) {
  if (!member || !enemy) return kNoCandidate;
  const float fromStart2 = (enemy->transform.origin - member->vHomePosition).LengthSquared();
  const float r = member->fReactionDistance;
  if (r >= 0.0f && fromStart2 > r * r) return kNoCandidate;
  float cost = (enemy->transform.origin - memberPosition).Length();
  const float tether = member->fTetherDistance;
  // The present target is 4 units cheaper while it stays within the tether of the member's home:
  // at distance 10 it costs 6, like a new enemy at 6. A negative tether sets no limit.
  if (enemy->GetObjectId() == currentTargetId && (tether < 0.0f || !(fromStart2 > tether * tether))) cost -= 4.0f;
  return cost;
}
