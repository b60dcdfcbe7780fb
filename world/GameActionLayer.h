#pragma once
// An action layer: a game object on the world's layer stack. Screens, game
// logics and overlays are layers; the world step walks them from the top
// down, the frame draws them from the bottom up.
#include <cstdint>

#include "world/GameObject.h"

class CRenderManager;

class CGameActionLayer : public CGameObject {
public:
  CGameActionLayer() : CGameObject(0, 0) {}

  // Asked right after the layer got its input; true keeps the step's input
  // from the layers below.
  virtual bool BlocksInputBelow();
  // Asked right after the layer's update; true keeps the layers below from
  // being updated in this step.
  virtual bool BlocksUpdateBelow();
  virtual void Render(CRenderManager* renderManager, void** frameLockSlot);

  // An inactive layer is neither updated, given input nor drawn, and blocks
  // nothing.
  uint8_t bActive = 1;
  uint8_t bInputSkipped = 0;
};
