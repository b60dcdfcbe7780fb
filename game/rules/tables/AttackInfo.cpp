/*
 * Fills the rules object's attack-type and effect lists from their ini files and holds the
 * arithmetic that goes with them: sector tests and hit-chance factors. The two loaders empty their
 * list, ask for the table's count and read one numbered section per entry, so an entry's position
 * equals its section number. Attack types share one class, while an effect's Target value first
 * selects the class to create, whose virtual ReadFromIni then reads the fields. Angles are turned
 * into a rotation and a cosine at load time, so the later sector test needs no trigonometry.
 */
#include "game/rules/tables/AttackInfo.h"

#include <cmath>

#include "game/rules/GameRules.h"
#include "game/rules/tables/ItemInfo.h"
#include "game/rules/tables/RulesIni.h"

namespace {

const char* const kAttacksFile = "data/Attacks.ini";
const char* const kEffectsFile = "data/Effects.ini";
constexpr float kPi = 3.14159265358979f;

// A present key converted to radians; the sentinel reports absence.
bool ReadAngle(const char* section, const char* key, float& degrees) {
  // The angle is passed on in degrees, as written in the file; ArcRange::Set turns it into
  // radians. Asking with a sentinel default tells an absent key from a written 0, and an absent
  // key leaves the output untouched.
  std::string v = ReadRuleText(kAttacksFile, section, key, kJunkText);
  if (IsSentinel(v, kJunkText)) return false;
  const RuleKey where{kAttacksFile, section, key};
  degrees = RuleTextToFloat(v.c_str(), &where);
  return true;
}

void ReadArc(ArcRange& arc, const char* section, const char* startKey, const char* finishKey) {
  float start = 0.0f, finish = 0.0f;
  bool hasStart = ReadAngle(section, startKey, start);
  bool hasFinish = ReadAngle(section, finishKey, finish);
  arc.Set(hasStart, start, hasFinish, finish);
}

}  // namespace

// Stores the sector as its centre line and half width. h is half the width and x works out as
// minus the middle angle, -(start + finish) / 2. For 0 to 90 degrees h is 45, x is -45 and fCosine
// is about 0.707; for -45 to 45 x is 0, so the centre stays on the forward direction. With only a
// start of 90 the finish is 360, h is 135 and fCosine is about -0.707. A half width of 180 degrees
// or more keeps the identity and -1, the whole circle.
void ArcRange::Set(bool hasStart, float startDegrees, bool hasFinish, float finishDegrees) {
  float start = hasStart ? startDegrees * (kPi / 180.0f) : 0.0f;
  float finish = hasFinish ? finishDegrees * (kPi / 180.0f) : 2.0f * kPi;
  float h = (finish - start) * 0.5f;
  float x = h - finish;
  mRotation.SetIdentity();
  fCosine = -1.0f;
  if ((hasStart || hasFinish) && h < kPi) {
    float c = std::cos(x), s = std::sin(x);
    mRotation.Set(c, -s, 0.0f, s, c, 0.0f, 0.0f, 0.0f, 1.0f);
    fCosine = std::cos(h);
  }
}

bool ArcRange::Contains(const TVector3& forward, const TVector3& direction) const {
  // Answered before any division, since rounding could put the quotient for a direction straight
  // behind just below -1 and fail the comparison.
  if (IsWholeCircle()) return true;
  TVector3 centre = forward * mRotation;
  // Measured about the vertical axis only: a fighter on a step is still in
  // front of another.
  centre.z = 0.0f;
  TVector3 dir(direction.x, direction.y, 0.0f);
  float lengths = centre.Length() * dir.Length();
  // Two fighters at the same spot, or a forward direction with no horizontal part, leave no angle
  // to measure; this counts as inside and avoids dividing by zero.
  if (lengths == 0.0f) return true;
  // Compares cosines instead of angles: with a half width of 45 degrees, a direction 60 degrees
  // off centre gives 0.5, below 0.707, and is outside. The edge itself counts as inside.
  return centre.Dot(dir) / lengths >= fCosine;
}

// From a chance of 0.6, a factor of 0.5 gives 0.3, 1 leaves 0.6, 1.5 closes half the gap to
// certainty and gives 0.8, and 2 closes it fully. The result is not clamped.
float ApplyChanceFactor(float chance, float factor) {
  if (factor < 0.0f) return chance;
  if (factor <= 1.0f) return chance * factor;
  return chance + (1.0f - chance) * (factor - 1.0f);
}

float AttackInfo::ApplyAttackBonus(float chance) const { return ApplyChanceFactor(chance, fAttackBonusFactor); }

