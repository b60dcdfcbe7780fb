/*
 * Checks the stats panel of a fighter and the effects of stoking the crowd. One of two layout
 * calls creates list boxes 100 to 102 in a CUIManager, and FillStatsText then finds them by id and
 * writes rows drawn from the fighter's record, weapon and armour.
 */
#include <gtest/gtest.h>

#include "game/fighters/equipment/SarvokEquipment.h"
#include "game/rules/tables/AttackInfo.h"
#include "game/rules/tables/ItemInfo.h"
#include "support/TeamAITestWorld.h"
#include "ui/toolkit/element/UIManager.h"
#include "ui/toolkit/list/UIListBox.h"

namespace {

using teamaitest::TeamAIWorldTest;

class FighterStats : public TeamAIWorldTest {
public:
  // Gives null both for an unknown id and for an element that is not a list box.
  CUIListBox* Box(int id) { return dynamic_cast<CUIListBox*>(ui.FindById(id)); }
  CUIManager ui;
};

TEST_F(FighterStats, ChancesDamageAndArmourRows) {
  CGameRules::Get().iBaseStrengthForHit = 3;  // not the record's base: no effect
  CSarvokAvatar* f = AddFighter(2, {0, 0, 0}, 0.0f);
  f->record.uStats[kStatAgility] = 12;
  EXPECT_NEAR(f->GetDodgeChance(), 0.3f, 1e-5f);
  // The result tells whether the fighter has a weapon, not whether rows were written: it is 1 here
  // without boxes and 0 in the next test without a weapon.
  EXPECT_EQ(f->FillStatsText(&ui), 1);  // no boxes yet: nothing to fill
  f->CreateStatsBoxesRow(&ui, 10, 20);
  ASSERT_TRUE(Box(100) && Box(101) && Box(102));
  EXPECT_EQ(Box(101)->iLeft, 110);
  EXPECT_EQ(Box(100)->GetState(), 2);
  CSarvokArmorInfo armour;
  armour.fBluntDefence = 0.5f;
  // Every piece shares one record with only the blunt value set. Blunt therefore shows 50, and the
  // overall 17 matches 0.5 / 3 = 0.167, rounded.
  for (CSarvokArmor** piece : {&f->pHelm, &f->pArmWear, &f->pLegWear, &f->pNeckWear, &f->pBodyArmour}) {
    if (!*piece) *piece = new CSarvokArmor(&armour);
    (*piece)->pArmorInfo = &armour;
  }
  ASSERT_EQ(f->FillStatsText(&ui), 1);
  ASSERT_EQ(Box(100)->GetRowCount(), 4);
  EXPECT_EQ(Box(100)->GetRow(1).substr(0, 10), "Dodge: %30");
  EXPECT_EQ(Box(100)->GetRow(2).substr(0, 17), "Shield Block: %00");
  EXPECT_EQ(Box(100)->GetRow(3).substr(0, 17), "Attack Time: 1.0s");
  EXPECT_EQ(Box(101)->GetRow(0).substr(0, 17), "Damage: 10.0-20.0");
  EXPECT_EQ(Box(101)->GetRow(2).substr(0, 16), "Slash: 10.0-20.0");
  EXPECT_EQ(Box(102)->GetRow(1).substr(0, 10), "Blunt: %50");
  EXPECT_EQ(Box(102)->GetRow(0).substr(0, 12), "Defense: %17");
}

TEST_F(FighterStats, NoWeaponLeavesTheBoxesAndHasNoHitChance) {
  CSarvokAvatar* f = AddFighter(2, {0, 0, 0}, 0.0f);
  f->CreateStatsBoxesColumn(&ui, 0, 0);
  EXPECT_EQ(Box(102)->iTop, 104);
  // The marker row must survive, which shows that a fighter without a weapon leaves before the
  // boxes are emptied.
  Box(100)->AddRow("kept");
  CSarvokWeapon* w = f->pWeapon;
  f->pWeapon = nullptr;
  EXPECT_EQ(f->FillStatsText(&ui), 0);
  EXPECT_EQ(Box(100)->GetRowCount(), 1);
  EXPECT_EQ(f->GetHitChance(nullptr), 0.0f);
  // The weapon goes back to its fighter before teardown.
  f->pWeapon = w;
}

TEST_F(FighterStats, StokingExcitesTheCrowdAndDropsTheGuard) {
  CSarvokAvatar* f = AddFighter(2, {0, 0, 0}, 0.0f);
  f->StokeCrowd();
  EXPECT_EQ(f->fStokeMeter, 1.0f);
  EXPECT_EQ(f->fStokeTimeLeft, CGameRules::Get().fStokeCroudDuration);
  EXPECT_EQ(f->fDefenceFactor, 0.0f);
  EXPECT_EQ(f->fDefenceWindowTime, CGameRules::Get().fStokeCroudDuration);
  EXPECT_EQ(link.fExcitement, 9.0f);
}

}  // namespace
