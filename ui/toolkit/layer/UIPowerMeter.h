#pragma once
// A layer that draws a bar over a sprite: the game modes push one on top of
// the stack and set its fraction every step.
#include "ui/toolkit/layer/UIActionLayer.h"

class CUIPowerMeter : public CUIActionLayer {
public:
  // The bar rectangle is inclusive and relative to (x, y); fillColour is
  // an ARGB colour, written in the back buffer's own format.
  CUIPowerMeter(const char* layoutFile, const char* barSprite, int barLeft, int barTop, int barRight, int barBottom,
                int x, int y, uint32_t fillColour);

  void Render(CRenderManager* renderManager, void** frameLockSlot) override;
  virtual void SetFraction(float fraction) { fFraction = fraction; }

  int32_t iBarLeft, iBarTop, iBarRight, iBarBottom;
  uint32_t uFillColour;
  int32_t iX, iY;
  int32_t iSpriteWidth = 0, iSpriteHeight = 0;
  float fFraction = 0.0f;
};
