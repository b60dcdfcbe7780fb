#pragma once
// Weapons, shields and armour pieces: what a fighter can own. Read once from
// data/Equipment.ini and the weapon files into the seven item lists of the
// rules object; fighters store only item ids, the CRC-32 of an item's ID.
#include <cstdint>
#include <string>
#include <vector>

enum EquipmentType {
  kEquipWeapon = 0,
  kEquipShield = 1,
  kEquipHelm = 2,
  kEquipArm = 3,
  kEquipLeg = 4,
  kEquipNeck = 5,
  kEquipBody = 6,
  kEquipTypeCount = 7,
};

inline constexpr int kBodyModelCount = 4;  // 0 Raven, 1 Barbarian, 2 Animal, 3 Tigress

// The first name of the appearance table equal to text (case ignored) gives
// the equipment type and appearance index; false, both -1, for any other.
bool LookupAppearance(const char* text, int& type, int& index);

class CSarvokEquipmentInfo {
public:
  virtual ~CSarvokEquipmentInfo() = default;
  // iconMode 0 reads one icon for every body model, any other the four
  // per-model icon keys.
  virtual void ReadFromIni(const char* file, const char* section, int iconMode);

  const std::string& GetIcon(int bodyModel) const;

  int iEquipmentType = -1;
  int iAppearanceIndex = -1;
  float fQuality = 1.0f;
  std::string sId = "INVALID_ID";
  std::string sName = "INVALID_NAME";
  std::string sDescription = "INVALID_DESC";
  std::string sIconSprite[kBodyModelCount] = {"Error", "Error", "Error", "Error"};  // by body model
  std::string sAppearance = "INVALID_APPEARANCE";
  std::string sDetailsSection;
  int iCost = 0;
  uint32_t uId = 0;  // CRC-32 of sId, kept in step by ReadFromIni
};

// Shield types are size bits: 1 small, 2 medium, 4 large.
class CSarvokShieldInfo : public CSarvokEquipmentInfo {
public:
  void ReadFromIni(const char* file, const char* section, int iconMode) override;

  int iShieldType = 0;
  float fBlockChance = 0.0f;
  float fUseageRate = 0.0f;
};

// Helms, neck, arm, leg and body armour.
class CSarvokArmorInfo : public CSarvokEquipmentInfo {
public:
  void ReadFromIni(const char* file, const char* section, int iconMode) override;

  float fPierceDefence = 0.0f;
  float fSlashDefence = 0.0f;
  float fBluntDefence = 0.0f;
};

// One attack of a weapon. The first five of a weapon have fixed roles.
enum WeaponAttackRole {
  kAttackNormal = 0,
  kAttackKillingBlow = 1,
  kAttackDefence = 2,
  kAttackSpecial1 = 3,
  kAttackSpecial2 = 4,
  kAttackRoleCount = 5,
};

struct WeaponAttack {
  std::string sAnimation = "NO_ANIMATION";
  std::string sDeathAnimation;
  std::string sAttackSound;
  int iIcon = -1;
  int iAttackType = -1;  // index into the attack types
  int iProjectileType = -1;
  float fProjectileReleaseTime = 0.0f;
  float fMinPierce = 0.0f, fMaxPierce = 0.0f;
  float fMinSlash = 0.0f, fMaxSlash = 0.0f;
  float fMinBlunt = 0.0f, fMaxBlunt = 0.0f;
  std::vector<int> viParticleTriggers;
  float fTimeOfImpact = 0.45f;
};

class CSarvokWeaponInfo : public CSarvokEquipmentInfo {
public:
  static constexpr int kMaxParticleTriggers = 10;

  // Base keys from the item's section, everything else from its details
  // section so that several weapons can share one block.
  void ReadFromIni(const char* file, const char* section, int iconMode) override;

  // The mask and the shield type share a bit (-1 allows every shield).
  bool AllowsShield(int shieldType) const { return (iShieldAllowances & shieldType) != 0; }

  std::string sWalkAnimationName = "_THIS_IS_JUNK_";
  std::string sWalkBackAnimationName = "_THIS_IS_JUNK_";
  std::string sFightStepLeftAnimationName = "_THIS_IS_JUNK_";
  std::string sFightStepRightAnimationName = "_THIS_IS_JUNK_";
  std::string sRunAnimationName = "_THIS_IS_JUNK_";
  std::string sHitReactionAnimationName = "_THIS_IS_JUNK_";
  std::string sDeathAnimationName = "_THIS_IS_JUNK_";
  std::string sIdleAnimationName = "_THIS_IS_JUNK_";
  std::string sKillBlowIntroAnim;
  std::string sKillBlowDeathIntroAnim;
  float fKillBlowDistance = 1.8f;
  int iWeaponClass = 0;  // indexes the fighter's seven weapon skills
  int iShieldAllowances = -1;
  bool bRanged = false;
  int iProjectileType = -1;
  float fAttackDuration = 2.0f;
  float fWeaponRange = 1.73f;
  float fWeaponRangeSquared = 1.73f * 1.73f;
  // Only the defaults of the attacks' damage ranges.
  float fMinPierce = 0.0f, fMaxPierce = 0.0f;
  float fMinSlash = 0.0f, fMaxSlash = 0.0f;
  float fMinBlunt = 0.0f, fMaxBlunt = 0.0f;
  std::vector<WeaponAttack> vAttacks;
};

// Empties the seven item lists of the rules object and reads them again.
void LoadItemTables();

uint32_t GetItemId(const CSarvokEquipmentInfo* item);
uint32_t ComputeItemId(const std::string& idText);
// The first item with that id, searching weapons, neck armour, body armour,
// shields, arm, leg armour and helms in that order; null when none.
CSarvokEquipmentInfo* FindItemById(uint32_t id);
