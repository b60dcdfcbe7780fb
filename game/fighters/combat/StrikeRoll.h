#pragma once
// The arithmetic of one strike, apart from the fighters it is read from:
// the combat script fills the two sides from the attacker and the target
// and gets back the outcome. Draws come from the program's generator in a
// fixed order (damage fraction, hit, shield block, dodge, armour piece), so
// the same seed gives the same fight.
#include "core/math/Matrix.h"
#include "core/math/Vector.h"
#include "game/fighters/combat/PendingHit.h"
#include "game/rules/tables/ItemInfo.h"

class AttackInfo;
class CGameRules;
struct WeaponAttack;

// Defences of one worn piece, already known to be there or not.
struct StrikeArmour {
  bool bPresent = false;
  float fPierce = 0.0f, fSlash = 0.0f, fBlunt = 0.0f;
  float fMultiplier = 1.0f;  // the piece's effect multiplier
};

struct StrikeAttacker {
  bool bHasWeapon = true;
  bool bTeam1 = false;  // the player's team always lands a killing move
  int iWeaponSkill = 10;  // current skill of the weapon's class
  int iStrength = 10;
  float fWeaponMultiplier = 1.0f;
  float fWeaponQuality = 1.0f;
  bool bRanged = false;
  TVector3 vPosition{0, 0, 0};
  // AttackFactor of each combat effect on the attacker, in list order
  // (-1 for an effect without a record).
  const float* pAttackFactors = nullptr;
  int iAttackFactorCount = 0;
};

struct StrikeDefender {
  int iAgility = 10;
  float fHealthFraction = 1.0f;
  TTransform transform = TTransform::Identity();
  float fDefenceWindowTime = 0.0f;
  float fDefenceWindowFactor = 1.0f;
  const float* pDefendFactors = nullptr;
  int iDefendFactorCount = 0;
  bool bShieldReady = false;
  float fShieldMultiplier = 1.0f;
  float fBlockChance = 0.0f;
  StrikeArmour armour[kEquipTypeCount];  // by equipment type
};

// trunc(c × 32767): the threshold one draw is compared with.
int ChanceThreshold(float chance);
// A draw / 32767.
float DrawFraction();

// The hit chance after the attack's bonus and the attacker's effects.
float ComputeHitChance(const CGameRules& rules, const AttackInfo& attack, const StrikeAttacker& attacker);
// The dodge chance after the defence window and the defender's effects.
float ComputeDodgeChance(const CGameRules& rules, const StrikeDefender& defender);
// True when the attacker stands on or ahead of the defender's side plane.
bool IsInFrontOf(const TVector3& attackerPosition, const TTransform& defender);
// Equipment type met by a strike: one draw, then the rules' location table.
int ChooseHitArmourType(const CGameRules& rules);
// Damage of a landed strike for damage fraction u against the given piece
// (null or absent: no armour, as for armour-piercing attacks).
float ComputeStrikeDamage(const CGameRules& rules, const AttackInfo& attack, const WeaponAttack& weaponAttack,
                          const StrikeAttacker& attacker, float u, const StrikeArmour* armour);

// Rolls one strike into hit: landed, shield-blocked, defended and damage.
// A killing move draws nothing. Time to impact, projectile data and effects
// are the caller's.
void RollStrike(const CGameRules& rules, const AttackInfo& attack, const WeaponAttack& weaponAttack,
                const StrikeAttacker& attacker, const StrikeDefender& defender, PendingHit& hit);

// Seconds from the attack's start to the impact of strike i.
float ComputeTimeToImpact(const AttackInfo& attack, const WeaponAttack& weaponAttack, bool ranged, int strike,
                          float clipLength);

// The three target tests on positions and forward axes.
bool IsInAttackArea(const AttackInfo& attack, const TVector3& attackerPosition, const TVector3& attackerForward,
                    const TVector3& targetPosition);
bool IsInDefenderArc(const AttackInfo& attack, const TVector3& attackerPosition, const TVector3& targetPosition,
                     const TVector3& targetForward);
// Whether the arc's centre is turned less than a quarter turn from forward.
bool ArcFacesForward(const AttackInfo& attack);

// The target in the fighter's frame: ahead, and either within twice its
// radius by the approximate distance or nearly straight ahead.
bool IsFacing(const TTransform& fighter, const TVector3& targetPosition, float targetRadius);
