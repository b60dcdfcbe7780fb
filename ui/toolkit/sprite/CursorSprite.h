#pragma once
// The software cursor's sprite played from a sprite-set file: the sprite
// "mousecursor" through its CSpriteAnimPlayer. Registered with the device
// at start-up (RegisterCursorSprites).
#include <memory>

#include "device/cursor/CursorSprite.h"
#include "ui/toolkit/sprite/UISpriteSet.h"

class CUICursorSprite : public CCursorSprite {
public:
  // Null when the file cannot be read or holds no "mousecursor".
  static CUICursorSprite* Create(const char* spriteSetFile);
  static CUICursorSprite* CreateFromSet(std::unique_ptr<CUISpriteSet> set);

  void Advance(float elapsedMs) override { pPlayer->Advance(elapsedMs); }
  int GetWidth() const override { return pPlayer->GetWidth(); }
  int GetHeight() const override { return pPlayer->GetHeight(); }
  int GetImageX() const override { return pPlayer->GetImageX(); }
  int GetImageY() const override { return pPlayer->GetImageY(); }
  bool IsVisible() const override { return pPlayer->bVisible != 0; }
  void DrawImageAt(const Draw2DTarget& target, int x, int y) override;
  void ReloadIfFormatChanged() override { pSet->ReloadIfFormatChanged(); }
  CSpriteAnimPlayer* GetPlayer() const { return pPlayer; }

private:
  std::unique_ptr<CUISpriteSet> pSet;
  CSpriteAnimPlayer* pPlayer = nullptr;  // owned by the set
};

// Makes the device's cursor play sprite sets.
void RegisterCursorSprites();