void ReadAttackInfo(AttackInfo& a, const char* section) {
  const char* f = kAttacksFile;
  a.sName = ReadRuleText(f, section, "Name", "");
  a.sSpriteName = ReadRuleText(f, section, "SpriteName", "");
  a.sDescription = ReadRuleText(f, section, "Description", "");
  a.bBlockable = ReadRuleFlag(f, section, "Blockable", "1");
  a.fAttackBonusFactor = ReadRuleFloat(f, section, "AttackBonusFactor", "2.0");
  a.fDamageFactor = ReadRuleFloat(f, section, "DamageFactor", "1.0");
  a.fDefenceFactor = ReadRuleFloat(f, section, "DefenceFactor", "1.0");
  a.fFailureDefenceFactor = ReadRuleFloat(f, section, "FailureDefenceFactor", "-1.0");
  // A negative value, which is also the default, means the same defence factor as for a successful
  // attack, so DefenceFactor must be read first.
  if (a.fFailureDefenceFactor < 0.0f) a.fFailureDefenceFactor = a.fDefenceFactor;
  a.fAttackSpeedFactor = ReadRuleFloat(f, section, "AttackSpeedFactor", "1.0");
  a.fChanceToTaunt = ReadRuleFloat(f, section, "ChanceToTaunt", "-1.0");
  // The finish keys of the two arcs are spelled differently, one ending in Finish and the other in
  // End.
  ReadArc(a.defenderArc, section, "DefenderThetaStart", "DefenderThetaFinish");
  ReadArc(a.attackAreaArc, section, "AttackAreaThetaStart", "AttackAreaThetaEnd");
  a.fAttackAreaRadiusStart = ReadRuleFloat(f, section, "AttackAreaRadiusStart", "0.0");
  // IsInReach compares squared distances, so code that changes a radius must also update its
  // square. The default radii 0 and 3 give 0 and 9.
  a.fInnerRadiusSquared = a.fAttackAreaRadiusStart * a.fAttackAreaRadiusStart;
  a.fAttackAreaRadiusEnd = ReadRuleFloat(f, section, "AttackAreaRadiusEnd", "3.0");
  a.fOuterRadiusSquared = a.fAttackAreaRadiusEnd * a.fAttackAreaRadiusEnd;
  a.iDestroyItem = ReadRuleInt(f, section, "DestroyItem", "-1");
  a.bUseableWhileUnderAttack = ReadRuleFlag(f, section, "UseableWhileUnderAttack", "1");
  a.iAlternateAttack = ReadRuleInt(f, section, "AlternateAttack", "-1");
  a.bPierceArmor = ReadRuleFlag(f, section, "PierceArmor", "0");
  a.bAreaEffect = ReadRuleFlag(f, section, "AreaEffect", "0");
  a.bFriendlyFire = ReadRuleFlag(f, section, "FriendlyFire", "0");
  a.iMaxTargets = ReadRuleInt(f, section, "MaxTargets", "-1");
  a.iNumAttacks = ReadRuleInt(f, section, "NumAttacks", "1");
  a.fInterAttackDelay = ReadRuleFloat(f, section, "InterAttackDelay", "0.0");
  a.bInterruptTarget = ReadRuleFlag(f, section, "InterruptTarget", "0");
  a.fKnockBackAmmount = ReadRuleFloat(f, section, "KnockBackAmmount", "-1.0");
  a.fKnockBackSelfAmmount = ReadRuleFloat(f, section, "KnockBackSelfAmmount", "-1.0");
  a.iTargetShieldRequirement = ReadRuleInt(f, section, "TargetShieldRequirement", "0");
  a.viEffects.clear();
  // A missing Effect key still adds -1, so the list keeps one entry per counted effect.
  int effects = ReadRuleCount(f, section, "NumEffects", "0");
  for (int n = 0; n < effects; ++n)
    a.viEffects.push_back(ReadRuleInt(f, section, FormatName("Effect%d", n).c_str(), "-1"));
  a.bKillingMove = ReadRuleFlag(f, section, "KillingMove", "0");
  a.iKillMoveBaseWeaponSkill = ReadRuleInt(f, section, "KillMoveBaseWeaponSkill", "15");
  a.fKillMoveSkillMultiplyer = ReadRuleFloat(f, section, "KillMoveSkillMultiplyer", "0.05");
  a.fKillMoveSuccessRatio = ReadRuleFloat(f, section, "KillMoveSuccessRatio", "0.05");
  a.bRepeat = ReadRuleFlag(f, section, "Repeat", "0");
}

void CEffectInfo::ReadFromIni(const char* section) {
  const char* f = kEffectsFile;
  sName = ReadRuleText(f, section, "Name", "");
  iTarget = ReadRuleInt(f, section, "Target", "0");
  fMaxDuration = ReadRuleFloat(f, section, "MaxDuration", "-1.0");
  fMinDuration = ReadRuleFloat(f, section, "MinDuration", "-1.0");
  // Either bound makes the effect timed, and 0 counts as a bound; only when both are negative is
  // it untimed.
  bTimed = fMaxDuration >= 0.0f || fMinDuration >= 0.0f;
  bInitiateWithDamage = ReadRuleFlag(f, section, "InitiateWithDamage", "0");
  fChanceOfSuccess = ReadRuleFloat(f, section, "ChanceOfSuccess", "1.0");
  bEndsOnInitiatorDeath = ReadRuleFlag(f, section, "EndsOnInitiatorDeath", "0");
  iEffectAdditive = ReadRuleInt(f, section, "EffectAdditive", "0");
}

