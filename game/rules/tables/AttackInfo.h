#pragma once
// Attack types and timed effects, read once from data/Attacks.ini and
// data/Effects.ini. An attack type says how a blow behaves; an effect is a
// timed change to a fighter or to the pieces it wears.
#include <memory>
#include <string>
#include <vector>

#include "core/math/Matrix.h"
#include "core/math/Vector.h"

// A sector about the vertical axis of a fighter's own frame. A cosine of
// -1.0 or less is the whole circle.
struct ArcRange {
  TMatrix mRotation;
  float fCosine = -1.0f;

  ArcRange() { mRotation.SetIdentity(); }
  // Angles in degrees; a missing start counts as 0 and a missing finish as a
  // full turn.
  void Set(bool hasStart, float startDegrees, bool hasFinish, float finishDegrees);
  bool IsWholeCircle() const { return fCosine <= -1.0f; }
  // direction (from this fighter towards the other one) inside the arc
  // centred on forward turned by the rotation.
  bool Contains(const TVector3& forward, const TVector3& direction) const;
};

class AttackInfo {
public:
  // Squared distance between the two radii, both ends included.
  bool IsInReach(float distanceSquared) const {
    return distanceSquared >= fInnerRadiusSquared && distanceSquared <= fOuterRadiusSquared;
  }
  // The hit chance c after this attack's bonus factor.
  float ApplyAttackBonus(float chance) const;

  std::string sName;
  std::string sSpriteName;
  std::string sDescription;
  bool bBlockable = true;
  float fAttackSpeedFactor = 1.0f;
  float fAttackBonusFactor = 2.0f;
  float fDefenceFactor = 1.0f;
  float fDamageFactor = 1.0f;
  float fFailureDefenceFactor = -1.0f;
  float fChanceToTaunt = -1.0f;
  int iDestroyItem = -1;
  ArcRange defenderArc;
  ArcRange attackAreaArc;
  float fAttackAreaRadiusStart = 0.0f;
  float fAttackAreaRadiusEnd = 3.0f;
  float fInnerRadiusSquared = 0.0f;
  float fOuterRadiusSquared = 9.0f;
  bool bUseableWhileUnderAttack = true;
  int iAlternateAttack = -1;
  bool bAreaEffect = false;
  bool bFriendlyFire = false;
  bool bPierceArmor = false;
  int iMaxTargets = -1;
  int iNumAttacks = 1;
  float fInterAttackDelay = 0.0f;
  bool bInterruptTarget = false;
  float fKnockBackAmmount = -1.0f;
  float fKnockBackSelfAmmount = -1.0f;
  int iTargetShieldRequirement = 0;
  bool bKillingMove = false;
  int iKillMoveBaseWeaponSkill = 15;
  float fKillMoveSkillMultiplyer = 0.05f;
  float fKillMoveSuccessRatio = 0.05f;
  std::vector<int> viEffects;
  // A command of this attack stays the fighter's current command after its
  // first swing: the order lasts until its target falls or a new one comes.
  bool bRepeat = false;
};

// A bonus factor below 0 leaves the chance, one up to 1 scales it, one above
// 1 moves it towards certainty. Fighter effects' attack factors act the same.
float ApplyChanceFactor(float chance, float factor);

// Reads one attack type from a section of data/Attacks.ini.
void ReadAttackInfo(AttackInfo& attack, const char* section);

enum class EffectClass { Plain, Fighter, Equipment };

class CEffectInfo {
public:
  virtual ~CEffectInfo() = default;
  virtual EffectClass GetClass() const { return EffectClass::Plain; }
  // Reads the section of data/Effects.ini.
  virtual void ReadFromIni(const char* section);

  std::string sName;
  int iTarget = 0;
  float fMaxDuration = -1.0f;
  float fMinDuration = -1.0f;
  bool bInitiateWithDamage = false;
  bool bTimed = false;
  float fChanceOfSuccess = 1.0f;
  bool bEndsOnInitiatorDeath = false;
  int iEffectAdditive = 0;
};

// Acts on the struck fighter (target 0) or the attacker (target 4).
class CSarvokEffectInfo : public CEffectInfo {
public:
  EffectClass GetClass() const override { return EffectClass::Fighter; }
  void ReadFromIni(const char* section) override;

  int iEffectEventID = -1;
  float fDamageOverTime = 0.0f;
  float fAttackFactor = -1.0f;
  float fDefendFactor = -1.0f;
  float fTargetEnduranceCostPerSec = 0.0f;
  int iStun = 0;
  float fAttackRateMultiplyer = -1.0f;
  float fSpeedMultiplyer = -1.0f;
};

// Acts on pieces of the struck fighter's equipment.
class CEquipmentEffectInfo : public CEffectInfo {
public:
  EffectClass GetClass() const override { return EffectClass::Equipment; }
  void ReadFromIni(const char* section) override;

  float fEffectivenessMultiplyer = -1.0f;
};

EffectClass GetEffectClassForTarget(int target);
// The equipment types (EquipmentType) an equipment effect of this target
// acts on, written to out; returns their number (0 for other targets).
int GetEffectEquipmentTypes(int target, int out[5]);

// Reads Target of the section and makes a record of its class, defaults
// only; the caller keeps it and calls its ReadFromIni.
std::unique_ptr<CEffectInfo> CreateEffectInfo(const char* section);

void ClearAttackTypes();
void ClearEffects();
// Empties and reads the attack-type and effect lists of the rules object.
void LoadAttackTypes();
void LoadEffects();
