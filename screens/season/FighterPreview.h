#pragma once
// The turning 3D figure of a fighter on the front-end screens: a fighter
// made from the record, shown alone through its front-end figure (its
// body mesh lit and drawn into the screen rectangle), with the screens'
// own turning and attack-shown flags and heading. Its stats boxes are
// three list boxes of the figure's derived combat figures, read from its
// record and the rule tables.
#include <cstdint>
#include <memory>

#include "game/rules/season/FighterRecord.h"

class CFighterFigure;
class CRenderManager;
class CSarvokAvatar;
class CUIManager;
class CUIListBox;

class CFighterPreviewStandIn {
public:
  static constexpr float kRestHeading = 1.5707964f;
  static constexpr int kStatsBoxIds[3] = {100, 101, 102};

  explicit CFighterPreviewStandIn(const FighterRecord& record);
  ~CFighterPreviewStandIn();

  void ApplyFighterRecord(const FighterRecord& record);
  void PlayPreviewAnimation(bool attack, bool turning);
  void AddPreviewLights();
  void UpdatePreview(float seconds);
  // Into a screen rectangle, after the UI; a locked frame is unlocked
  // first (the slot is then emptied).
  void RenderPreview(CRenderManager* renderManager, void** frameLockSlot, int left, int top, int right, int bottom);

  // The three boxes (ids 100 to 102) side by side or one above the other
  // from (x, y), added to the manager.
  void CreateStatsBoxesRow(CUIManager* manager, int x, int y);
  void CreateStatsBoxesColumn(CUIManager* manager, int x, int y);
  // Health and speed; hit and dodge chances; damage and block.
  void FillStatsText();
  void ClearStatsText();

  FighterRecord fighter;
  uint8_t bTurning = 0;
  uint8_t bAttackShown = 0;
  float fHeading = kRestHeading;
  CUIListBox* pStatsBoxes[3] = {};

private:
  std::unique_ptr<CSarvokAvatar> pFighter;
  std::unique_ptr<CFighterFigure> pFigure;
  void CreateStatsBoxes(CUIManager* manager, int x, int y, int stepX, int stepY);
};
