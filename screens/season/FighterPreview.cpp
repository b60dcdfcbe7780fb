#include "screens/season/FighterPreview.h"

#include "core/DebugLog.h"

CFighterPreviewStandIn::CFighterPreviewStandIn(const FighterRecord& record) : fighter(record) {
  static bool logged = false;
  if (!logged) DebugPrintf("FighterPreview: no fighter figures yet; the preview slots stay empty.\n");
  logged = true;
}

void CFighterPreviewStandIn::PlayPreviewAnimation(bool attack, bool turning) {
  bTurning = turning ? 1 : 0;
  if (attack) bAttackShown = 1;
}

void CFighterPreviewStandIn::UpdatePreview(float seconds) {
  if (bTurning) fHeading += seconds;
}

void CFighterPreviewStandIn::RenderPreview(int, int, int, int) {}
