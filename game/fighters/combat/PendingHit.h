#pragma once
// One strike in flight: rolled when the attack starts, counted down by the
// striking fighter's combat script and handed to the target (or to a
// projectile) at impact. A plain record, copied by value.
#include <cstdint>

// The damage of a killing move that landed: the largest finite float.
inline constexpr float kKillingMoveDamage = 3.4028235e38f;

struct PendingHit {
  int32_t iTargetId = -1;
  int32_t iAttackerId = -1;
  float fTimeToImpact = 0.0f;
  float fDamage = 0.0f;  // after armour
  bool bStarted = false;  // rolled; never rolled again
  bool bShieldBlocked = false;
  bool bDefended = false;  // shield-blocked or dodged
  bool bLanded = false;
  bool bRanged = false;  // travels as a projectile
  int32_t iProjectileType = -1;
  int32_t iCommand = -1;  // index of the weapon attack; 3 and 4 are the specials
  int32_t iAttackType = -1;

  bool IsKillingMove() const { return fDamage >= kKillingMoveDamage; }
};
