#pragma once
// A small rule set for the fighter tests and benchmarks: a "No Weapon"
// entry, a sword of three attacks with its own clip names, a shield and a
// helm, empty entries for the other armour and three attack types. The
// rules object is the program's one, so tests install and clear it.
#include <memory>
#include <vector>

#include "game/rules/GameRules.h"
#include "game/rules/season/FighterRecord.h"
#include "game/rules/tables/AttackInfo.h"
#include "game/rules/tables/ItemInfo.h"

namespace fightertest {

// Item ids of the test items.
constexpr const char* kSwordId = "TEST_SWORD";
constexpr const char* kShieldId = "TEST_SHIELD";
constexpr const char* kHelmId = "TEST_HELM";

template <typename T>
T* AddItem(std::vector<std::unique_ptr<T>>& list, int type, const char* id, int appearance) {
  auto item = std::make_unique<T>();
  item->sId = id;
  item->sName = id;
  item->uId = ComputeItemId(item->sId);
  item->iEquipmentType = type;
  item->iAppearanceIndex = appearance;
  list.push_back(std::move(item));
  return list.back().get();
}

// The rule set the fighter tests share; CGameRules is the program's one.
inline void InstallRules() {
  CGameRules& rules = CGameRules::Get();
  rules.ClearAll();
  rules = CGameRules();
  CSarvokWeaponInfo* none = AddItem(rules.vWeapons, kEquipWeapon, "NO_WEAPON_ID", 0);
  none->sName = "No Weapon";
  CSarvokWeaponInfo* sword = AddItem(rules.vWeapons, kEquipWeapon, kSwordId, 1);
  sword->sIdleAnimationName = "SwordIdle";
  sword->sWalkAnimationName = "SwordWalk";
  sword->sWalkBackAnimationName = "SwordWalkB";
  sword->sFightStepLeftAnimationName = "SwordStepL";
  sword->sFightStepRightAnimationName = "SwordStepR";
  sword->sRunAnimationName = "SwordRun";
  sword->sHitReactionAnimationName = "SwordHit";
  sword->sDeathAnimationName = "SwordDeath";
  sword->iWeaponClass = 1;
  sword->vAttacks.resize(3);
  for (size_t i = 0; i < sword->vAttacks.size(); ++i) sword->vAttacks[i].iAttackType = static_cast<int>(i);
  for (int i = 0; i < 3; ++i) rules.vAttackTypes.push_back(std::make_unique<AttackInfo>());
  AddItem(rules.vShields, kEquipShield, "NO_SHIELD_ID", 0);
  CSarvokShieldInfo* shield = AddItem(rules.vShields, kEquipShield, kShieldId, 1);
  shield->fBlockChance = 0.3f;
  AddItem(rules.vHelms, kEquipHelm, "NO_HELM_ID", 0);
  CSarvokArmorInfo* helm = AddItem(rules.vHelms, kEquipHelm, kHelmId, 1);
  helm->fSlashDefence = 0.2f;
  AddItem(rules.vArmWear, kEquipArm, "NO_ARM_ID", 0);
  AddItem(rules.vLegWear, kEquipLeg, "NO_LEG_ID", 0);
  AddItem(rules.vNeckWear, kEquipNeck, "NO_NECK_ID", 0);
  AddItem(rules.vArmors, kEquipBody, "NO_BODY_ID", 0);
}

inline void ClearRules() {
  CGameRules::Get().ClearAll();
  CGameRules::Get() = CGameRules();
}

// A record of the given Speed, wearing the sword (and the shield) when asked.
inline FighterRecord Record(int speed, bool sword, bool shield = false) {
  FighterRecord r = FighterRecord::Make("Tester", speed, 10, 10, 10);
  r.uBodyModel = 0;
  CGameRules& rules = CGameRules::Get();
  if (sword) r.AddItem(rules.vWeapons[1].get(), true);
  if (shield) r.AddItem(rules.vShields[1].get(), true);
  return r;
}

}  // namespace fightertest
