/*
 * Checks how an equipment table becomes weapon, shield and armour records, how item IDs are hashed
 * and looked up, and how appearance names map to a type and an index. The ItemTables fixture
 * writes one small Equipment.ini and loads it before each of its tests, which then read the shared
 * rules object. The appearance test needs no files and calls LookupAppearance directly.
 */
#include <gtest/gtest.h>

#include "core/Crc32.h"
#include "game/rules/GameRules.h"
#include "game/rules/tables/RulesFixture.h"

namespace {

// The counts in [General] say how many numbered sections to read. Weapon1 takes its details from
// [SharedDetails] through SectionNameOfDetails, while Weapon2 keeps them in its own section.
// Inside the details a trailing number ties a key to one attack: MaxSlash is for the whole weapon,
// MaxSlash0 for attack 0, and ParticleTrigger01 is trigger 1 of attack 0.
const char* kWeaponFixture =
    "[General]\nNumWeapons=3\nNumShields=2\nNumHelms=1\nNeckWear=1\n"
    "[Weapon0]\nAppearance=No Weapon\nID=FISTS\nName=Fists\nIconSpriteName=icon_fists\nCost=0\n"
    "[Weapon1]\nAppearance=s2\nID=BLADE\nName=Blade\nSectionNameOfDetails=SharedDetails\nCost=120\nQuality=1.5\n"
    "[Weapon2]\nAppearance=R1\nID=BOW\nName=Bow\nCost=80\n"
    "WeaponClass=1\nProjectileType=3\nNumAttacks=2\nAttack0=7\nProjectileType0=5\nProjectileReleaseTime0=0.4\n"
    "Attack1=8\n"
    "[SharedDetails]\nWeaponClass=6\nWeaponRange=2\nAttackDuration=0.75\nShieldAllowances=3\n"
    "MaxSlash=9\nMinPierce=1\nNumAttacks=3\n"
    "Attack0=0\nMaxSlash0=4\nParticleTrigger00=11\nParticleTrigger01=12\nParticleTrigger02=13\n"
    "Attack1=1\nParticleTrigger10=-1\nParticleTrigger11=5\n"
    "Attack2=2\nMinPierce2=3\n"
    "[Shield0]\nAppearance=No Shield\nID=NOSHIELD\nIconSpriteName=ignored\n"
    "[Shield1]\nAppearance=shield b\nID=ROUND\nShieldType=2\nBlockChance=0.3\nUseageRate=0.25\n"
    "IconSpriteNameRaven=r\nIconSpriteNameAnimal=a\nIconSpriteNameBarbarian=b\nIconSpriteNameTigress=t\n"
    "[Helm0]\nAppearance=Helm Z\nID=ODDHELM\nPierceDefence=1.5\nBluntDefence=2\n"
    "[NeckWear0]\nAppearance=No Neck Armor\nID=BLADE\n";

// Googletest builds a new fixture object for each test, so the folder and the load are fresh every
// time.
class ItemTables : public ::testing::Test {
protected:
  void SetUp() override {
    folder.Write("Equipment.ini", kWeaponFixture);
    folder.Load();
  }
  CRulesFolder folder;
  // Bound before SetUp loads anything; it still sees the loaded tables because the rules object is
  // filled in place.
  const CGameRules& r = CGameRules::Get();
};

TEST_F(ItemTables, WeaponDetailsAndAttackFallbacks) {
  ASSERT_EQ(r.vWeapons.size(), 3u);
  const CSarvokWeaponInfo& fists = *r.vWeapons[0];
  EXPECT_EQ(fists.iEquipmentType, kEquipWeapon);
  EXPECT_EQ(fists.iAppearanceIndex, 0);
  EXPECT_TRUE(fists.vAttacks.empty());  // NumAttacks missing reads -1
  EXPECT_EQ(fists.sWalkAnimationName, "_THIS_IS_JUNK_");
  EXPECT_FLOAT_EQ(fists.fAttackDuration, 2.0f);
  EXPECT_FLOAT_EQ(fists.fKillBlowDistance, 1.8f);
  // One IconSpriteName serves all body models of a weapon, whereas shields have a key per model.
  for (int m = 0; m < kBodyModelCount; ++m) EXPECT_EQ(fists.GetIcon(m), "icon_fists");

  const CSarvokWeaponInfo& blade = *r.vWeapons[1];
  EXPECT_EQ(blade.iAppearanceIndex, 5);  // "S2", case ignored
  EXPECT_EQ(blade.sDetailsSection, "SharedDetails");
  EXPECT_EQ(blade.iWeaponClass, 6);
  // The range is stored squared: WeaponRange=2 becomes 4.
  EXPECT_FLOAT_EQ(blade.fWeaponRangeSquared, 4.0f);
  // The stored duration is not the number in the file: 0.75 comes out as 1.5.
  EXPECT_FLOAT_EQ(blade.fAttackDuration, 1.5f);
  EXPECT_FALSE(blade.bRanged);
  EXPECT_TRUE(blade.AllowsShield(2));
  EXPECT_FALSE(blade.AllowsShield(4));
  ASSERT_EQ(blade.vAttacks.size(), 3u);
  // An attack's own key wins over the weapon's. Attack 0 has MaxSlash0=4, while attack 2 has no
  // such key and takes the 9; for MinPierce it is attack 2 that overrides the weapon's 1 with 3.
  EXPECT_FLOAT_EQ(blade.vAttacks[0].fMaxSlash, 4.0f);
  EXPECT_FLOAT_EQ(blade.vAttacks[2].fMaxSlash, 9.0f);  // weapon-level bound
  EXPECT_FLOAT_EQ(blade.vAttacks[2].fMinPierce, 3.0f);
  EXPECT_FLOAT_EQ(blade.vAttacks[1].fMinPierce, 1.0f);
  // The list ends after 13 because there is no ParticleTrigger03.
  EXPECT_EQ(blade.vAttacks[0].viParticleTriggers, (std::vector<int>{11, 12, 13}));
  EXPECT_TRUE(blade.vAttacks[1].viParticleTriggers.empty());  // -1 ends the list at once
  EXPECT_EQ(blade.vAttacks[2].sAnimation, "NO_ANIMATION");
  EXPECT_FLOAT_EQ(blade.vAttacks[2].fTimeOfImpact, 0.45f);
  EXPECT_EQ(blade.vAttacks[2].iProjectileType, -1);
  EXPECT_FLOAT_EQ(blade.vAttacks[2].fProjectileReleaseTime, 0.0f);

  const CSarvokWeaponInfo& bow = *r.vWeapons[2];
  EXPECT_TRUE(bow.bRanged);
  ASSERT_EQ(bow.vAttacks.size(), 2u);
  EXPECT_EQ(bow.vAttacks[0].iProjectileType, 5);
  EXPECT_FLOAT_EQ(bow.vAttacks[0].fProjectileReleaseTime, 0.4f);
  EXPECT_EQ(bow.vAttacks[1].iProjectileType, 3);  // the weapon's
  // Attack 1 has no release time of its own and gets 0; the 0.4 of attack 0 is not carried over.
  EXPECT_FLOAT_EQ(bow.vAttacks[1].fProjectileReleaseTime, 0.0f);
}

TEST_F(ItemTables, ShieldsAndArmourUseModelIcons) {
  ASSERT_EQ(r.vShields.size(), 2u);
  // Shield0 gives its icon under IconSpriteName, which is not read for shields, so the icon of
  // every model keeps the error text.
  for (int m = 0; m < kBodyModelCount; ++m) EXPECT_EQ(r.vShields[0]->GetIcon(m), "Error");
  const CSarvokShieldInfo& round = *r.vShields[1];
  EXPECT_EQ(round.iEquipmentType, kEquipShield);
  EXPECT_EQ(round.iAppearanceIndex, 2);
  EXPECT_EQ(round.iShieldType, 2);
  EXPECT_FLOAT_EQ(round.fUseageRate, 0.25f);
  // Models are numbered Raven, Barbarian, Animal, Tigress, which is not the order of the keys in
  // the fixture.
  EXPECT_EQ(round.GetIcon(0), "r");
  EXPECT_EQ(round.GetIcon(1), "b");
  EXPECT_EQ(round.GetIcon(2), "a");
  EXPECT_EQ(round.GetIcon(3), "t");
  EXPECT_EQ(round.sName, "INVALID_NAME");
  EXPECT_EQ(round.sDescription, "INVALID_DESC");

  const CSarvokArmorInfo& helm = *r.vHelms[0];
  EXPECT_EQ(helm.iEquipmentType, -1);  // not in the appearance table
  EXPECT_EQ(helm.iAppearanceIndex, -1);
  EXPECT_FLOAT_EQ(helm.fPierceDefence, 1.5f);
  // A defence key that is missing reads as 0, and the helm keeps its other numbers although its
  // appearance is unknown.
  EXPECT_FLOAT_EQ(helm.fSlashDefence, 0.0f);
  EXPECT_FLOAT_EQ(helm.fBluntDefence, 2.0f);
}

TEST_F(ItemTables, IdsAreCrcOfTheIdTextAndFoundInSearchOrder) {
  // Independent value of the MSB-first CRC from 0 without final inversion.
  EXPECT_EQ(ComputeItemId("DAG_00"), 0xBADC2607u);
  // The hash runs over the five letters alone, without the terminating zero.
  EXPECT_EQ(GetItemId(r.vWeapons[0].get()), UpdateCrc32(0, "FISTS", 5));
  EXPECT_EQ(FindItemById(ComputeItemId("ROUND")), r.vShields[1].get());
  EXPECT_EQ(FindItemById(ComputeItemId("ODDHELM")), r.vHelms[0].get());  // found despite no type
  // A weapon and a neck piece share an ID: weapons are searched first.
  EXPECT_EQ(FindItemById(ComputeItemId("BLADE")), r.vWeapons[1].get());
  // An unknown ID gives null and not the "nothing" item, so callers have to test the result.
  EXPECT_EQ(FindItemById(ComputeItemId("NOSUCH")), nullptr);
}

// Names are matched whole and without regard to case. Index 0 is the "No ..." entry of types 0 to
// 5; type 6 has none and starts with the basic armor.
TEST(ItemAppearance, TableNamesAndTypes) {
  struct {
    const char* name;
    int type, index;
  } cases[] = {{"No Weapon", 0, 0}, {"k1", 0, 1},          {"R3", 0, 21},       {"sp2", 0, 17},
               {"No Shield", 1, 0}, {"SHIELD D", 1, 4},    {"Helm C", 2, 3},    {"No Arm Armor", 3, 0},
               {"Leg B", 4, 2},     {"No Neck Armor", 5, 0}, {"Neck C", 5, 3},  {"basic armor", 6, 0},
               {"Upgraded Armor", 6, 1}, {"Shield E", -1, -1}, {"", -1, -1}};
  for (const auto& c : cases) {
    // Starting from 99 shows that an unknown name writes -1 to both values and does not just leave
    // them alone.
    int type = 99, index = 99;
    LookupAppearance(c.name, type, index);
    EXPECT_EQ(type, c.type) << c.name;
    EXPECT_EQ(index, c.index) << c.name;
  }
}

}  // namespace
