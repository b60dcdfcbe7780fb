#pragma once
// An element that shows one sprite animation: a background, a picture, a
// decoration. It takes no mouse or keys and shows no tooltip.
#include "ui/toolkit/element/UIElement.h"

class CSpriteAnimPlayer;

class CUISprite : public CUIElement {
public:
  // The player (owned by its sprite set) is placed at (x, y) now.
  CUISprite(int id, CSpriteAnimPlayer* player, int x, int y);

  void Draw(const Draw2DTarget& target, int dx, int dy) override;
  void HandleMouse(int, int, bool) override {}
  void HandleKey(int, int) override {}
  void Update(float elapsedMs) override;

  CSpriteAnimPlayer* GetPlayer() const { return pPlayer; }

  CSpriteAnimPlayer* pPlayer = nullptr;
  int32_t iX = 0;
  int32_t iY = 0;
  uint8_t bDoubled = 0;
};
