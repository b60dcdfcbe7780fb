/*
 * Builds the equipment lists of the rules object from the ini tables and finds items in them by a
 * checksum of their ID text. LoadItemTables empties the lists and runs ReadItemRow once per table,
 * which creates an object for each numbered section and calls its virtual ReadFromIni. The base
 * reader takes the fields common to all items and each derived reader adds its own. Weapons take
 * most of theirs from a second section, named by the first, so several weapons can share one set
 * of details. The lists own the items; lookups hand out plain pointers into them.
 */
#include "game/rules/tables/ItemInfo.h"

#include <memory>
#include <type_traits>
#include <utility>

#include "core/Crc32.h"
#include "core/ini/PrivateProfile.h"
#include "game/rules/GameRules.h"
#include "game/rules/tables/RulesIni.h"

namespace {

// Ties an appearance text to an equipment type and a position within that type. Positions start
// again at 0 for each type, where 0 is the bare or basic look.
struct AppearanceName {
  const char* pszName;
  int iType;
  int iIndex;
};

// Searched in order; the first equal name wins.
constexpr AppearanceName kAppearances[] = {
    {"No Weapon", 0, 0},      {"K1", 0, 1},         {"K2", 0, 2},         {"K3", 0, 3},
    {"S1", 0, 4},             {"S2", 0, 5},         {"S3", 0, 6},         {"M1", 0, 7},
    {"M2", 0, 8},             {"M3", 0, 9},         {"H1", 0, 10},        {"H2", 0, 11},
    {"H3", 0, 12},            {"A1", 0, 13},        {"A2", 0, 14},        {"A3", 0, 15},
    {"Sp1", 0, 16},           {"Sp2", 0, 17},       {"Sp3", 0, 18},       {"R1", 0, 19},
    {"R2", 0, 20},            {"R3", 0, 21},        {"No Shield", 1, 0},  {"Shield A", 1, 1},
    {"Shield B", 1, 2},       {"Shield C", 1, 3},   {"Shield D", 1, 4},   {"No Helm", 2, 0},
    {"Helm A", 2, 1},         {"Helm B", 2, 2},     {"Helm C", 2, 3},     {"No Arm Armor", 3, 0},
    {"Arm A", 3, 1},          {"Arm B", 3, 2},      {"Arm C", 3, 3},      {"No Leg Armor", 4, 0},
    {"Leg A", 4, 1},          {"Leg B", 4, 2},      {"Leg C", 4, 3},      {"No Neck Armor", 5, 0},
    {"Neck A", 5, 1},         {"Neck B", 5, 2},     {"Neck C", 5, 3},     {"Basic Armor", 6, 0},
    {"Upgraded Armor", 6, 1},
};
// Catches a row added or dropped by accident: 22 weapon, 5 shield, 4 each of helm, arm, leg and
// neck, and 2 body rows make 45. Update the number along with the table.
static_assert(sizeof(kAppearances) / sizeof(kAppearances[0]) == 45);

const char* const kEquipmentFile = "data/Equipment.ini";

// Appends one table to a list without clearing it, which is what lets several weapon files fill a
// single list. Sections are numbered from 0.
template <class T>
void ReadItemRow(std::vector<std::unique_ptr<T>>& list, const char* file, const char* countKey,
                 const char* sectionFormat, int iconMode) {
  int count = ReadTableCount(file, countKey, sectionFormat);
  // Weapons read the most of their values from the section their details
  // name, which a cut file can lose while the items naming it remain.
  std::vector<std::pair<std::string, std::string>> details;
  for (int n = 0; n < count; ++n) {
    std::string section = FormatName(sectionFormat, n);
    list.push_back(std::make_unique<T>());
    // Refers to the object itself and not to the list's slot, so it would stay valid even if the
    // list had to grow.
    T& item = *list.back();
    item.ReadFromIni(file, section.c_str(), iconMode);
    if constexpr (std::is_same_v<T, CSarvokWeaponInfo>)
      if (!IniNameEquals(item.sDetailsSection.c_str(), section.c_str()))
        details.emplace_back("[" + section + "] '" + item.sName + "'", item.sDetailsSection);
  }
  // Done once after the loop with the weapons that name a section other than their own, each
  // paired with a label giving its section and item name. For other item types the list is empty.
  CheckNamedSections(file, "SectionNameOfDetails", details);
}

// A linear search in which the first match wins. The pointer returned still belongs to the list.
template <class T>
CSarvokEquipmentInfo* FindIn(const std::vector<std::unique_ptr<T>>& list, uint32_t id) {
  for (const auto& item : list)
    if (item->uId == id) return item.get();
  return nullptr;
}

}  // namespace

