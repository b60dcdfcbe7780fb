#include "screens/season/FighterPreview.h"

#include <cstdio>

#include "game/fighters/avatar/SarvokAvatar.h"
#include "game/fighters/render/FighterFigure.h"
#include "spatial/octree/Octree.h"
#include "game/rules/GameRules.h"
#include "screens/common/ScreenKit.h"
#include "ui/toolkit/element/UIManager.h"
#include "ui/toolkit/list/UIListBox.h"
#include "ui/toolkit/text/SarvokFonts.h"
#include "ui/toolkit/text/TrueTypeFont.h"

CFighterPreviewStandIn::CFighterPreviewStandIn(const FighterRecord& record) : fighter(record) {
  pFighter = std::make_unique<CSarvokAvatar>();
  pFighter->ApplyFighterRecord(&fighter, true);
  // Shown alone: the figure takes no part in the world's spatial database.
  if (COctree* octree = pFighter->GetOctree()) octree->Remove(pFighter.get());
  pFigure = std::make_unique<CFighterFigure>(pFighter.get());
  pFigure->AddPreviewLights();
}

CFighterPreviewStandIn::~CFighterPreviewStandIn() {
  // The figure's lights go before the body that lists them.
  pFigure.reset();
  pFighter.reset();
}

void CFighterPreviewStandIn::ApplyFighterRecord(const FighterRecord& record) {
  fighter = record;
  pFighter->ApplyFighterRecord(&fighter, false);
}

void CFighterPreviewStandIn::AddPreviewLights() { pFigure->AddPreviewLights(); }

void CFighterPreviewStandIn::PlayPreviewAnimation(bool attack, bool turning) {
  bTurning = turning ? 1 : 0;
  if (attack) bAttackShown = 1;
  pFighter->fPreviewHeading = fHeading;
  pFigure->PlayPreviewAnimation(turning, attack);
  fHeading = pFighter->fPreviewHeading;
}

void CFighterPreviewStandIn::UpdatePreview(float seconds) {
  // The screens set the flag and the heading directly.
  pFighter->bPreviewTurning = bTurning != 0;
  pFighter->fPreviewHeading = fHeading;
  pFigure->UpdatePreview(seconds);
  fHeading = pFighter->fPreviewHeading;
}

void CFighterPreviewStandIn::RenderPreview(CRenderManager* renderManager, void** frameLockSlot, int left, int top,
                                           int right, int bottom) {
  bool locked = frameLockSlot && *frameLockSlot;
  const int rect[4] = {left, top, right, bottom};
  pFighter->fPreviewHeading = fHeading;
  pFigure->RenderPreview(renderManager, &locked, rect);
  if (!locked && frameLockSlot) *frameLockSlot = nullptr;
}

void CFighterPreviewStandIn::CreateStatsBoxesRow(CUIManager* manager, int x, int y) {
  CreateStatsBoxes(manager, x, y, 96, 0);
}

void CFighterPreviewStandIn::CreateStatsBoxesColumn(CUIManager* manager, int x, int y) {
  CreateStatsBoxes(manager, x, y, 0, 34);
}

void CFighterPreviewStandIn::CreateStatsBoxes(CUIManager* manager, int x, int y, int stepX, int stepY) {
  CSarvokFonts* fonts = ScreenKit::Fonts();
  CFont* font = fonts ? fonts->pRegular10 : nullptr;
  for (int k = 0; k < 3; ++k) {
    if (manager) manager->RemoveById(kStatsBoxIds[k]);
    const int left = x + k * stepX, top = y + k * stepY;
    pStatsBoxes[k] = new CUIListBox(kStatsBoxIds[k], font, nullptr, left, top, left + 94, top + 32, 1, 0, 0);
    if (manager)
      manager->AddElement(pStatsBoxes[k]);
    else
      delete pStatsBoxes[k], pStatsBoxes[k] = nullptr;
  }
  FillStatsText();
}

void CFighterPreviewStandIn::ClearStatsText() {
  for (CUIListBox* b : pStatsBoxes)
    if (b) b->Clear();
}

void CFighterPreviewStandIn::FillStatsText() {
  ClearStatsText();
  if (!pStatsBoxes[0]) return;
  const CGameRules& r = CGameRules::Get();
  const auto* weapon = dynamic_cast<const CSarvokWeaponInfo*>(fighter.GetWornItemInfo(kEquipWeapon));
  const auto* shield = dynamic_cast<const CSarvokShieldInfo*>(fighter.GetWornItemInfo(kEquipShield));
  const int cls = weapon && weapon->iWeaponClass >= 0 && weapon->iWeaponClass < FighterRecord::kWeaponClasses
                      ? weapon->iWeaponClass
                      : 0;
  char text[64];
  auto row = [&](int box, const char* format, double value) {
    std::snprintf(text, sizeof text, format, value);
    pStatsBoxes[box]->AddRow(text);
  };
  row(0, "Health: %.0f", fighter.GetMaxHealth());
  row(0, "Speed: x%.2f", r.GetSpeedFactor(fighter.uStats[kStatSpeed]));
  row(1, "Hit: %.0f%%", 100.0 * r.GetHitChance(fighter.uWeaponSkills[cls]));
  row(1, "Dodge: %.0f%%", 100.0 * r.GetDodgeChance(fighter.uStats[kStatAgility]));
  row(2, "Damage: x%.2f", r.GetStrengthDamageFactor(fighter.uStats[kStatStrength]));
  row(2, "Block: %.0f%%", shield ? 100.0 * shield->fBlockChance : 0.0);
}
