/*
 * Draws and advances one sprite player that it does not own.
 */
#include "ui/toolkit/element/UISprite.h"

#include "ui/toolkit/sprite/SpriteAnimPlayer.h"

CUISprite::CUISprite(int id, CSpriteAnimPlayer* player, int x, int y) : pPlayer(player), iX(x), iY(y) {
  iId = id;
  if (pPlayer) pPlayer->SetPosition(static_cast<float>(x), static_cast<float>(y));
}

void CUISprite::Draw(const Draw2DTarget& target, int dx, int dy) {
  if (iState != UIElementState::Hidden && pPlayer) pPlayer->Draw(target, dx, dy, bDoubled != 0);
}

void CUISprite::Update(float elapsedMs) {
  // Hiding stops only the drawing; the player is still advanced, so its time does not wait for the
  // element to reappear.
  if (pPlayer) pPlayer->Advance(elapsedMs);
}