void CSarvokEffectInfo::ReadFromIni(const char* section) {
  // The base fields come first from the same section; the lines below add only what this class
  // holds.
  CEffectInfo::ReadFromIni(section);
  const char* f = kEffectsFile;
  std::string id = ReadRuleText(f, section, "EffectEventID", kJunkText);
  const RuleKey idAt{f, section, "EffectEventID"};
  iEffectEventID = IsSentinel(id, kJunkText) ? -1 : RuleTextToInt(id.c_str(), &idAt);
  fDamageOverTime = ReadRuleFloat(f, section, "DamageOverTime", "0.0");
  fAttackFactor = ReadRuleFloat(f, section, "AttackFactor", "-1.0");
  fDefendFactor = ReadRuleFloat(f, section, "DefendFactor", "-1.0");
  fTargetEnduranceCostPerSec = ReadRuleFloat(f, section, "TargetEnduranceCostPerSec", "0.0");
  iStun = ReadRuleInt(f, section, "Stun", "0");
  fAttackRateMultiplyer = ReadRuleFloat(f, section, "AttackRateMultiplyer", "-1.0");
  fSpeedMultiplyer = ReadRuleFloat(f, section, "SpeedMultiplyer", "-1.0");
}

void CEquipmentEffectInfo::ReadFromIni(const char* section) {
  CEffectInfo::ReadFromIni(section);
  fEffectivenessMultiplyer = ReadRuleFloat(kEffectsFile, section, "EffectivenessMultiplyer", "-1.0");
}

// Must agree with GetEffectEquipmentTypes: the targets classed as Equipment here are the ones for
// which it returns at least one type.
EffectClass GetEffectClassForTarget(int target) {
  switch (target) {
    case 0:
    case 4:
      return EffectClass::Fighter;
    case 1:
    case 2:
    case 3:
    case 5:
    case 6:
    case 7:
    case 8:
    case 9:
      return EffectClass::Equipment;
    default:
      return EffectClass::Plain;
  }
}

// Only as many entries of out as the returned number are written. Target 1 fills all five with the
// worn pieces, leaving out weapon and shield, which have targets 2 and 3 of their own.
int GetEffectEquipmentTypes(int target, int out[5]) {
  switch (target) {
    case 1:
      out[0] = kEquipArm;
      out[1] = kEquipLeg;
      out[2] = kEquipNeck;
      out[3] = kEquipHelm;
      out[4] = kEquipBody;
      return 5;
    case 2: out[0] = kEquipWeapon; return 1;
    case 3: out[0] = kEquipShield; return 1;
    case 5: out[0] = kEquipHelm; return 1;
    case 6: out[0] = kEquipBody; return 1;
    case 7: out[0] = kEquipLeg; return 1;
    case 8: out[0] = kEquipArm; return 1;
    case 9: out[0] = kEquipNeck; return 1;
    default: return 0;
  }
}

// The class has to be known before the object exists, so Target is read here ahead of the other
// fields. ReadFromIni reads it again into iTarget.
std::unique_ptr<CEffectInfo> CreateEffectInfo(const char* section) {
  int target = ReadRuleInt(kEffectsFile, section, "Target", "");
  switch (GetEffectClassForTarget(target)) {
    case EffectClass::Fighter: return std::make_unique<CSarvokEffectInfo>();
    case EffectClass::Equipment: return std::make_unique<CEquipmentEffectInfo>();
    case EffectClass::Plain: break;
  }
  return std::make_unique<CEffectInfo>();
}

void ClearAttackTypes() { CGameRules::Get().vAttackTypes.clear(); }
void ClearEffects() { CGameRules::Get().vEffects.clear(); }

void LoadAttackTypes() {
  auto& list = CGameRules::Get().vAttackTypes;
  // Empties the same vector that list refers to, so a second load replaces the entries instead of
  // appending to them.
  ClearAttackTypes();
  int count = ReadTableCount(kAttacksFile, "NumAttacks", "Attack%d");
  list.reserve(static_cast<size_t>(count));
  for (int n = 0; n < count; ++n) {
    list.push_back(std::make_unique<AttackInfo>());
    ReadAttackInfo(*list.back(), FormatName("Attack%d", n).c_str());
  }
}

void LoadEffects() {
  auto& list = CGameRules::Get().vEffects;
  ClearEffects();
  int count = ReadTableCount(kEffectsFile, "NumEffects", "Effect%d");
  list.reserve(static_cast<size_t>(count));
  for (int n = 0; n < count; ++n) {
    std::string section = FormatName("Effect%d", n);
    list.push_back(CreateEffectInfo(section.c_str()));
    // The virtual call reaches the reader of the class just created; without it the entry would
    // keep its defaults.
    list.back()->ReadFromIni(section.c_str());
  }
}
