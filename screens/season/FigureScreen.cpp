/*
 * Provides the frame shared by screens with a turning figure, and the SeasonKit helpers for
 * rosters, cash, item icons and selection. A derived screen calls BuildFrame first; Render then
 * draws the background plate, the figure and the remaining UI in that order, which is why the
 * plate has a manager of its own.
 */
#include "screens/season/FigureScreen.h"

#include <cstdio>
#include <utility>

#include "core/debug/DebugFlags.h"
#include "game/rules/season/TeamRecord.h"
#include "game/rules/tables/ItemInfo.h"
#include "platform/input/KeyState.h"
#include "platform/input/VirtualKeys.h"
#include "screens/common/ScreenKit.h"
#include "ui/toolkit/button/UIButtonGroup.h"
#include "ui/toolkit/element/UIManager.h"
#include "ui/toolkit/element/UISprite.h"
#include "ui/toolkit/list/UIListBox.h"
#include "ui/toolkit/sprite/UISpriteSet.h"
#include "ui/toolkit/text/UITextField.h"
#include "world/GameWorld.h"

CFigureScreen::CFigureScreen() = default;

CFigureScreen::~CFigureScreen() {
  pPlate.reset();
  pFigure.reset();
}

void CFigureScreen::BuildFrame(const char* layoutFile, const FighterRecord& record) {
  pSpriteSet->Load(layoutFile);
  pPlate = std::make_unique<CUIManager>();
  ScreenKit::AddSprite(pPlate.get(), pSpriteSet.get(), "BGPlate", -1);
  pFigure = FighterPreview::Make(record);
}

void CFigureScreen::Render(CRenderManager* renderManager, void** frameLockSlot) {
  if (bPaused) return;
  // The base class draws whatever pManager holds, so the plate is swapped in for one pass. It must
  // be swapped back before returning, or later lookups by id would search the plate.
  std::swap(pManager, pPlate);
  bClear = 1;
  CUIActionLayer::Render(renderManager, frameLockSlot);
  // Cleared again so that the last pass draws over plate and figure instead of wiping them.
  bClear = 0;
  std::swap(pManager, pPlate);
  if (pFigure && ShowsFigure())
    FighterPreview::Render(pFigure.get(), renderManager, frameLockSlot, kFigureView[0], kFigureView[1], kFigureView[2],
                           kFigureView[3]);
  CUIActionLayer::Render(renderManager, frameLockSlot);
}

namespace SeasonKit {

void FillRoster(CUIListBox* list, CSarvokTeamSettings* team) {
  if (!list) return;
  list->Clear();
  if (!team) return;
  // Rows follow fighter order, which lets a screen use the selected row as its fighter index.
  for (int n = 0; n < team->record.uLiveFighters; ++n)
    if (const FighterRecord* f = team->GetNthFighter(n)) list->AddRow(f->szName);
}

void ShowCash(CUITextField* field, const CSarvokTeamSettings* team) {
  char text[32];
  std::snprintf(text, sizeof text, "%dg", team ? static_cast<int>(team->record.iCash) : 0);
  ScreenKit::SetLabel(field, text);
}

// Adds 1000 per call while Control and Add are held, not per key press: three updates give 3000.
void CheatCash(CSarvokTeamSettings* team) {
  if (!team || !g_bCheats) return;
  if (plat::IsKeyDownNoQuery(plat::VKey::Control) && plat::IsKeyDownNoQuery(plat::VKey::Add))
    team->record.iCash += 1000;
}

// Consumes the release, so a second call for the same click returns false; ask once per update and
// keep the answer.
bool TakeRightRelease() {
  CGameWorld* w = GetGameWorld();
  if (!w || !w->GetMouse().bRightReleased) return false;
  // The world clears both release bytes together; nothing on these
  // screens reads the left one.
  w->ClearMouseReleases();
  return true;
}

CUISprite* AddItemIcon(CUIManager* manager, CUISpriteSet* icons, const CSarvokEquipmentInfo* item, int bodyModel,
                       int frame, int x, int y, int id) {
  if (!item) return nullptr;
  CUISprite* s = ScreenKit::AddSprite(manager, icons, item->GetIcon(bodyModel).c_str(), id, x, y);
  if (!s) return nullptr;
  s->pPlayer->bVisible = 1;
  // Playing and looping are switched off so that the icon stays on the frame set below.
  s->pPlayer->bPlaying = 0;
  s->pPlayer->bLoop = 0;
  s->pPlayer->SetFrame(frame);
  return s;
}

// An id without a sprite is ignored, so callers may loop over empty slots.
void SetIconFrame(CUIManager* manager, int id, int frame) {
  auto* s = manager ? dynamic_cast<CUISprite*>(manager->FindById(id)) : nullptr;
  if (s && s->pPlayer) s->pPlayer->SetFrame(frame);
}

// iSelectedIndex counts children, not slots: with buttons 2000, 2003 and 2006, id 2006 gives index
// 2. An id of -1 or one not in the group leaves it at -1.
void SelectInGroup(CUIButtonGroup* group, int id) {
  if (!group) return;
  group->SelectOnly(id);
  group->iSelectedIndex = -1;
  for (int i = 0; i < group->GetCount(); ++i)
    if (id != -1 && group->GetChild(i)->iId == id) group->iSelectedIndex = i;
  group->iRememberedId = group->GetSelectedId();
}

// Accepts weapon and shield in either order. Other pairs, including one with a null item, count as
// fitting, as the casts then yield null.
bool FitsTogether(const CSarvokEquipmentInfo* a, const CSarvokEquipmentInfo* b) {
  const CSarvokWeaponInfo* weapon = dynamic_cast<const CSarvokWeaponInfo*>(a);
  const CSarvokShieldInfo* shield = dynamic_cast<const CSarvokShieldInfo*>(b);
  if (!weapon || !shield) {
    weapon = dynamic_cast<const CSarvokWeaponInfo*>(b);
    shield = dynamic_cast<const CSarvokShieldInfo*>(a);
  }
  if (!weapon || !shield) return true;
  return weapon->AllowsShield(shield->iShieldType);
}

}  // namespace SeasonKit
