#pragma once
// A button with an animated sprite per state: normal (off, on pressed and
// both disabled states), hover, and pressed (off pressed, on, on hovered).
// The players keep their own speed. Until its first draw the button has no
// current player and ignores the mouse.
#include "ui/toolkit/button/UIButton.h"

class CUIAniButton : public CUIButton {
public:
  CUIAniButton(int id, CSpriteAnimPlayer* normal, CSpriteAnimPlayer* hover, CSpriteAnimPlayer* pressed, int x, int y,
               int hotKey, int clickSound, int rolloverSound, int userValue, bool rolloverLoops, bool clickLoops);

  void Update(float elapsedMs) override;
  void UpdateFrameForState() override;
  void SetPlayback(bool loop, bool visible, bool playing);

  CSpriteAnimPlayer* aStatePlayers[9] = {};
};
