/*
 * Forwards combat start-up to the two modules' own install calls.
 */
#include "app/CombatServices.h"

#include "game/fighters/ai/GridMovementScripts.h"
#include "game/fighters/combat/HitReceiver.h"

void InstallCombatServices() {
  InstallFighterHitHandler();
  InstallGridMovementScripts();
}
