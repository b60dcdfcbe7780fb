#pragma once
// The part of players and portals that takes a share of their team's
// resource pool.
class CResourceContainer {
public:
  virtual ~CResourceContainer() = default;
  bool IsFull() const { return fAmount == fCapacity; }
  // Adds the amount and caps it at the capacity; answers what did not fit.
  float Receive(float amount) {
    fAmount += amount;
    if (fAmount <= fCapacity) return 0.0f;
    float excess = fAmount - fCapacity;
    fAmount = fCapacity;
    return excess;
  }

  float fCapacity = 100.0f;
  float fAmount = 25.0f;
};
