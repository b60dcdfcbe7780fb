// The tooltip the world draws over everything, after the cursor.
#include "game/match/world/TooltipOverlay.h"

#include <algorithm>
#include <cmath>

#include "core/input/ControlInterface.h"
#include "game/match/SarvokWorld.h"
#include "scene/render/Draw2DTarget.h"
#include "scene/render/RasterizerInterface.h"
#include "scene/render/RenderManager.h"
#include "ui/shared/UIShared.h"
#include "ui/toolkit/sprite/SpriteAnimPlayer.h"
#include "ui/toolkit/sprite/UIPixelFormat.h"
#include "ui/toolkit/text/SarvokFonts.h"
#include "ui/toolkit/text/TrueTypeFont.h"

// For text 95 wide, the cursor at 400,300 and a screen 800 wide: 10 tiles, a box 114 wide at
// 343,288, and the text starting 9 pixels further in, at 352.
TooltipLayout LayoutTooltip(int textWidth, int mouseX, int mouseY, int screenWidth) {
  TooltipLayout l;
  l.iTiles = static_cast<int>(std::ceil(static_cast<float>(textWidth) * 0.1f));
  l.iBoxWidth = l.iTiles * 10 + 14;
  l.iX = std::max(0, mouseX - l.iBoxWidth / 2);
  // Tested after the clamp at 0, so the right edge wins: a 114-pixel box on a 100-pixel screen
  // starts at -14.
  if (l.iX + l.iBoxWidth > screenWidth) l.iX = screenWidth - l.iBoxWidth;
  l.iY = std::max(0, mouseY - 12);
  l.iTextLeft = l.iX + (l.iBoxWidth - textWidth) / 2;
  l.iTextTop = l.iY - 2;
  l.iTextRight = l.iTextLeft + l.iBoxWidth;
  l.iTextBottom = l.iY + 28;
  return l;
}

void CSarvokWorld::RenderOverlay(CRenderManager* renderManager, void** frameLockSlot) {
  CGameWorld::RenderOverlay(renderManager, frameLockSlot);
  if (SharedTooltipText.empty()) return;
  CRasterizerInterface* r = renderManager ? renderManager->GetRasterizer() : nullptr;
  CSarvokFonts* fonts = GetFonts();
  CTrueTypeFont* font = fonts ? fonts->pRegular10 : nullptr;
  if (!r || !font) return;
  SurfaceDesc* surface = frameLockSlot ? static_cast<SurfaceDesc*>(*frameLockSlot) : nullptr;
  // A surface the frame has already locked is drawn into and left locked for its holder; only a
  // lock taken here is released here.
  const bool ownLock = !surface || !surface->pPixels;
  if (ownLock) surface = r->LockBackBuffer();
  if (!surface || !surface->pPixels) {
    // A lock that gave a surface without pixels still has to be released.
    if (ownLock && surface) r->UnlockBackBuffer();
    return;
  }
  Draw2DTarget target;
  target.pPixels = surface->pPixels;
  target.uWidth = surface->uWidth;
  target.uHeight = surface->uHeight;
  target.iPitch = surface->iPitch;
  target.uBitsPerPixel = surface->uBytesPerPixel * 8;
  // Both 16-bit layouts take two bytes per pixel, so the byte count gives 16 for either. The green
  // mask tells them apart: five bits (0x3E0) or six (0x7E0).
  if (surface->uGreenMask == 0x3E0) target.uBitsPerPixel = 15;
  if (surface->uGreenMask == 0x7E0) target.uBitsPerPixel = 16;

  const char* text = SharedTooltipText.c_str();
  const int width = font->GetTextWidth(text, -1, false);
  int mx = 0, my = 0;
  if (CControlInterface* input = GetInputManager()) input->GetMousePosition(mx, my);
  const TooltipLayout l = LayoutTooltip(width, mx, my, static_cast<int>(surface->uWidth));
  if (CSpriteAnimPlayer* bg = fonts->pPopupBackground) {
    auto draw = [&](int frame, int x) {
      bg->SetFrame(frame);
      bg->SetPosition(static_cast<float>(x), static_cast<float>(l.iY));
      bg->Draw(target, 0, 0, false);
    };
    // With 10 tiles from x 343 the tiles start at 350 and the right end at 450, which closes the
    // box at 457.
    draw(0, l.iX);
    for (int i = 0; i < l.iTiles; ++i) draw(1, l.iX + 7 + 10 * i);
    draw(2, l.iX + 7 + 10 * l.iTiles);
  }
  ImageRect rect;
  rect.left = l.iTextLeft;
  rect.top = l.iTextTop;
  rect.right = l.iTextRight;
  rect.bottom = l.iTextBottom;
  font->DrawText(target, text, rect, -1);
  if (ownLock) r->UnlockBackBuffer();
}
