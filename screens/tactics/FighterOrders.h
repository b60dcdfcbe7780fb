#pragma once
// The attack orders of the tactics screen as they reach one of the player's
// fighters: the right click on an enemy, then the attack rows of the enemy
// menu and the command bar. Runs that play a match without a hand on the
// mouse give their orders through these same calls.
#include <cstdint>

class CSarvokAvatar;

namespace FighterOrders {
// A right click on an enemy: an enemy other than the fighter's target drops
// its commands, a repeating attack included, and becomes its target; the
// same enemy again changes nothing. False without a control AI.
bool TargetEnemy(CSarvokAvatar& fighter, int32_t enemyId);
// An attack row: the command list becomes that one attack and the control
// AI fights. The current command stays, so a special ordered during a
// repeating attack returns to it. False without a control AI.
bool Attack(CSarvokAvatar& fighter, int kind);
}  // namespace FighterOrders
