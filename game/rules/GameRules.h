#pragma once
// The one rules object of the program: the numbers of data/globals.ini and
// the tables of items, attack types, effects and level sets, read once at
// start-up by CGameRules::Load and read-only afterwards. Records of the
// tables are numbered by their position in their list.
#include <memory>
#include <vector>

#include "game/rules/tables/AttackInfo.h"
#include "game/rules/tables/ItemInfo.h"
#include "game/rules/tables/LevelInfo.h"

class CGameRules {
public:
  // The whole load: globals.ini, Attacks.ini, Effects.ini, the item files and
  // the three level-set files, all below data/ of the working directory.
  static void Load();
  // The program's single rules object.
  static CGameRules& Get();

  // Empties every table (at exit, and before a load).
  void ClearAll();

  // League 0 the Pit set, 1 the Moroccan set, any other the Quarn set.
  const std::vector<std::unique_ptr<LevelInfo>>& GetLevelSet(int league) const;
  // The challenge, or null when the index is outside the league's set.
  const LevelInfo* GetLevel(int league, int challenge) const;

  // The item list of an equipment type 0-6 (0 for other types).
  int GetItemCount(int type) const;
  // Null for an index or type outside the lists.
  CSarvokEquipmentInfo* GetItem(int type, int index) const;
  CSarvokWeaponInfo* GetWeapon(int index) const;
  const AttackInfo* GetAttackType(int index) const;
  const CEffectInfo* GetEffect(int index) const;

  // The combat formulas of the values below.
  float GetDodgeChance(int agility) const;
  float GetStrengthDamageFactor(int strength) const;
  float GetHitChance(int weaponSkill) const;
  float GetSpeedFactor(int speed) const;  // never below 0.1
  float GetMaxHealth(int health) const;
  // Equipment type struck by a landing hit for r in 0..1: helm, body, arms
  // and neck by their chances in that order, the legs for what remains.
  int ChooseHitLocation(float r) const;

  // Economics.
  float fBaseCostSpeed = 10.0f;
  float fBaseCostAgility = 10.0f;
  float fBaseCostStrength = 10.0f;
  float fBaseCostHealth = 10.0f;
  float fBaseCostWeapon = 10.0f;
  float fTrainingCostSpeed = 8.0f;
  float fTrainingCostAgility = 8.0f;
  float fTrainingCostStrength = 8.0f;
  float fTrainingCostHealth = 8.0f;
  float fTrainingCostWeapon = 8.0f;
  float fTrainingCostGrowthSpeed = 2.0f;
  float fTrainingCostGrowthAgility = 2.0f;
  float fTrainingCostGrowthStrength = 2.0f;
  float fTrainingCostGrowthHealth = 2.0f;
  float fTrainingCostGrowthWeapon = 2.0f;
  float fResaleValue = 1.0f;
  float fEquipmentResaleValue = 1.0f;

  // Combat.
  float fBaseChanceToDodge = 0.2f;
  float fAgilityDodgeFactor = 0.05f;
  int iBaseAgilityForDodge = 10;
  int iBaseStrengthForHit = 10;
  float fStrengthDamageFactor = 0.05f;
  int iBaseStatsMin = 1;
  int iBaseStatsMax = 10;
  int iMaxTrainingAboveBase = 10;
  float fBaseChanceToHit = 0.25f;
  int iBaseWeaponSkillToHit = 10;
  float fWeaponSkillHitFactor = 0.05f;
  float fBaseSp1RegenRate = 0.01f;
  float fSp1RegenPerWeaponSkill = 0.001f;
  float fBaseSp2RegenRate = 0.01f;
  float fSp2RegenPerWeaponSkill = 0.001f;
  float fBaseSprintRegenRate = 0.01f;
  float fSprintRegenPerSpeed = 0.001f;
  float fChanceAttackHead = 0.0f;
  float fChanceAttackTorso = 0.0f;
  float fChanceAttackArms = 0.0f;
  float fChanceAttackLegs = 0.0f;
  float fChanceAttackNeck = 0.0f;

  // General. The crowd-pumping pair is kept ahead of the speed values.
  float fStokeCroudRegenRate = 0.01f;
  float fStokeCroudDuration = 5.0f;
  int iBaseSarvokSpeed = 10;
  float fSpeedDifferencePerPoint = 0.01f;
  float fBaseHealth = 100.0f;
  float fHealthPerHealthPoint = 20.0f;

  // Level progression.
  float fValueOfASwing = 0.01f;
  float fValueOfAHit = 0.01f;
  float fValueOfASpecialHit = 0.01f;
  float fValueOfAKnockOut = 0.01f;
  float fValueOfAKillBlow = 0.01f;
  float fValueOfADeathByLion = 0.01f;
  float fValueOfAPopularityPoint = 0.01f;

  // The twelve tables.
  std::vector<std::unique_ptr<CSarvokWeaponInfo>> vWeapons;
  std::vector<std::unique_ptr<CSarvokArmorInfo>> vNeckWear;
  std::vector<std::unique_ptr<CSarvokShieldInfo>> vShields;
  std::vector<std::unique_ptr<CSarvokArmorInfo>> vArmWear;
  std::vector<std::unique_ptr<CSarvokArmorInfo>> vLegWear;
  std::vector<std::unique_ptr<CSarvokArmorInfo>> vHelms;
  std::vector<std::unique_ptr<CSarvokArmorInfo>> vArmors;
  std::vector<std::unique_ptr<AttackInfo>> vAttackTypes;
  std::vector<std::unique_ptr<CEffectInfo>> vEffects;
  std::vector<std::unique_ptr<LevelInfo>> vPitLevels;
  std::vector<std::unique_ptr<LevelInfo>> vMoroccanLevels;
  std::vector<std::unique_ptr<LevelInfo>> vQuarnLevels;
};
