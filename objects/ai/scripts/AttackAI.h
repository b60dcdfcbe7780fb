#pragma once
// Holds its place, faces the target and tries an item against it a fixed
// number of times, each attempt using the item with a set probability.
// The ammunition is given to the driven object when the script is
// attached.
#include <cstdint>

#include "world/interfaces/AIControlInterface.h"

class CAttackAI : public CAIActionScript {
public:
  void Start() override {}
  // Done when the attempts are used up, the target is gone, or the item
  // type names no registered item.
  bool Update(float seconds) override;
  void DebugRender(CRenderManager* renderManager) override { (void)renderManager; }
  // A type beyond the item registry reads as type 0.
  void ReadParameters(const char* text) override;
  void Attach(CAIControlInterface* control, int32_t targetId) override;

  int iAttackItemType = 0;
  int iAttackCount = 0;
  float fInterval = 0.0f;
  float fDiceRoll = 0.0f;
  int iAttemptsMade = 0;
  float fAttemptTimer = 0.0f;
  TVector3 vHoldPosition{0, 0, 0};

private:
  bool HasAttackItem() const;
};
