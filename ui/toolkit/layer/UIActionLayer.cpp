/*
 * Drives one screen: input goes to the layer's manager, and Render draws that manager's elements
 * into the locked back buffer. The mouse arrives both by polling in Update and as events in
 * HandleInput, and both ways pass through HandleMouse, where pause, modal and skip flags can stop
 * it. The locked surface is kept in a slot of the caller's, so that successive Render calls can
 * share one lock.
 */
#include "ui/toolkit/layer/UIActionLayer.h"

#include "core/input/InputMan.h"
#include "scene/render/Draw2DTarget.h"
#include "scene/render/RasterizerInterface.h"
#include "scene/render/RenderManager.h"
#include "ui/toolkit/element/UIManager.h"
#include "ui/toolkit/layer/WorldInput.h"
#include "ui/toolkit/sprite/UIPixelFormat.h"
#include "ui/toolkit/sprite/UISpriteSet.h"

CUIActionLayer::CUIActionLayer() : pManager(std::make_unique<CUIManager>()), pSpriteSet(std::make_unique<CUISpriteSet>()) {}

CUIActionLayer::CUIActionLayer(const char* layoutFile) : CUIActionLayer() { pSpriteSet->Load(layoutFile); }

CUIActionLayer::~CUIActionLayer() {
  // Elements hold players of the set: the manager goes first.
  pManager.reset();
  pSpriteSet.reset();
}

void CUIActionLayer::Update(float seconds) {
  if (bPaused || IsDead()) return;
  UIWorldInput::CursorState cursor;
  if (UIWorldInput::ReadCursor(cursor)) HandleMouse(cursor.iX, cursor.iY, cursor.bLeftDown);
  // Layers count in seconds, elements in milliseconds: 0.05 becomes 50.
  if (pManager) pManager->Update(seconds * 1000.0f);
}

void CUIActionLayer::HandleInput(const InputEvent& event) {
  if (bPaused || !pManager) return;
  // Converting a float that does not fit an int is undefined; such values, and NaN, which fails
  // both comparisons, become 0.
  auto toInt = [](float f) { return f > -2e9f && f < 2e9f ? static_cast<int>(f) : 0; };
  switch (event.iAction) {
    // For a key event fX carries the virtual key and fY the character.
    case 0: pManager->HandleKey(toInt(event.fX), toInt(event.fY)); break;
    case RawMouseCode::LeftRelease: HandleMouse(toInt(event.fX), toInt(event.fY), false); break;
    case RawMouseCode::LeftPress: HandleMouse(toInt(event.fX), toInt(event.fY), true); break;
    default: break;
  }
}

void CUIActionLayer::HandleMouse(int x, int y, bool down) {
  if (bPaused || UIWorldInput::IsModal() || bInputSkipped || !pManager) return;
  pManager->HandleMouse(x, y, down);
}

SurfaceDesc* CUIActionLayer::LockFrame(CRasterizerInterface* r, void** slot) {
  if (!r || !slot) return nullptr;
  auto* desc = static_cast<SurfaceDesc*>(*slot);
  // A surface with pixels is already locked and is reused; otherwise the new lock goes into the
  // slot.
  if (!desc || !desc->pPixels) {
    desc = r->LockBackBuffer();
    *slot = desc;
  }
  return desc && desc->pPixels ? desc : nullptr;
}

void CUIActionLayer::BuildTarget(const SurfaceDesc& s, Draw2DTarget& t) {
  t.pPixels = s.pPixels;
  t.uWidth = s.uWidth;
  t.uHeight = s.uHeight;
  t.iPitch = s.iPitch;
  t.uBitsPerPixel = s.uBytesPerPixel * 8;
  // 15 and 16-bit surfaces both have two bytes per pixel, so only the green mask tells them apart:
  // five bits in 0x3E0, six in 0x7E0.
  if (s.uGreenMask == 0x3E0) {
    t.uBitsPerPixel = 15;
    SetUIPixelFormat(15);
  } else if (s.uGreenMask == 0x7E0) {
    t.uBitsPerPixel = 16;
    SetUIPixelFormat(16);
  } else if (s.uBytesPerPixel >= 3) {
    SetUIPixelFormat(15);  // the 24 and 32-bit spans read palettes as 5-5-5
  }
}

void CUIActionLayer::Render(CRenderManager* renderManager, void** frameLockSlot) {
  if (bPaused) return;
  CRasterizerInterface* r = renderManager ? renderManager->GetRasterizer() : nullptr;
  if (bClear && r) {
    // The buffer is unlocked before it is cleared, and the slot emptied so that LockFrame below
    // takes a new lock.
    if (frameLockSlot && *frameLockSlot && static_cast<SurfaceDesc*>(*frameLockSlot)->pPixels) {
      *frameLockSlot = nullptr;
      r->UnlockBackBuffer();
    }
    r->Clear(true, true, 0);
  }
  if (!pManager || !r) return;
  SurfaceDesc* desc = LockFrame(r, frameLockSlot);
  if (!desc) return;
  Draw2DTarget target;
  BuildTarget(*desc, target);
  // Has to follow BuildTarget, which sets the pixel format, and precede the drawing that uses the
  // sprites.
  if (pSpriteSet) pSpriteSet->ReloadIfFormatChanged();
  // The buffer stays locked on return, with the surface still in the slot.
  pManager->Draw(target, 0, 0);
  target.hImage.Reset();
}
