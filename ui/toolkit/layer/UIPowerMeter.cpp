/*
 * Draws the layer's layout first and then a solid bar over it, whose right edge follows a fraction
 * that can change between frames. The constructor places the named sprite and the bar rectangle
 * from the same (x, y). A paused meter draws no bar.
 */
#include "ui/toolkit/layer/UIPowerMeter.h"

#include <cmath>

#include "scene/render/RenderManager.h"
#include "scene/render/SurfaceOps.h"
#include "ui/toolkit/element/UIManager.h"
#include "ui/toolkit/element/UISprite.h"
#include "ui/toolkit/sprite/UISpriteSet.h"

CUIPowerMeter::CUIPowerMeter(const char* layoutFile, const char* barSprite, int barLeft, int barTop, int barRight,
                             int barBottom, int x, int y, uint32_t fillColour)
    : CUIActionLayer(layoutFile), iBarLeft(barLeft), iBarTop(barTop), iBarRight(barRight), iBarBottom(barBottom),
      uFillColour(fillColour), iX(x), iY(y) {
  CSpriteAnimPlayer* p = pSpriteSet->FindSprite(barSprite);
  auto* sprite = new CUISprite(0, p, x, y);
  pManager->AddElement(sprite);
  if (p) {
    iSpriteWidth = p->GetWidth();
    iSpriteHeight = p->GetHeight();
  }
}

void CUIPowerMeter::Render(CRenderManager* renderManager, void** frameLockSlot) {
  CUIActionLayer::Render(renderManager, frameLockSlot);
  if (bPaused) return;
  SurfaceDesc* desc = LockFrame(renderManager ? renderManager->GetRasterizer() : nullptr, frameLockSlot);
  if (!desc) return;
  float right = static_cast<float>(iBarRight) * fFraction;
  // Casting a NaN or a float outside int's range is undefined, so such a product counts as 0. An
  // iBarRight of 100 at fraction 0.25 gives 25, measured from iX.
  int r = std::isfinite(right) && std::fabs(right) < 1e9f ? static_cast<int>(right) : 0;
  SurfaceFillRect16(*desc, iBarLeft + iX, iBarTop + iY, r + iX, iBarBottom + iY, uFillColour);
}
