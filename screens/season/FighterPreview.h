#pragma once
// The turning 3D figure of a fighter on the front-end screens. The fighter
// bodies are not built yet: CFighterPreviewStandIn keeps the figure's place
// (its record, its turning and attack-shown flags, its heading) and draws
// nothing, so the screens around it work as they will with the real one.
// Its stats boxes are real: three list boxes of the figure's derived
// combat figures, read from its record and the rule tables.
#include <cstdint>

#include "game/rules/season/FighterRecord.h"

class CUIManager;
class CUIListBox;

class CFighterPreviewStandIn {
public:
  static constexpr float kRestHeading = 1.5707964f;
  static constexpr int kStatsBoxIds[3] = {100, 101, 102};

  explicit CFighterPreviewStandIn(const FighterRecord& record);

  void ApplyFighterRecord(const FighterRecord& record) { fighter = record; }
  void PlayPreviewAnimation(bool attack, bool turning);
  void AddPreviewLights() {}
  void UpdatePreview(float seconds);
  // Into a screen rectangle, after the UI; nothing yet.
  void RenderPreview(int left, int top, int right, int bottom);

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
  void CreateStatsBoxes(CUIManager* manager, int x, int y, int stepX, int stepY);
};
