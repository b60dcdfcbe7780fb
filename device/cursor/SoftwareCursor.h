#pragma once
// The mouse pointer drawn by the program itself over the finished frame.
// The pixels under it are kept in a save-under copy so the area can be
// restored without redrawing the scene; the sprite is composed with that
// background off-screen and the screen is written once per draw.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "device/cursor/CursorSprite.h"
#include "scene/render/RasterizerInterface.h"

class CRenderManager;

class CSoftwareCursor {
public:
  static constexpr uint32_t kRedrawIntervalMs = 31;

  // Loads the sprite through the registered factory; no surfaces yet.
  explicit CSoftwareCursor(const char* spriteSetFile);
  // Takes a sprite made by the caller (tests, tools).
  explicit CSoftwareCursor(std::unique_ptr<CCursorSprite> sprite);
  ~CSoftwareCursor();

  // The world draws the cursor only while this holds.
  bool HasImage() const { return pSprite && pSprite->IsVisible(); }
  // Between frames: redraws at most every 31 ms and only when the mouse moved.
  void Update();
  // The frame was redrawn: nothing to restore at the next draw.
  void Reset() { bSaved = 0; }
  // inFrame 1: into the caller's locked back buffer (*frameLockSlot, a
  // SurfaceDesc*), locking it now and handing it back when the slot is
  // empty; 0: onto the primary surface, only while drawing outside frames
  // is allowed.
  void Draw(CRenderManager* renderManager, int inFrame, void** frameLockSlot);
  void DrawInto(CRasterizerInterface* rasterizer, bool inFrame, SurfaceDesc** frameLock);
  bool CreateSurfaces(const SurfaceDesc& screen);

  void SetDrawOutsideFrame(bool on) { bDrawOutsideFrame = on ? 1 : 0; }
  CCursorSprite* GetSprite() const { return pSprite.get(); }
  int GetLeft() const { return iLeft; }
  int GetTop() const { return iTop; }
  int GetRight() const { return iRight; }
  int GetBottom() const { return iBottom; }
  bool HasSurfaces() const { return !vSaveUnder.empty(); }
  uint32_t GetLastDrawTime() const { return uLastDraw; }
  const SurfaceDesc& GetSaveUnder() const { return saveDesc; }
  uint32_t uDraws = 0;  // screen writes, for tests

private:
  void ReleaseSurfaces();

  std::unique_ptr<CCursorSprite> pSprite;
  CRasterizerInterface* pRasterizer = nullptr;  // of the last draw, for Update
  uint32_t uLastDraw = 0;
  bool bHaveDrawn = false;
  uint8_t bSaved = 0;
  std::vector<uint8_t> vSaveUnder, vCompose;
  SurfaceDesc saveDesc, composeDesc;
  uint32_t uSurfaceDepth = 0;
  int iLeft = 0, iTop = 0, iRight = -1, iBottom = -1;  // inclusive
  int iMouseX = 0, iMouseY = 0;
  uint8_t bDrawOutsideFrame = 0;
};
