/*
 * Exercises fighters' equipment directly, with no world or fighter around it. Multipliers of the
 * effects attached to an item are combined, each kind decides from its info record whether it is
 * effective, and a factory turns a type number into the matching class. Only the factory test
 * depends on the global rules, so it installs them first and clears them at its end.
 */
#include <gtest/gtest.h>

#include "game/fighters/equipment/SarvokEquipment.h"
#include "game/rules/tables/AttackInfo.h"
#include "game/rules/tables/ItemInfo.h"
#include "support/FighterTestWorld.h"

namespace {

// The additive part is the same in every effect built here, so results can differ only through the
// multiplier.
CEquipmentEffectInfo Effectiveness(float m) {
  CEquipmentEffectInfo e;
  e.fEffectivenessMultiplyer = m;
  e.iEffectAdditive = 1;
  return e;
}

TEST(SarvokEquipment, EffectsMultiplyTheEffectiveness) {
  CSarvokArmorInfo helm;
  CSarvokArmor armour(&helm);
  EXPECT_FLOAT_EQ(armour.GetEffectMultiplier(), 1.0f);
  const CEquipmentEffectInfo a = Effectiveness(0.5f), b = Effectiveness(0.8f), none = Effectiveness(-1.0f);
  armour.effects.Add(new CEquipmentCombatEffect(-1, -1, kEquipHelm, &a));
  // A multiplier of -1 is passed over, not multiplied in: the list 0.5, -1, 0.8 gives 0.5 * 0.8 =
  // 0.4, where a plain product would give -0.4.
  armour.effects.Add(new CEquipmentCombatEffect(-1, -1, kEquipHelm, &none));
  armour.effects.Add(new CEquipmentCombatEffect(-1, -1, kEquipHelm, &b));
  EXPECT_NEAR(armour.GetEffectMultiplier(), 0.4f, 1e-6f);
  // A fighter effect in an item's list counts for nothing.
  CSarvokEffectInfo fighter;
  armour.effects.Add(new CSarvokCombatEffect(-1, -1, &fighter));
  EXPECT_NEAR(armour.GetEffectMultiplier(), 0.4f, 1e-6f);
}

TEST(SarvokEquipment, EffectivenessByKind) {
  CSarvokShieldInfo blocking, useless;
  blocking.fBlockChance = 0.25f;
  blocking.fUseageRate = 1.0f;
  CSarvokShield shield(&blocking), plain(&useless), missing(nullptr);
  EXPECT_TRUE(shield.IsEffective());
  EXPECT_FALSE(plain.IsEffective());
  EXPECT_FALSE(missing.IsEffective());
  // Nothing in a fight starts using a shield, but when something does the
  // cool-down runs out.
  EXPECT_TRUE(shield.IsReady());
  shield.StartUse();
  EXPECT_FALSE(shield.IsReady());
  // At a rate of 1.0 the first 0.6 falls short, and the second brings the total to 1.2.
  shield.Update(0.6f);
  EXPECT_FALSE(shield.IsReady());
  shield.Update(0.6f);
  EXPECT_TRUE(shield.IsReady());

  CSarvokArmorInfo bare, pierce;
  pierce.fPierceDefence = 0.1f;
  EXPECT_FALSE(CSarvokArmor(&bare).IsEffective());
  EXPECT_TRUE(CSarvokArmor(&pierce).IsEffective());
  EXPECT_FALSE(CSarvokArmor(nullptr).IsEffective());
  // A weapon without info still counts, at quality 1, unlike a shield or armour without info.
  EXPECT_TRUE(CSarvokWeapon(nullptr).IsEffective());
  EXPECT_FLOAT_EQ(CSarvokWeapon(nullptr).GetQuality(), 1.0f);
}

TEST(SarvokEquipment, MadeByTypeWithTheEmptyEntryAsDefault) {
  fightertest::InstallRules();
  struct Case {
    int type;
    const char* id;
  } cases[] = {{kEquipWeapon, "NO_WEAPON_ID"}, {kEquipShield, "NO_SHIELD_ID"}, {kEquipHelm, "NO_HELM_ID"},
               {kEquipArm, "NO_ARM_ID"},       {kEquipLeg, "NO_LEG_ID"},       {kEquipNeck, "NO_NECK_ID"},
               {kEquipBody, "NO_BODY_ID"}};
  for (const Case& c : cases) {
    // The factory returns a raw pointer that the caller owns. With null info it takes the entry
    // from the installed rules.
    std::unique_ptr<CSarvokEquipment> e(MakeEquipment(c.type, nullptr));
    ASSERT_NE(e, nullptr);
    ASSERT_NE(e->pInfo, nullptr);
    EXPECT_EQ(e->pInfo->sId, c.id);
  }
  EXPECT_NE(dynamic_cast<CSarvokWeapon*>(std::unique_ptr<CSarvokEquipment>(MakeEquipment(0, nullptr)).get()), nullptr);
  // Numbers on either side of the valid types give null, so there is nothing to free here.
  EXPECT_EQ(MakeEquipment(7, nullptr), nullptr);
  EXPECT_EQ(MakeEquipment(-1, nullptr), nullptr);
  fightertest::ClearRules();
}

}  // namespace
