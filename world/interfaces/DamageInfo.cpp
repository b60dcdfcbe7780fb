/*
 * Stores damage and calls OnDestroyed only when a living object stops being alive.
 */
#include "world/interfaces/DamageInfo.h"

void CDamageInfo::SetDamage(float damage) {
  // Read before the store, which changes what IsAlive answers.
  bool wasAlive = IsAlive();
  fDamage = damage;
  if (wasAlive && !IsAlive()) OnDestroyed();
}
