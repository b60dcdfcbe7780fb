#pragma once
// What the navigation script asks of the fighter and its control AI beyond
// the control interface: whether an attack is running (it holds still
// then), the fighter's tether, and the IDs a path search is made for. The
// control AI implements it and hands itself to its navigation script.
#include <cstdint>

#include "core/math/Vector.h"

class CZubNavOwner {
public:
  virtual ~CZubNavOwner() = default;
  // The combat script's attack timer is above 0.
  virtual bool IsAttackRunning() = 0;
  // False without a tether (a radius below 0).
  virtual bool GetTether(TVector3& centre, float& radius) = 0;
  virtual int32_t GetNavObjectId() = 0;
  // The ordered target's ID, -1 for none: its cell never blocks a path.
  virtual int32_t GetNavTargetId() = 0;
};
