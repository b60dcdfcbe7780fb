#pragma once
// The three right-click menus of the tactics HUD: friend (defend, stoke
// the crowd), enemy (attack, kill blow, the two weapon specials) and move
// (move, sprint). A row is a base gauge, its filled bar cut to the charge,
// the command's icon once fully charged and an invisible button carrying
// the hot key. The HUD owns them for the whole match and keeps at most one
// open; closing is the HUD dropping its reference.
#include <cstdint>

#include "ui/toolkit/button/UIButtonGroup.h"

class CTacticsScreen;
class CUISpriteSet;
class CUISprite;
class CSarvokAvatar;

class CContextMenu : public CUIButtonGroup {
public:
  enum : int32_t { kBaseOffset = 1000, kBarOffset = 2000, kIconOffset = 3000 };

  CContextMenu();
  ~CContextMenu() override = default;

  void Update(float elapsedMs) override;
  virtual void SetFighter(int32_t fighterId) { iFighterId = fighterId; }
  void OpenAt(int x, int y, int displayWidth, int displayHeight);
  virtual void BuildRows() {}
  virtual void UpdateRows() {}
  virtual void HandleOrders() {}

  void AddRow(int rowId, const char* base, const char* bar, const char* icon, int x, int y, int hotKey,
              CUISpriteSet* source);
  void SetRowCharge(int rowId, float charge, bool enabled);
  // Readiness of the fighter's swing and defend time, 1.0 without a fighter.
  float BaseCharge() const;
  CSarvokAvatar* Fighter() const;
  bool Contains(int x, int y) const;
  // The activated row's button back to off.
  void ResetActivated(int id);

  CTacticsScreen* pOwner = nullptr;
  CUISpriteSet* pSprites = nullptr;
  int32_t iFighterId = -1;
  int32_t iWidth = 0, iHeight = 0, iHalfWidth = 0, iCursorOffset = 0;

protected:
  // The rows' base sprites decide the menu's size.
  void FinishRows(int rowHeight);
  int RowHeight(const char* baseName, CUISpriteSet* source) const;
  void Close();
};

class CFriendContextMenu : public CContextMenu {
public:
  enum : int32_t { kDefendRow = 301, kStokeRow = 302 };
  void BuildRows() override;
  void UpdateRows() override;
  void HandleOrders() override;
};

class CMoveContextMenu : public CContextMenu {
public:
  enum : int32_t { kMoveRow = 303, kSprintRow = 304 };
  void BuildRows() override;
  void UpdateRows() override;
  void HandleOrders() override;
};

class CEnemyContextMenu : public CContextMenu {
public:
  enum : int32_t { kAttackRow = 305, kKillBlowRow = 306, kFirstSpecialRow = 400, kMarkerId = 7000 };
  void SetFighter(int32_t fighterId) override;
  void SetTarget(int32_t enemyId);
  void BuildRows() override;
  void UpdateRows() override;
  void HandleOrders() override;
  void HideSpecialRows();
  static int FindSpecialRowId(const char* spriteName);
  void ShowCommandMarker(int command);

  CUISpriteSet* pSpecialSprites = nullptr;
  int32_t iTargetId = -1;
  int32_t iFirstSpecialRowId = -1;
  int32_t iSecondSpecialRowId = -1;
  CUISprite* aMarkers[4] = {};
};
