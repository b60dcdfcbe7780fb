#pragma once
// What the front-end screens add to a fighter shown as a turning figure
// (CSarvokAvatar's preview operations): making one from a record, drawing
// it into a screen rectangle with the screens' locked-frame slot, and the
// font of its three stats list boxes, which the UI toolkit leaves to the
// screen that shows them.
#include <memory>

#include "game/fighters/avatar/SarvokAvatar.h"

class CRenderManager;
class CUIManager;

namespace FighterPreview {

constexpr int kStatsBoxIds[3] = {100, 101, 102};

// A figure of the record, lit, idling and taking no part in the world's
// spatial database.
std::unique_ptr<CSarvokAvatar> Make(const FighterRecord& record);
// A new record on the figure; its equipment follows.
void ApplyRecord(CSarvokAvatar& figure, const FighterRecord& record);
// Into a screen rectangle, after the UI; a locked frame is unlocked first
// (the slot is then emptied).
void Render(CSarvokAvatar* figure, CRenderManager* renderManager, void** frameLockSlot, int left, int top, int right,
            int bottom);
// The figure's stats boxes side by side or one above the other from (x, y),
// in the screens' small font, and filled.
void CreateStatsBoxesRow(CSarvokAvatar& figure, CUIManager* manager, int x, int y);
void CreateStatsBoxesColumn(CSarvokAvatar& figure, CUIManager* manager, int x, int y);
// The three boxes emptied (no figure to describe).
void ClearStatsBoxes(CUIManager* manager);

}  // namespace FighterPreview
