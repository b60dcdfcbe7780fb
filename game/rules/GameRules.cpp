/*
 * Fills the program's one rules object from the data files and answers lookups and combat formulas
 * from it. Load reads the global numbers first and then the attack types, effects, items and level
 * sets. The item, level, attack and effect lookups share one bounds-checked helper, so a bad index
 * comes back as null instead of reading past a list. The hit, dodge, damage and speed formulas are
 * straight lines around a base value, where the result is the base chance or a factor of 1.
 */
#include "game/rules/GameRules.h"

#include "core/DebugLog.h"
#include "game/rules/tables/RulesIni.h"
#include "platform/PlatformClock.h"

namespace {

const char* const kGlobalsFile = "data/globals.ini";

void ReadF(float& v, const char* section, const char* key, const char* def) {
  v = ReadRuleFloat(kGlobalsFile, section, key, def);
}
void ReadI(int& v, const char* section, const char* key, const char* def) {
  v = ReadRuleInt(kGlobalsFile, section, key, def);
}

// Each default given here repeats the field's initialiser in the header, so a rules object that
// was never loaded holds the same numbers. Change the two together.
void ReadGlobals(CGameRules& r) {
  CheckRuleSections(kGlobalsFile, {"SarvokEconomics", "SarvokCombat", "SarvokGeneral", "LevelProgression"});
  const char* s = "SarvokEconomics";
  ReadF(r.fBaseCostSpeed, s, "BaseCostSpeed", "10.0");
  ReadF(r.fBaseCostAgility, s, "BaseCostAgility", "10.0");
  ReadF(r.fBaseCostStrength, s, "BaseCostStrength", "10.0");
  ReadF(r.fBaseCostHealth, s, "BaseCostHealth", "10.0");
  ReadF(r.fBaseCostWeapon, s, "BaseCostWeapon", "10.0");
  ReadF(r.fTrainingCostSpeed, s, "TrainingCostSpeed", "8.0");
  ReadF(r.fTrainingCostAgility, s, "TrainingCostAgility", "8.0");
  ReadF(r.fTrainingCostStrength, s, "TrainingCostStrength", "8.0");
  ReadF(r.fTrainingCostHealth, s, "TrainingCostHealth", "8.0");
  ReadF(r.fTrainingCostWeapon, s, "TrainingCostWeapon", "8.0");
  ReadF(r.fTrainingCostGrowthSpeed, s, "TrainingCostGrowthSpeed", "2.0");
  ReadF(r.fTrainingCostGrowthAgility, s, "TrainingCostGrowthAgility", "2.0");
  ReadF(r.fTrainingCostGrowthStrength, s, "TrainingCostGrowthStrength", "2.0");
  ReadF(r.fTrainingCostGrowthHealth, s, "TrainingCostGrowthHealth", "2.0");
  ReadF(r.fTrainingCostGrowthWeapon, s, "TrainingCostGrowthWeapon", "2.0");
  ReadF(r.fResaleValue, s, "ResaleValue", "1.0");
  ReadF(r.fEquipmentResaleValue, s, "EquipmentResaleValue", "1.0");

  // The reads below take their section from s, so a line moved across one of these assignments
  // looks its key up in another section.
  s = "SarvokCombat";
  ReadF(r.fBaseChanceToDodge, s, "BaseChanceToDodge", "0.2");
  ReadF(r.fAgilityDodgeFactor, s, "AgilityDodgeFactor", "0.05");
  ReadI(r.iBaseAgilityForDodge, s, "BaseAgilityForDodge", "10");
  ReadI(r.iBaseStrengthForHit, s, "BaseStrengthForHit", "10");
  ReadF(r.fStrengthDamageFactor, s, "StrengthDamageFactor", "0.05");
  ReadI(r.iBaseStatsMin, s, "BaseStatsMin", "1");
  ReadI(r.iBaseStatsMax, s, "BaseStatsMax", "10");
  ReadI(r.iMaxTrainingAboveBase, s, "MaxTrainingAboveBase", "10");
  ReadF(r.fBaseChanceToHit, s, "BaseChanceToHit", "0.25");
  ReadI(r.iBaseWeaponSkillToHit, s, "BaseWeaponSkillToHit", "10");
  ReadF(r.fWeaponSkillHitFactor, s, "WeaponSkillHitFactor", "0.05");
  ReadF(r.fBaseSp1RegenRate, s, "BaseSp1RegenRate", "0.01");
  ReadF(r.fSp1RegenPerWeaponSkill, s, "Sp1RegenPerWeaponSkill", "0.001");
  ReadF(r.fBaseSp2RegenRate, s, "BaseSp2RegenRate", "0.01");
  ReadF(r.fSp2RegenPerWeaponSkill, s, "Sp2RegenPerWeaponSkill", "0.001");
  ReadF(r.fBaseSprintRegenRate, s, "BaseSprintRegenRate", "0.01");
  ReadF(r.fSprintRegenPerSpeed, s, "SprintRegenPerSpeed", "0.001");
  ReadF(r.fChanceAttackHead, s, "ChanceAttackHead", "0.0");
  ReadF(r.fChanceAttackTorso, s, "ChanceAttackTorso", "0.0");
  ReadF(r.fChanceAttackArms, s, "ChanceAttackArms", "0.0");
  ReadF(r.fChanceAttackLegs, s, "ChanceAttackLegs", "0.0");
  ReadF(r.fChanceAttackNeck, s, "ChanceAttackNeck", "0.0");

  s = "SarvokGeneral";
  ReadI(r.iBaseSarvokSpeed, s, "BaseSarvokSpeed", "10");
  ReadF(r.fSpeedDifferencePerPoint, s, "SpeedDifferencePerPoint", "0.01");
  ReadF(r.fStokeCroudRegenRate, s, "StokeCroudRegenRate", "0.01");
  ReadF(r.fStokeCroudDuration, s, "StokeCroudDuration", "5.0");
  ReadF(r.fBaseHealth, s, "BaseHealth", "100.0");
  ReadF(r.fHealthPerHealthPoint, s, "HealthPerHealthPoint", "20.0");

  s = "LevelProgression";
  ReadF(r.fValueOfASwing, s, "ValueOfASwing", "0.01");
  ReadF(r.fValueOfAHit, s, "ValueOfAHit", "0.01");
  ReadF(r.fValueOfASpecialHit, s, "ValueOfASpecialHit", "0.01");
  ReadF(r.fValueOfAKnockOut, s, "ValueOfAKnockOut", "0.01");
  ReadF(r.fValueOfAKillBlow, s, "ValueOfAKillBlow", "0.01");
  ReadF(r.fValueOfADeathByLion, s, "ValueOfADeathByLion", "0.01");
  ReadF(r.fValueOfAPopularityPoint, s, "ValueOfAPopularityPoint", "0.01");
}

// The list keeps ownership: the pointer is borrowed and dies with its record, at the latest when
// ClearAll empties the list.
template <class T>
T* At(const std::vector<std::unique_ptr<T>>& list, int index) {
  if (index < 0 || static_cast<size_t>(index) >= list.size()) return nullptr;
  return list[static_cast<size_t>(index)].get();
}

}  // namespace

