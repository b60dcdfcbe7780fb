/*
 * Turns a chosen enemy or attack kind into changes to one fighter's command list and control AI.
 */
#include "screens/tactics/FighterOrders.h"

#include "game/fighters/ai/ZubControlAI.h"
#include "game/fighters/avatar/SarvokAvatar.h"

namespace FighterOrders {

bool TargetEnemy(CSarvokAvatar& fighter, int32_t enemyId) {
  CZubControlAI* ai = GetControlAI(fighter);
  if (!ai) return false;
  if (ai->GetAttackTarget() != enemyId) {
    fighter.DropCommands();
    ai->SetAttackTarget(enemyId);
  }
  return true;
}

bool Attack(CSarvokAvatar& fighter, int kind) {
  // Commands are replaced before the AI is looked up, so a fighter without one still gets the new
  // command although false is returned.
  fighter.ClearCommands();
  fighter.QueueCommand(kind);
  CZubControlAI* ai = GetControlAI(fighter);
  if (!ai) return false;
  ai->GetCombat().iEngagementState = 0;
  ai->iMode = CZubControlAI::kFighting;
  return true;
}

}  // namespace FighterOrders