// Helm B gives type 2 and index 2. An unlisted text sets both outputs to -1, so the caller never
// keeps values from an earlier lookup.
bool LookupAppearance(const char* text, int& type, int& index) {
  for (const AppearanceName& a : kAppearances) {
    if (IniNameEquals(a.pszName, text)) {
      type = a.iType;
      index = a.iIndex;
      return true;
    }
  }
  type = -1;
  index = -1;
  return false;
}

// The checksum covers the exact bytes of the text, so a change of letter case or an added space in
// an ID makes a different item id.
uint32_t ComputeItemId(const std::string& idText) {
  return UpdateCrc32(0, idText.data(), static_cast<int>(idText.size()));
}

// Recomputed from the text, not taken from uId, and 0 for no item.
uint32_t GetItemId(const CSarvokEquipmentInfo* item) { return item ? ComputeItemId(item->sId) : 0; }

const std::string& CSarvokEquipmentInfo::GetIcon(int bodyModel) const {
  // An unknown body model falls back to the icon of model 0.
  if (bodyModel < 0 || bodyModel >= kBodyModelCount) bodyModel = 0;
  return sIconSprite[bodyModel];
}

// Reads the fields common to all items; the derived readers call it first. Missing texts get
// visible placeholders. Items that lack an ID all share the id of INVALID_ID, so a lookup of that
// id finds only the first of them.
void CSarvokEquipmentInfo::ReadFromIni(const char* file, const char* section, int iconMode) {
  sAppearance = ReadRuleText(file, section, "Appearance", "INVALID_APPEARANCE");
  // The placeholder is not in the appearance table, so an item without an Appearance key ends up
  // with type and index -1.
  LookupAppearance(sAppearance.c_str(), iEquipmentType, iAppearanceIndex);
  sId = ReadRuleText(file, section, "ID", "INVALID_ID");
  uId = ComputeItemId(sId);
  sName = ReadRuleText(file, section, "Name", "INVALID_NAME");
  // Defaults to the item's own section, so a weapon that names no other keeps its details beside
  // its name and cost.
  sDetailsSection = ReadRuleText(file, section, "SectionNameOfDetails", section);
  sDescription = ReadRuleText(file, section, "Description", "INVALID_DESC");
  // Only zero or not zero matters here, though LoadItemTables passes the table's equipment type
  // number. Mode 0, the weapons, has one icon for every body model; the others have one key per
  // model.
  if (iconMode == 0) {
    std::string icon = ReadRuleText(file, section, "IconSpriteName", "Error");
    for (std::string& s : sIconSprite) s = icon;
  } else {
    sIconSprite[0] = ReadRuleText(file, section, "IconSpriteNameRaven", "Error");
    // The keys are not read in index order: Raven is 0, Barbarian 1, Animal 2 and Tigress 3.
    sIconSprite[2] = ReadRuleText(file, section, "IconSpriteNameAnimal", "Error");
    sIconSprite[1] = ReadRuleText(file, section, "IconSpriteNameBarbarian", "Error");
    sIconSprite[3] = ReadRuleText(file, section, "IconSpriteNameTigress", "Error");
  }
  iCost = ReadRuleInt(file, section, "Cost", "0");
  fQuality = ReadRuleFloat(file, section, "Quality", "1.0");
}

void CSarvokShieldInfo::ReadFromIni(const char* file, const char* section, int iconMode) {
  CSarvokEquipmentInfo::ReadFromIni(file, section, iconMode);
  iShieldType = ReadRuleInt(file, section, "ShieldType", "0");
  fBlockChance = ReadRuleFloat(file, section, "BlockChance", "0.0");
  fUseageRate = ReadRuleFloat(file, section, "UseageRate", "0.0");
}

void CSarvokArmorInfo::ReadFromIni(const char* file, const char* section, int iconMode) {
  CSarvokEquipmentInfo::ReadFromIni(file, section, iconMode);
  fPierceDefence = ReadRuleFloat(file, section, "PierceDefence", "0.0");
  fSlashDefence = ReadRuleFloat(file, section, "SlashDefence", "0.0");
  fBluntDefence = ReadRuleFloat(file, section, "BluntDefence", "0.0");
}

namespace {

// A damage bound of one attack: its own key when present, else the weapon's.
float AttackBound(const char* file, const char* section, const char* key, int n, float weaponValue) {
  // The number is appended to the weapon's own key, so MinPierce for attack 1 is MinPierce1. If
  // the weapon has MinPierce 5 and MinPierce1 is 8, attack 0 gets 5 and attack 1 gets 8. A written
  // 0 counts as present and overrides the weapon's value.
  const std::string name = FormatName("%s%d", key, n);
  std::string v = ReadRuleText(file, section, name.c_str(), kJunkText);
  const RuleKey where{file, section, name.c_str()};
  return IsSentinel(v, kJunkText) ? weaponValue : RuleTextToFloat(v.c_str(), &where);
}

}  // namespace

