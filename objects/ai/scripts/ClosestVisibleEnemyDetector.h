#pragma once
// The patrol's target evaluator: the closest enemy the searcher can see
// past static terrain wins.
#include "objects/ai/AISensing.h"

class CClosestVisibleEnemyDetector : public CTargetEvaluator {
public:
  // 0 for a missing candidate, a team-mate (two objects without a team
  // count as mates) or one hidden by static terrain; otherwise positive and
  // strictly falling with the approximate distance.
  float Score(CAIControlInterface* searcher, CGameObject* candidate, CBoundedObject* bounded) override;
  uint32_t GetTypeMask() override;
};
