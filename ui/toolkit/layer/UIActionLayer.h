#pragma once
// An action layer that carries a 2D interface: one element manager and one
// sprite set holding the layer's layout. It turns the step's input events
// and the polled cursor into element calls, updates its elements in
// milliseconds, and draws them into the locked back buffer. Every screen,
// the loading screen and the power meters derive from it.
#include <cstdint>
#include <memory>

#include "world/GameActionLayer.h"

class CUIManager;
class CUISpriteSet;
struct Draw2DTarget;
struct SurfaceDesc;
class CRasterizerInterface;

class CUIActionLayer : public CGameActionLayer {
public:
  // Without a layout: screens load theirs in OnAdded.
  CUIActionLayer();
  // With the layout file loaded into the layer's sprite set.
  explicit CUIActionLayer(const char* layoutFile);
  ~CUIActionLayer() override;

  void OnAdded(bool) override {}
  bool HandleMessage(int32_t, const GameMessage*) override { return false; }
  GameMessage* MakeStateMessage(bool) override { return nullptr; }
  float GetUpdatePriority(int32_t) override { return 1.0f; }
  void Update(float seconds) override;
  void HandleInput(const InputEvent& event) override;
  bool BlocksInputBelow() override { return false; }
  bool BlocksUpdateBelow() override { return false; }
  void Render(CRenderManager* renderManager, void** frameLockSlot) override;

  // Passed to the manager unless paused, another layer is modal this step,
  // or the world skipped this layer's input.
  virtual void HandleMouse(int x, int y, bool down);
  virtual CUIManager* GetUIManager() { return pManager.get(); }
  virtual CUISpriteSet* GetSpriteSet() { return pSpriteSet.get(); }
  virtual void Pause() { bPaused = 1; }
  virtual void Unpause() { bPaused = 0; }
  virtual bool IsPaused() const { return bPaused != 0; }
  // The stack deletes the layer at its next pass.
  virtual void Kill() { MarkForDeletion(); }

  uint8_t bClear = 0;
  uint8_t bPaused = 0;

protected:
  // The locked back buffer of this frame (locking it into the slot when
  // nobody has yet), or null.
  static SurfaceDesc* LockFrame(CRasterizerInterface* rasterizer, void** frameLockSlot);
  // The 2D target of a locked surface; records the surface's 16-bit format.
  static void BuildTarget(const SurfaceDesc& surface, Draw2DTarget& target);

  std::unique_ptr<CUIManager> pManager;
  std::unique_ptr<CUISpriteSet> pSpriteSet;
};
