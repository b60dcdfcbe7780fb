/*
 * Holds one player pointer per state and aims the inherited pPlayer at the current one on each
 * draw, so the base class's drawing and hit test work on it unchanged.
 */
#include "ui/toolkit/button/UIAniButton.h"

#include "ui/toolkit/sprite/SpriteAnimPlayer.h"

CUIAniButton::CUIAniButton(int id, CSpriteAnimPlayer* normal, CSpriteAnimPlayer* hover, CSpriteAnimPlayer* pressed,
                           int x, int y, int hotKey, int clickSound, int rolloverSound, int userValue,
                           bool rolloverLoops, bool clickLoops)
    : CUIButton(id, nullptr, x, y, hotKey, clickSound, rolloverSound, userValue, rolloverLoops, clickLoops) {
  // Indexed by state, so one player fills several slots; Hidden (0) has none.
  CSpriteAnimPlayer* slots[9] = {nullptr, normal, hover, pressed, normal, pressed, pressed, normal, normal};
  for (int i = 0; i < 9; ++i) {
    aStatePlayers[i] = slots[i];
    if (slots[i]) slots[i]->SetPosition(static_cast<float>(x), static_cast<float>(y));
  }
}

void CUIAniButton::UpdateFrameForState() {
  pPlayer = iState >= 0 && iState <= 8 ? aStatePlayers[iState] : nullptr;
}

void CUIAniButton::Update(float elapsedMs) {
  // Only the player chosen at the last draw advances; the others stand still.
  if (pPlayer) pPlayer->Advance(elapsedMs);
}

void CUIAniButton::SetPlayback(bool loop, bool visible, bool playing) {
  for (CSpriteAnimPlayer* p : aStatePlayers)
    if (p) {
      p->bLoop = loop;
      p->bVisible = visible;
      p->bPlaying = playing;
    }
}
