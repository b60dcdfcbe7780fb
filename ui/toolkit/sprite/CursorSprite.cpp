#include "ui/toolkit/sprite/CursorSprite.h"

CUICursorSprite* CUICursorSprite::Create(const char* spriteSetFile) {
  auto set = std::make_unique<CUISpriteSet>();
  if (!set->Load(spriteSetFile)) return nullptr;
  return CreateFromSet(std::move(set));
}

CUICursorSprite* CUICursorSprite::CreateFromSet(std::unique_ptr<CUISpriteSet> set) {
  if (!set) return nullptr;
  CSpriteAnimPlayer* player = set->FindSprite("mousecursor");
  if (!player) return nullptr;
  auto* sprite = new CUICursorSprite;
  sprite->pSet = std::move(set);
  sprite->pPlayer = player;
  return sprite;
}

void CUICursorSprite::DrawImageAt(const Draw2DTarget& target, int x, int y) {
  // The player draws at its position plus the image placement: put the
  // placement's negative there so the image lands at (x, y).
  float fx = pPlayer->fX, fy = pPlayer->fY;
  pPlayer->SetPosition(float(x - pPlayer->GetImageX()), float(y - pPlayer->GetImageY()));
  pPlayer->Draw(target, 0, 0, false);
  pPlayer->SetPosition(fx, fy);
}

void RegisterCursorSprites() {
  GetCursorServices().pfnCreateSprite = [](const char* file) -> CCursorSprite* { return CUICursorSprite::Create(file); };
}
