/*
 * Scores enemies so that an idle fighter of the player's team takes up one closer than 2 units,
 * while a living current target shuts out the rest.
 */
#include <cmath>

#include "game/fighters/avatar/SarvokAvatar.h"
#include "game/fighters/combat/FighterLookup.h"
#include "game/fighters/teamai/StandardTeamAIs.h"

float CPlayerTeamAI::GetTargetCost(CSarvokAvatar* member, const TVector3& memberPosition, CSarvokAvatar* enemy,
                                   int32_t currentTargetId) {
  if (!member || !enemy) return kNoCandidate;
  if (enemy->GetObjectId() == currentTargetId) return 0.0f;
  // The player's orders stand while their target lives.
  if (IsLiving(FindFighter(currentTargetId))) return kNoCandidate;
  const float d2 = (enemy->transform.origin - memberPosition).LengthSquared();
  if (!(d2 < 4.0f)) return kNoCandidate;
  // An enemy 1.5 units away with one other attacker costs 5.5.
  return std::sqrt(d2) + 4.0f * static_cast<float>(CountOtherAttackers(member, enemy));
}
