#pragma once
// The base match logic: an action layer at the bottom of the stack whose
// update runs the world's object pass once per step and whose drawing is
// the world's 3D scene.
#include "world/GameActionLayer.h"

class CRootGameLogic : public CGameActionLayer {
public:
  void Update(float seconds) override;
  void Render(CRenderManager* renderManager, void** frameLockSlot) override;
  const char* GetName() const override;
};
