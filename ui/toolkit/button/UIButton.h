#pragma once
// A button: one sprite whose frame follows the state, a rollover and a click
// sound, a hot key, and a hit test against the current frame. Screens poll
// their manager for a button in state 5 and set it back once handled.
#include "ui/toolkit/element/UIElement.h"

class CSpriteAnimPlayer;

class CUIButton : public CUIElement {
public:
  // The player's speed is set to 0 (only the state picks its frame) and it
  // is placed at (x, y). Sounds are resource indices, 0 for none.
  CUIButton(int id, CSpriteAnimPlayer* player, int x, int y, int hotKey, int clickSound, int rolloverSound,
            int userValue, bool rolloverLoops, bool clickLoops);
  ~CUIButton() override;

  void Draw(const Draw2DTarget& target, int dx, int dy) override;
  void HandleMouse(int x, int y, bool down) override;
  void HandleKey(int virtualKey, int character) override;
  void Update(float) override {}
  virtual void UpdateFrameForState();
  virtual bool HitTest(int x, int y);

  void SetPosition(int x, int y);
  CSpriteAnimPlayer* GetPlayer() const { return pPlayer; }
  // The frame a sprite of frameCount frames shows in a state; -1 leaves it.
  static int FrameForState(int32_t state, int frameCount);
  // The hot-key rule: the character (as a signed byte) against the key;
  // a key without a character by its virtual key instead.
  static bool HotKeyMatches(int hotKey, int virtualKey, int character);

  CSpriteAnimPlayer* pPlayer = nullptr;
  int32_t iX = 0;
  int32_t iY = 0;
  int32_t iHotKey = -1;
  int32_t iClickSound = 0;
  int32_t iRolloverSound = 0;
  int32_t iUserValue = 0;
  uint8_t bRolloverLoops = 0;
  uint8_t bClickLoops = 0;

protected:
  void StopLoopingSounds();
};