// The base reader must run first because it sets sDetailsSection. From then on d points into that
// string, which therefore must not change until the last read.
void CSarvokWeaponInfo::ReadFromIni(const char* file, const char* section, int iconMode) {
  CSarvokEquipmentInfo::ReadFromIni(file, section, iconMode);
  const char* d = sDetailsSection.c_str();
  sWalkAnimationName = ReadRuleText(file, d, "WalkAnimationName", kJunkText);
  sWalkBackAnimationName = ReadRuleText(file, d, "WalkBackAnimationName", kJunkText);
  sFightStepLeftAnimationName = ReadRuleText(file, d, "FightStepLeftAnimationName", kJunkText);
  sFightStepRightAnimationName = ReadRuleText(file, d, "FightStepRightAnimationName", kJunkText);
  sRunAnimationName = ReadRuleText(file, d, "RunAnimationName", kJunkText);
  sHitReactionAnimationName = ReadRuleText(file, d, "HitReactionAnimationName", kJunkText);
  sDeathAnimationName = ReadRuleText(file, d, "DeathAnimationName", kJunkText);
  sIdleAnimationName = ReadRuleText(file, d, "IdleAnimationName", kJunkText);
  sKillBlowIntroAnim = ReadRuleText(file, d, "KillBlowIntroAnim", "");
  sKillBlowDeathIntroAnim = ReadRuleText(file, d, "KillBlowDeathIntroAnim", "");
  fKillBlowDistance = ReadRuleFloat(file, d, "KillBlowDistance", "1.8");
  fWeaponRange = ReadRuleFloat(file, d, "WeaponRange", "1.73");
  // Kept beside the range for comparing squared distances; the default 1.73 gives about 2.99.
  fWeaponRangeSquared = fWeaponRange * fWeaponRange;
  iWeaponClass = ReadRuleInt(file, d, "WeaponClass", "0");
  iShieldAllowances = ReadRuleInt(file, d, "ShieldAllowances", "-1");
  iProjectileType = ReadRuleInt(file, d, "ProjectileType", "-1");
  // A weapon is ranged exactly when its own section gives a projectile type of 0 or more; the
  // attack loop below relies on this.
  bRanged = iProjectileType >= 0;
  // The stored duration is twice the number in the file, so the default 1.0 becomes 2.0.
  fAttackDuration = 2.0f * ReadRuleFloat(file, d, "AttackDuration", "1.0");
  fMinPierce = ReadRuleFloat(file, d, "MinPierce", "0.0");
  fMaxPierce = ReadRuleFloat(file, d, "MaxPierce", "0.0");
  fMinSlash = ReadRuleFloat(file, d, "MinSlash", "0.0");
  fMaxSlash = ReadRuleFloat(file, d, "MaxSlash", "0.0");
  fMinBlunt = ReadRuleFloat(file, d, "MinBlunt", "0.0");
  fMaxBlunt = ReadRuleFloat(file, d, "MaxBlunt", "0.0");

  vAttacks.clear();
  // Only saves regrowth; a longer list still works.
  vAttacks.reserve(100);
  // Without a NumAttacks key the loop does not run and the weapon has no attacks.
  int count = ReadRuleCount(file, d, "NumAttacks", "-1");
  for (int n = 0; n < count; ++n) {
    WeaponAttack a;
    a.iAttackType = ReadRuleInt(file, d, FormatName("Attack%d", n).c_str(), "-1");
    a.iIcon = ReadRuleInt(file, d, FormatName("Icon%d", n).c_str(), "-1");
    a.fTimeOfImpact = ReadRuleFloat(file, d, FormatName("TimeOfImpact%d", n).c_str(), "0.45");
    for (int j = 0; j < kMaxParticleTriggers; ++j) {
      int trigger = ReadRuleInt(file, d, FormatName("ParticleTrigger%d%d", n, j).c_str(), "-1");
      // The first missing trigger ends the list: with 0 and 2 present but 1 absent, only trigger 0
      // is taken.
      if (trigger == -1) break;
      a.viParticleTriggers.push_back(trigger);
    }
    a.sAnimation = ReadRuleText(file, d, FormatName("Animation%d", n).c_str(), "NO_ANIMATION");
    a.sDeathAnimation = ReadRuleText(file, d, FormatName("DeathAnimation%d", n).c_str(), "");
    a.sAttackSound = ReadRuleText(file, d, FormatName("AttackSound%d", n).c_str(), "");
    // Each attack starts with the weapon's projectile and a release time of 0. The keys that
    // override them are looked up only for a ranged weapon, so on any other weapon they have no
    // effect.
    a.iProjectileType = iProjectileType;
    a.fProjectileReleaseTime = 0.0f;
    if (bRanged) {
      // Held in named strings so that the c_str() pointers given to the keys and the reads below
      // stay valid until the last use.
      const std::string typeKey = FormatName("ProjectileType%d", n);
      const std::string timeKey = FormatName("ProjectileReleaseTime%d", n);
      const RuleKey typeAt{file, d, typeKey.c_str()}, timeAt{file, d, timeKey.c_str()};
      std::string pt = ReadRuleText(file, d, typeKey.c_str(), kJunkText);
      if (!IsSentinel(pt, kJunkText)) a.iProjectileType = RuleTextToInt(pt.c_str(), &typeAt);
      std::string rt = ReadRuleText(file, d, timeKey.c_str(), kJunkText);
      if (!IsSentinel(rt, kJunkText)) a.fProjectileReleaseTime = RuleTextToFloat(rt.c_str(), &timeAt);
    }
    // The weapon-wide bounds passed as fallbacks must already have been read above.
    a.fMinPierce = AttackBound(file, d, "MinPierce", n, fMinPierce);
    a.fMaxPierce = AttackBound(file, d, "MaxPierce", n, fMaxPierce);
    a.fMinSlash = AttackBound(file, d, "MinSlash", n, fMinSlash);
    a.fMaxSlash = AttackBound(file, d, "MaxSlash", n, fMaxSlash);
    a.fMinBlunt = AttackBound(file, d, "MinBlunt", n, fMinBlunt);
    a.fMaxBlunt = AttackBound(file, d, "MaxBlunt", n, fMaxBlunt);
    vAttacks.push_back(std::move(a));
  }
}