// The object is built on the first call and lives until the program exits, so code that runs
// before Load sees the header's initial numbers and empty tables.
CGameRules& CGameRules::Get() {
  static CGameRules rules;
  return rules;
}

// Static, yet it writes the globals into the object that Get returns. The time logged at the end
// covers the globals and all the tables together.
void CGameRules::Load() {
  uint32_t start = plat::GetTimeMs();
  CGameRules& r = Get();
  ReadGlobals(r);
  LoadAttackTypes();
  LoadEffects();
  LoadItemTables();
  LoadLevelSets();
  DebugPrintf("It took %dms to load the .ini files.\n", static_cast<int>(plat::GetTimeMs() - start));
}

// The lists own their records, so every pointer handed out by the lookups is invalid after this.
// The numbers read from globals.ini keep their values.
void CGameRules::ClearAll() {
  vWeapons.clear();
  vNeckWear.clear();
  vShields.clear();
  vArmWear.clear();
  vLegWear.clear();
  vHelms.clear();
  vArmors.clear();
  vAttackTypes.clear();
  vEffects.clear();
  vPitLevels.clear();
  vMoroccanLevels.clear();
  vQuarnLevels.clear();
}

// This is the live list and not a copy: it turns empty under the caller when ClearAll runs.
const std::vector<std::unique_ptr<LevelInfo>>& CGameRules::GetLevelSet(int league) const {
  if (league == kLeaguePit) return vPitLevels;
  if (league == kLeagueMoroccan) return vMoroccanLevels;
  return vQuarnLevels;
}

