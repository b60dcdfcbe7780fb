/*
 * Checks the scalar rules that a load puts into the shared CGameRules object and the combat
 * formulas that read them. Tests that need ini files build a CRulesFolder, fill its data folder,
 * call Load and then read the rules object. The hit location and formula tests need no files: they
 * reset the object and set or read its fields directly. Because all tests share that one object, a
 * changed field has to be reset before the next test, either by the folder's destructor or by
 * hand.
 */
#include <gtest/gtest.h>

#include <string>

#include "game/rules/GameRules.h"
#include "game/rules/tables/RulesFixture.h"

namespace {

// The values are held as doubles so that float and integer fields fit one table and one tolerance
// check.
struct ValueCase {
  const char* pszName;
  double dActual;
  double dExpected;
};

// Copies the fields at the moment of the call, so the table has to be built after the load; one
// built earlier would hold the old numbers. The integer fields are cast because a brace
// initialiser does not let an int variable narrow to a double.
std::vector<ValueCase> AllValues(const CGameRules& r) {
  return {
      {"BaseCostSpeed", r.fBaseCostSpeed, 10.0},
      {"BaseCostAgility", r.fBaseCostAgility, 10.0},
      {"BaseCostStrength", r.fBaseCostStrength, 10.0},
      {"BaseCostHealth", r.fBaseCostHealth, 10.0},
      {"BaseCostWeapon", r.fBaseCostWeapon, 10.0},
      {"TrainingCostSpeed", r.fTrainingCostSpeed, 8.0},
      {"TrainingCostAgility", r.fTrainingCostAgility, 8.0},
      {"TrainingCostStrength", r.fTrainingCostStrength, 8.0},
      {"TrainingCostHealth", r.fTrainingCostHealth, 8.0},
      {"TrainingCostWeapon", r.fTrainingCostWeapon, 8.0},
      {"TrainingCostGrowthSpeed", r.fTrainingCostGrowthSpeed, 2.0},
      {"TrainingCostGrowthAgility", r.fTrainingCostGrowthAgility, 2.0},
      {"TrainingCostGrowthStrength", r.fTrainingCostGrowthStrength, 2.0},
      {"TrainingCostGrowthHealth", r.fTrainingCostGrowthHealth, 2.0},
      {"TrainingCostGrowthWeapon", r.fTrainingCostGrowthWeapon, 2.0},
      {"ResaleValue", r.fResaleValue, 1.0},
      {"EquipmentResaleValue", r.fEquipmentResaleValue, 1.0},
      {"BaseChanceToDodge", r.fBaseChanceToDodge, 0.2},
      {"AgilityDodgeFactor", r.fAgilityDodgeFactor, 0.05},
      {"BaseAgilityForDodge", static_cast<double>(r.iBaseAgilityForDodge), 10},
      {"BaseStrengthForHit", static_cast<double>(r.iBaseStrengthForHit), 10},
      {"StrengthDamageFactor", r.fStrengthDamageFactor, 0.05},
      {"BaseStatsMin", static_cast<double>(r.iBaseStatsMin), 1},
      {"BaseStatsMax", static_cast<double>(r.iBaseStatsMax), 10},
      {"MaxTrainingAboveBase", static_cast<double>(r.iMaxTrainingAboveBase), 10},
      {"BaseChanceToHit", r.fBaseChanceToHit, 0.25},
      {"BaseWeaponSkillToHit", static_cast<double>(r.iBaseWeaponSkillToHit), 10},
      {"WeaponSkillHitFactor", r.fWeaponSkillHitFactor, 0.05},
      {"BaseSp1RegenRate", r.fBaseSp1RegenRate, 0.01},
      {"Sp1RegenPerWeaponSkill", r.fSp1RegenPerWeaponSkill, 0.001},
      {"BaseSp2RegenRate", r.fBaseSp2RegenRate, 0.01},
      {"Sp2RegenPerWeaponSkill", r.fSp2RegenPerWeaponSkill, 0.001},
      {"BaseSprintRegenRate", r.fBaseSprintRegenRate, 0.01},
      {"SprintRegenPerSpeed", r.fSprintRegenPerSpeed, 0.001},
      {"ChanceAttackHead", r.fChanceAttackHead, 0.0},
      {"ChanceAttackTorso", r.fChanceAttackTorso, 0.0},
      {"ChanceAttackArms", r.fChanceAttackArms, 0.0},
      {"ChanceAttackLegs", r.fChanceAttackLegs, 0.0},
      {"ChanceAttackNeck", r.fChanceAttackNeck, 0.0},
      {"BaseSarvokSpeed", static_cast<double>(r.iBaseSarvokSpeed), 10},
      {"SpeedDifferencePerPoint", r.fSpeedDifferencePerPoint, 0.01},
      {"StokeCroudRegenRate", r.fStokeCroudRegenRate, 0.01},
      {"StokeCroudDuration", r.fStokeCroudDuration, 5.0},
      {"BaseHealth", r.fBaseHealth, 100.0},
      {"HealthPerHealthPoint", r.fHealthPerHealthPoint, 20.0},
      {"ValueOfASwing", r.fValueOfASwing, 0.01},
      {"ValueOfAHit", r.fValueOfAHit, 0.01},
      {"ValueOfASpecialHit", r.fValueOfASpecialHit, 0.01},
      {"ValueOfAKnockOut", r.fValueOfAKnockOut, 0.01},
      {"ValueOfAKillBlow", r.fValueOfAKillBlow, 0.01},
      {"ValueOfADeathByLion", r.fValueOfADeathByLion, 0.01},
      {"ValueOfAPopularityPoint", r.fValueOfAPopularityPoint, 0.01},
  };
}

TEST(GameRulesGlobals, EmptyFolderGivesEveryDefault) {
  CRulesFolder folder;
  // This is the one file in the folder, so the weapon, attack, effect and level lists have no
  // source and must end up empty.
  folder.Write("globals.ini", "");
  // The reference stays good across Load, because a reset assigns a new CGameRules into the same
  // object.
  CGameRules& r = CGameRules::Get();
  // Values that are not the defaults, to see the load overwrite them.
  r.fBaseCostSpeed = 77.0f;
  r.iBaseStatsMax = 77;
  folder.Load();
  // The fields are floats, so 0.2 comes back as about 0.200000003; the tolerance takes up that
  // rounding.
  for (const ValueCase& c : AllValues(r)) EXPECT_NEAR(c.dActual, c.dExpected, 1e-7) << c.pszName;
  // 100 base health plus 10 points at 20 each.
  EXPECT_FLOAT_EQ(r.GetMaxHealth(10), 300.0f);
  // With all the location chances at 0 nothing earlier can take the draw, so even 0.0 falls
  // through to the legs.
  EXPECT_EQ(r.ChooseHitLocation(0.0f), kEquipLeg);
  EXPECT_EQ(r.ChooseHitLocation(0.99f), kEquipLeg);
  for (size_t t = 0; t < 3; ++t) EXPECT_TRUE(r.GetLevelSet(static_cast<int>(t)).empty());
  EXPECT_TRUE(r.vWeapons.empty());
  EXPECT_TRUE(r.vAttackTypes.empty());
  EXPECT_TRUE(r.vEffects.empty());
}

TEST(GameRulesGlobals, SampleFolderValuesAreRead) {
  CRulesFolder folder;
  // Stops here when the sample set is not found, since the checks below would then compare against
  // the defaults.
  ASSERT_TRUE(folder.CopySample());
  folder.Load();
  const CGameRules& r = CGameRules::Get();
  // Each expected number differs from the default of its field, for example 12 against 10 for
  // BaseCostSpeed, so a key that was not read cannot pass.
  struct {
    const char* name;
    double actual, expected;
  } cases[] = {
      {"BaseCostSpeed", r.fBaseCostSpeed, 12.0},     {"TrainingCostGrowthSpeed", r.fTrainingCostGrowthSpeed, 1.35},
      {"ResaleValue", r.fResaleValue, 0.6},          {"BaseStatsMin", static_cast<double>(r.iBaseStatsMin), 4},
      {"BaseStatsMax", static_cast<double>(r.iBaseStatsMax), 16},
      {"ChanceAttackTorso", r.fChanceAttackTorso, 0.40},
      {"StokeCroudDuration", r.fStokeCroudDuration, 6.0}, {"BaseHealth", r.fBaseHealth, 120.0},
      {"ValueOfAKillBlow", r.fValueOfAKillBlow, 20},
  };
  for (const auto& c : cases) EXPECT_NEAR(c.actual, c.expected, 1e-6) << c.name;
}

TEST(GameRulesGlobals, MisspeltKeysAndJunkNumbers) {
  CRulesFolder folder;
  // The key names must be matched as the loader spells them, and a number is taken from the front
  // of its text, so 0.3x reads as 0.3.
  folder.Write("globals.ini",
               "[SarvokGeneral]\nStokeCroudRegenRate=0.5\nStokeCrowdDuration=9\nBaseSarvokSpeed=12abc\n"
               "[SarvokCombat]\nBaseStatsMin=soon\nBaseChanceToHit=0.3x\n");
  folder.Load();
  const CGameRules& r = CGameRules::Get();
  EXPECT_FLOAT_EQ(r.fStokeCroudRegenRate, 0.5f);
  EXPECT_FLOAT_EQ(r.fStokeCroudDuration, 5.0f);  // the correctly spelt key is not ours
  EXPECT_EQ(r.iBaseSarvokSpeed, 12);              // leading digits only
  // A key that is present but holds no number does not fall back to the default: "soon" gives 0,
  // while a missing BaseStatsMin gives 1.
  EXPECT_EQ(r.iBaseStatsMin, 0);                  // no number at all
  EXPECT_FLOAT_EQ(r.fBaseChanceToHit, 0.3f);
}

// The draw is held against a running sum of the chances in the order head, torso, arms, neck. Here
// the sums are 0.1, 0.5, 0.7 and 0.8, so a draw of 0.1 is already past the head and hits the body,
// 0.72 hits the neck, and 0.81 is left to the legs.
TEST(GameRulesGlobals, HitLocationWalksTheChancesInOrder) {
  CGameRules& r = CGameRules::Get();
  CRulesFolder::Reset();
  r.fChanceAttackHead = 0.1f;
  r.fChanceAttackTorso = 0.4f;
  r.fChanceAttackArms = 0.2f;
  r.fChanceAttackNeck = 0.1f;
  r.fChanceAttackLegs = 0.9f;  // never consulted
  // The draws keep clear of 0.5, 0.7 and 0.8, where float rounding of the sums could tip the
  // result either way.
  struct {
    float r;
    int type;
  } cases[] = {{0.0f, kEquipHelm}, {0.09f, kEquipHelm}, {0.1f, kEquipBody}, {0.49f, kEquipBody},
               {0.51f, kEquipArm},  {0.69f, kEquipArm},  {0.72f, kEquipNeck}, {0.79f, kEquipNeck},
               {0.81f, kEquipLeg}, {1.0f, kEquipLeg}};
  for (const auto& c : cases) EXPECT_EQ(r.ChooseHitLocation(c.r), c.type) << c.r;
  // The chances were written straight into the shared object and there is no CRulesFolder here to
  // clear them on the way out.
  CRulesFolder::Reset();
}

// The formulas scale the distance of a stat from its base level, 10 for all four under the default
// rules. Strength 6 is 4 below the base and gives 0.8; speed 20 gives 1 + 10 * 0.01 = 1.1; speed
// -200 would give 1 - 210 * 0.01 = -1.1 and is held at 0.1.
TEST(GameRulesGlobals, CombatFormulas) {
  CRulesFolder::Reset();
  const CGameRules& r = CGameRules::Get();
  EXPECT_FLOAT_EQ(r.GetDodgeChance(14), 0.2f + 4 * 0.05f);
  EXPECT_FLOAT_EQ(r.GetStrengthDamageFactor(6), 1.0f - 4 * 0.05f);
  EXPECT_FLOAT_EQ(r.GetHitChance(20), 0.25f + 10 * 0.05f);
  EXPECT_FLOAT_EQ(r.GetSpeedFactor(20), 1.1f);
  EXPECT_FLOAT_EQ(r.GetSpeedFactor(-200), 0.1f);  // never below 0.1
}

TEST(GameRulesGlobals, HugeCountsAreRefusedNotLooped) {
  CRulesFolder folder;
  // A count is refused for its own list only: the weapons stay empty, while the two shields of the
  // same file still load.
  folder.Write("Equipment.ini", "[General]\nNumWeapons=2000000000\nNumShields=2\n[Shield0]\nID=a\n[Shield1]\nID=b\n");
  folder.Write("Attacks.ini", "[General]\nNumAttacks=99999999\n");
  folder.Load();
  const CGameRules& r = CGameRules::Get();
  EXPECT_TRUE(r.vWeapons.empty());
  EXPECT_TRUE(r.vAttackTypes.empty());
  EXPECT_EQ(r.vShields.size(), 2u);
}

}  // namespace