// Clearing destroys the items, so a pointer obtained from FindItemById before a reload must not be
// used after it.
void LoadItemTables() {
  CGameRules& r = CGameRules::Get();
  r.vWeapons.clear();
  r.vNeckWear.clear();
  r.vShields.clear();
  r.vArmWear.clear();
  r.vLegWear.clear();
  r.vHelms.clear();
  r.vArmors.clear();

  // Eight files append to the one weapon list, so their order fixes each weapon's position and
  // which of two weapons with the same id is found first.
  ReadItemRow(r.vWeapons, kEquipmentFile, "NumWeapons", "Weapon%d", 0);
  ReadItemRow(r.vWeapons, "data/Daggers.ini", "NumDaggers", "Dagger%d", 0);
  ReadItemRow(r.vWeapons, "data/Bows.ini", "NumBows", "Bow%d", 0);
  ReadItemRow(r.vWeapons, "data/Maces.ini", "NumMaces", "Mace%d", 0);
  ReadItemRow(r.vWeapons, "data/Hammers.ini", "NumHammers", "Hammer%d", 0);
  ReadItemRow(r.vWeapons, "data/Axes.ini", "NumAxes", "Axe%d", 0);
  ReadItemRow(r.vWeapons, "data/PoleArms.ini", "NumPoleArms", "PoleArm%d", 0);
  ReadItemRow(r.vWeapons, "data/OtherWeapons.ini", "NumMiscWeapons", "MiscWeapon%d", 0);
  // The neck, arm and leg tables use a count key without the Num prefix, equal to the stem of
  // their section names.
  ReadItemRow(r.vNeckWear, kEquipmentFile, "NeckWear", "NeckWear%d", 5);
  ReadItemRow(r.vShields, kEquipmentFile, "NumShields", "Shield%d", 1);
  ReadItemRow(r.vArmWear, kEquipmentFile, "ArmWear", "ArmWear%d", 3);
  ReadItemRow(r.vLegWear, kEquipmentFile, "LegWear", "LegWear%d", 4);
  ReadItemRow(r.vHelms, kEquipmentFile, "NumHelms", "Helm%d", 2);
  ReadItemRow(r.vArmors, kEquipmentFile, "NumArmors", "Armor%d", 6);
}

// Searches list by list and returns null when no item has the id. The order matters only for an id
// present in two lists: a weapon is found before a helm.
CSarvokEquipmentInfo* FindItemById(uint32_t id) {
  const CGameRules& r = CGameRules::Get();
  if (CSarvokEquipmentInfo* p = FindIn(r.vWeapons, id)) return p;
  if (CSarvokEquipmentInfo* p = FindIn(r.vNeckWear, id)) return p;
  if (CSarvokEquipmentInfo* p = FindIn(r.vArmors, id)) return p;
  if (CSarvokEquipmentInfo* p = FindIn(r.vShields, id)) return p;
  if (CSarvokEquipmentInfo* p = FindIn(r.vArmWear, id)) return p;
  if (CSarvokEquipmentInfo* p = FindIn(r.vLegWear, id)) return p;
  return FindIn(r.vHelms, id);
}
