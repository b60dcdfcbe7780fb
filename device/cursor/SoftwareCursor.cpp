/*
 * Draws an animated pointer over the screen and puts back the pixels it covered. Draw remembers
 * the rasterizer it was given, Update reuses it for redraws between frames, and both end in
 * DrawInto. There the old background is restored, the new one saved, the sprite composed over a
 * copy of it and the result copied to the target. Both off-screen buffers share one rectangle and
 * are rebuilt when its size or the colour depth changes.
 */
#include "device/cursor/SoftwareCursor.h"

#include <cstring>

#include "platform/PlatformClock.h"
#include "scene/render/Draw2DTarget.h"
#include "scene/render/RenderManager.h"
#include "scene/render/SurfaceOps.h"

// The static is created on the first call, so registration does not depend on start-up order. The
// factory must be set before a cursor is built from a file name, or that cursor has no sprite.
CursorServices& GetCursorServices() {
  static CursorServices services;
  return services;
}

CSoftwareCursor::CSoftwareCursor(const char* spriteSetFile) {
  const CursorServices& s = GetCursorServices();
  if (spriteSetFile && s.pfnCreateSprite) pSprite.reset(s.pfnCreateSprite(spriteSetFile));
}

CSoftwareCursor::CSoftwareCursor(std::unique_ptr<CCursorSprite> sprite) : pSprite(std::move(sprite)) {}

CSoftwareCursor::~CSoftwareCursor() { ReleaseSurfaces(); }

void CSoftwareCursor::ReleaseSurfaces() {
  vSaveUnder.clear();
  vCompose.clear();
  vSaveUnder.shrink_to_fit();
  vCompose.shrink_to_fit();
  saveDesc = SurfaceDesc();
  composeDesc = SurfaceDesc();
  // The saved background is gone, so the next draw must not restore from it.
  bSaved = 0;
}

void CSoftwareCursor::Update() {
  const CursorServices& s = GetCursorServices();
  int x = 0, y = 0;
  if (!s.pfnGetMousePosition || !s.pfnGetMousePosition(x, y)) return;
  if (bHaveDrawn && plat::GetTimeMs() - uLastDraw < kRedrawIntervalMs) return;
  if (bHaveDrawn && x == iMouseX && y == iMouseY) return;
  DrawInto(pRasterizer, false, nullptr);
}

void CSoftwareCursor::Draw(CRenderManager* renderManager, int inFrame, void** frameLockSlot) {
  CRasterizerInterface* r = renderManager ? renderManager->GetRasterizer() : nullptr;
  if (r) pRasterizer = r;
  DrawInto(r, inFrame != 0, reinterpret_cast<SurfaceDesc**>(frameLockSlot));
}

bool CSoftwareCursor::CreateSurfaces(const SurfaceDesc& screen) {
  ReleaseSurfaces();
  if (pSprite) pSprite->ReloadIfFormatChanged();
  int w = iRight - iLeft + 1, h = iBottom - iTop + 1;
  if (w <= 0 || h <= 0 || screen.uBytesPerPixel == 0) return false;
  for (SurfaceDesc* d : {&saveDesc, &composeDesc}) {
    *d = screen;
    d->uWidth = uint32_t(w);
    d->uHeight = uint32_t(h);
    d->iPitch = int32_t(uint32_t(w) * screen.uBytesPerPixel);
  }
  size_t bytes = size_t(w) * size_t(h) * screen.uBytesPerPixel;
  vSaveUnder.assign(bytes, 0);
  vCompose.assign(bytes, 0);
  saveDesc.pPixels = vSaveUnder.data();
  composeDesc.pPixels = vCompose.data();
  uSurfaceDepth = screen.uColorDepth;
  return true;
}

void CSoftwareCursor::DrawInto(CRasterizerInterface* r, bool inFrame, SurfaceDesc** frameLock) {
  if (r) pRasterizer = r;
  if (!inFrame && !bDrawOutsideFrame) return;
  if (!r || !pSprite) return;
  SurfaceDesc* target = nullptr;
  if (inFrame) {
    target = frameLock ? *frameLock : nullptr;
    if (!target || !target->pPixels) {
      target = r->LockBackBuffer();
      // The surface goes back through the slot and is not unlocked here; that is left to the
      // caller, unlike the primary surface below.
      if (frameLock) *frameLock = target;
    }
  } else {
    target = r->LockPrimarySurface();
  }
  if (!target || !target->pPixels) return;

  uint32_t now = plat::GetTimeMs();
  if (bHaveDrawn) pSprite->Advance(float(now - uLastDraw));

  // Must run before the new background is saved, or the old pointer image would be saved as part
  // of it.
  if (HasSurfaces() && bSaved)
    SurfaceCopyRect(*target, iLeft, iTop, iRight - iLeft + 1, iBottom - iTop + 1, saveDesc, 0, 0);

  const CursorServices& s = GetCursorServices();
  if (s.pfnGetMousePosition) s.pfnGetMousePosition(iMouseX, iMouseY);
  // Even sizes: the composition surfaces of some formats need them.
  int w = pSprite->GetWidth(), h = pSprite->GetHeight();
  // A width of 31 becomes 32, while 32 stays.
  w += w & 1;
  h += h & 1;
  int left = iMouseX + pSprite->GetImageX(), top = iMouseY + pSprite->GetImageY();
  // Compares with the rectangle of the previous draw, so it has to come before the bounds are
  // updated.
  if (HasSurfaces() && (w != iRight - iLeft + 1 || h != iBottom - iTop + 1 || target->uColorDepth != uSurfaceDepth))
    ReleaseSurfaces();
  // Right and bottom are inclusive: left 100 and width 32 give right 131. CreateSurfaces takes its
  // size from these bounds.
  iLeft = left, iTop = top, iRight = left + w - 1, iBottom = top + h - 1;
  if (!HasSurfaces() && !CreateSurfaces(*target)) {
    if (!inFrame) r->UnlockPrimarySurface();
    return;
  }
  SurfaceCopyRect(saveDesc, 0, 0, w, h, *target, iLeft, iTop);
  bSaved = 1;
  std::memcpy(vCompose.data(), vSaveUnder.data(), vCompose.size());
  Draw2DTarget compose;
  composeDesc.CopyTo(compose);
  pSprite->DrawImageAt(compose, 0, 0);
  SurfaceCopyRect(*target, iLeft, iTop, w, h, composeDesc, 0, 0);
  ++uDraws;
  if (!inFrame) r->UnlockPrimarySurface();
  uLastDraw = now;
  bHaveDrawn = true;
}
