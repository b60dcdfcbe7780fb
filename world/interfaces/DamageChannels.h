#pragma once
// The event channels every damageable carrier answers the same way: 0
// always on; 1 to 4 damage fraction at most 0, 0.25, 0.5, 0.75; 5 to 8 at
// least 1, 0.75, 0.5, 0.25; 9 to 11 a hit within the last 0.1 s above
// strength 0, 0.8, 0.16. False for any other channel, which the carrier
// answers itself.
#include <cstdint>

inline bool DamageChannelValue(int32_t channel, float damageFraction, bool recentHit, float hitStrength, bool& on) {
  const float d = damageFraction;
  switch (channel) {
    case 0: on = true; return true;
    case 1: on = d <= 0.0f; return true;
    case 2: on = d <= 0.25f; return true;
    case 3: on = d <= 0.5f; return true;
    case 4: on = d <= 0.75f; return true;
    case 5: on = d >= 1.0f; return true;
    case 6: on = d >= 0.75f; return true;
    case 7: on = d >= 0.5f; return true;
    case 8: on = d >= 0.25f; return true;
    case 9: on = recentHit && hitStrength > 0.0f; return true;
    case 10: on = recentHit && hitStrength > 0.8f; return true;
    case 11: on = recentHit && hitStrength > 0.16f; return true;
    default: return false;
  }
}
