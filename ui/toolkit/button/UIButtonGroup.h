#pragma once
// A manager whose buttons act together: a toggle group, or with MakeRadio
// one that keeps exactly one member selected. Context menus derive from it.
#include "ui/toolkit/element/UIManager.h"

class CUIButtonGroup : public CUIManager {
public:
  CUIButtonGroup() = default;
  static CUIButtonGroup* CUIButtonGroupWithId(int id);

  void Draw(const Draw2DTarget& target, int dx, int dy) override;
  // A requested selection arrives as a press, which the mouse rules resolve.
  int SetStateById(int id, int32_t state) override;
  void HandleMouse(int x, int y, bool down) override;
  void HandleKey(int virtualKey, int character) override;
  void Update(float elapsedMs) override;

  void MakeRadio() {
    bKeepOneSelected = 1;
    bExclusive = 1;
  }
  int GetSelectedId() const;

  uint8_t bKeepOneSelected = 0;
  uint8_t bExclusive = 0;
  uint8_t bOffsetOn = 0;
  int32_t iDx = 0;
  int32_t iDy = 0;
  int32_t iSelectedIndex = -1;
  int32_t iRememberedId = -1;
  uint8_t bFrozen = 0;

private:
  int FirstSelectedIndex() const;
};
