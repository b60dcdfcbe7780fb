#pragma once
// The turning 3D figure of a fighter on the front-end screens. The fighter
// bodies are not built yet: CFighterPreviewStandIn keeps the figure's place
// (its record, its turning and attack-shown flags, its heading) and draws
// nothing, so the screens around it work as they will with the real one.
#include <cstdint>

#include "game/rules/season/FighterRecord.h"

class CFighterPreviewStandIn {
public:
  static constexpr float kRestHeading = 1.5707964f;

  explicit CFighterPreviewStandIn(const FighterRecord& record);

  void ApplyFighterRecord(const FighterRecord& record) { fighter = record; }
  void PlayPreviewAnimation(bool attack, bool turning);
  void UpdatePreview(float seconds);
  // Into a screen rectangle, after the UI; nothing yet.
  void RenderPreview(int left, int top, int right, int bottom);

  FighterRecord fighter;
  uint8_t bTurning = 0;
  uint8_t bAttackShown = 0;
  float fHeading = kRestHeading;
};