const LevelInfo* CGameRules::GetLevel(int league, int challenge) const { return At(GetLevelSet(league), challenge); }

// Must pair each type with the same list as GetItem. FighterRecord::GetWornItemInfo loops up to
// this count and uses each item without a null test, so a mismatch would make it follow a null
// pointer.
int CGameRules::GetItemCount(int type) const {
  switch (type) {
    case kEquipWeapon: return static_cast<int>(vWeapons.size());
    case kEquipShield: return static_cast<int>(vShields.size());
    case kEquipHelm: return static_cast<int>(vHelms.size());
    case kEquipArm: return static_cast<int>(vArmWear.size());
    case kEquipLeg: return static_cast<int>(vLegWear.size());
    case kEquipNeck: return static_cast<int>(vNeckWear.size());
    case kEquipBody: return static_cast<int>(vArmors.size());
    default: return 0;
  }
}

// The index is the position in the type's list, not the item's uId, which is what an inventory
// stores.
CSarvokEquipmentInfo* CGameRules::GetItem(int type, int index) const {
  switch (type) {
    case kEquipWeapon: return At(vWeapons, index);
    case kEquipShield: return At(vShields, index);
    case kEquipHelm: return At(vHelms, index);
    case kEquipArm: return At(vArmWear, index);
    case kEquipLeg: return At(vLegWear, index);
    case kEquipNeck: return At(vNeckWear, index);
    case kEquipBody: return At(vArmors, index);
    default: return nullptr;
  }
}

CSarvokWeaponInfo* CGameRules::GetWeapon(int index) const { return At(vWeapons, index); }
const AttackInfo* CGameRules::GetAttackType(int index) const { return At(vAttackTypes, index); }
const CEffectInfo* CGameRules::GetEffect(int index) const { return At(vEffects, index); }

// With the default rules agility 14 gives 0.2 + 4 * 0.05 = 0.4. The result is not clamped: agility
// 4 gives -0.1.
float CGameRules::GetDodgeChance(int agility) const {
  return fBaseChanceToDodge + static_cast<float>(agility - iBaseAgilityForDodge) * fAgilityDodgeFactor;
}

// A multiplier, not a chance: strength 15 gives 1 + 5 * 0.05 = 1.25 by default, and strength 10
// leaves the damage as it is.
float CGameRules::GetStrengthDamageFactor(int strength) const {
  return 1.0f + static_cast<float>(strength - iBaseStrengthForHit) * fStrengthDamageFactor;
}

// Also unclamped: by default skill 14 gives 0.45 and skill 5 gives 0.
float CGameRules::GetHitChance(int weaponSkill) const {
  return fBaseChanceToHit + static_cast<float>(weaponSkill - iBaseWeaponSkillToHit) * fWeaponSkillHitFactor;
}

// By default speed 30 gives 1.2 and speed 0 gives 0.9. The floor matters once the step per point
// is larger: at 0.1 per point speed 0 would give a factor of 0.
float CGameRules::GetSpeedFactor(int speed) const {
  float f = 1.0f + static_cast<float>(speed - iBaseSarvokSpeed) * fSpeedDifferencePerPoint;
  return f < 0.1f ? 0.1f : f;
}

// Health 10 gives 10 * 20 + 100 = 300 by default.
float CGameRules::GetMaxHealth(int health) const { return static_cast<float>(health) * fHealthPerHealthPoint + fBaseHealth; }

int CGameRules::ChooseHitLocation(float r) const {
  if (r < fChanceAttackHead) return kEquipHelm;
  r -= fChanceAttackHead;
  if (r < fChanceAttackTorso) return kEquipBody;
  r -= fChanceAttackTorso;
  if (r < fChanceAttackArms) return kEquipArm;
  r -= fChanceAttackArms;
  if (r < fChanceAttackNeck) return kEquipNeck;
  return kEquipLeg;
}
