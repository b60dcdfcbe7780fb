/*
 * Wraps the avatar's preview operations for the front-end screens. Make hands out a figure that
 * the caller owns, ApplyRecord changes its record later, and Render translates between the
 * screens' lock slot and the flag the avatar expects. The stats boxes are found by their fixed ids
 * in the manager passed in, so no state is kept here.
 */
#include "screens/season/FighterPreview.h"

#include "screens/common/ScreenKit.h"
#include "spatial/octree/Octree.h"
#include "ui/toolkit/element/UIManager.h"
#include "ui/toolkit/list/UIListBox.h"
#include "ui/toolkit/text/SarvokFonts.h"
#include "ui/toolkit/text/TrueTypeFont.h"

namespace FighterPreview {

namespace {

CUIListBox* Box(CUIManager* manager, int id) {
  return manager ? dynamic_cast<CUIListBox*>(manager->FindById(id)) : nullptr;
}

// The font is set before the text is filled in; an id without a list box is skipped.
void GiveFontAndFill(CSarvokAvatar& figure, CUIManager* manager) {
  CSarvokFonts* fonts = ScreenKit::Fonts();
  CFont* font = fonts ? fonts->pRegular10 : nullptr;
  for (int id : kStatsBoxIds)
    if (CUIListBox* box = Box(manager, id)) box->SetFont(font, 0);
  figure.FillStatsText(manager);
}

// A screen that builds its boxes again replaces the old ones.
void RemoveStatsBoxes(CUIManager* manager) {
  if (!manager) return;
  for (int id : kStatsBoxIds) manager->RemoveById(id);
}

}  // namespace

std::unique_ptr<CSarvokAvatar> Make(const FighterRecord& record) {
  auto figure = std::make_unique<CSarvokAvatar>();
  figure->ApplyFighterRecord(&record, true);
  // Shown alone: the figure takes no part in the world's spatial database.
  if (COctree* octree = figure->GetOctree()) octree->Remove(figure.get());
  figure->AddPreviewLights();
  return figure;
}

void ApplyRecord(CSarvokAvatar& figure, const FighterRecord& record) { figure.ApplyFighterRecord(&record, false); }

void Render(CSarvokAvatar* figure, CRenderManager* renderManager, void** frameLockSlot, int left, int top, int right,
            int bottom) {
  if (!figure) return;
  // The avatar works on a local flag. If that is false after drawing, the caller's slot is emptied
  // too, so later drawing does not take the frame for locked.
  bool locked = frameLockSlot && *frameLockSlot;
  const int rect[4] = {left, top, right, bottom};
  figure->RenderPreview(renderManager, &locked, rect);
  if (!locked && frameLockSlot) *frameLockSlot = nullptr;
}

void CreateStatsBoxesRow(CSarvokAvatar& figure, CUIManager* manager, int x, int y) {
  // Ids 100 to 102 are fixed, so old boxes must go first or lookups by id could find them instead
  // of the new ones.
  RemoveStatsBoxes(manager);
  figure.CreateStatsBoxesRow(manager, x, y);
  GiveFontAndFill(figure, manager);
}

void CreateStatsBoxesColumn(CSarvokAvatar& figure, CUIManager* manager, int x, int y) {
  RemoveStatsBoxes(manager);
  figure.CreateStatsBoxesColumn(manager, x, y);
  GiveFontAndFill(figure, manager);
}

// Empties the boxes but leaves them in the manager, ready to be filled again.
void ClearStatsBoxes(CUIManager* manager) {
  for (int id : kStatsBoxIds)
    if (CUIListBox* box = Box(manager, id)) box->Clear();
}

}  // namespace FighterPreview
