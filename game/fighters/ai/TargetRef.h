#pragma once
// The fighter a control AI is ordered to attack, shared by pointer with its
// combat and search scripts and refreshed once per tick.
#include <cstdint>

#include "core/math/Vector.h"

class CAIControlInterface;

struct TargetRef {
  // Looks the ordered target up: gone, not a fighter, dead, out of play or
  // past taking hits drops the order (ID -1, no interface); the age
  // restarts in every case.
  void Refresh();
  bool IsValid() const { return pTargetControl != nullptr; }

  int32_t iTargetId = -1;
  CAIControlInterface* pOwnControl = nullptr;
  int32_t iSeenId = -1;
  CAIControlInterface* pTargetControl = nullptr;
  float fAge = -1.0f;
  TVector3 vPosition{0, 0, 0};
};
