/*
 * Rolls one strike in stages that can each end it: killing move, weapon check, hit chance, shield,
 * dodge, then armour and damage. RollStrike drives them and writes the outcome into the
 * PendingHit, using the chance, facing and damage helpers. Which draws are made depends on the
 * stage reached, so moving one shifts the later results. The timing, range and arc tests below it
 * draw nothing.
 */
#include "game/fighters/combat/StrikeRoll.h"

#include <cmath>

#include "game/rules/GameRules.h"
#include "game/rules/tables/AttackInfo.h"
#include "platform/PlatformRandom.h"

// Chance 0.75 gives 24575 (24575.25 cut), and a negative chance gives a negative threshold, which
// RollStrike relies on for strikes that cannot be dodged.
int ChanceThreshold(float chance) { return static_cast<int>(chance * 32767.0f); }

float DrawFraction() { return static_cast<float>(plat::Rand()) / 32767.0f; }

float ComputeHitChance(const CGameRules& rules, const AttackInfo& attack, const StrikeAttacker& attacker) {
  float c = rules.GetHitChance(attacker.iWeaponSkill);
  c = ApplyChanceFactor(c, attack.fAttackBonusFactor);
  for (int i = 0; i < attacker.iAttackFactorCount; ++i) c = ApplyChanceFactor(c, attacker.pAttackFactors[i]);
  return c;
}

float ComputeDodgeChance(const CGameRules& rules, const StrikeDefender& defender) {
  float d = rules.GetDodgeChance(defender.iAgility);
  d = ApplyChanceFactor(d, defender.fDefenceWindowTime > 0.0f ? defender.fDefenceWindowFactor : 1.0f);
  for (int i = 0; i < defender.iDefendFactorCount; ++i) d = ApplyChanceFactor(d, defender.pDefendFactors[i]);
  return d;
}

bool IsInFrontOf(const TVector3& attackerPosition, const TTransform& defender) {
  TVector3 local;
  defender.InverseTransformPoint(local, attackerPosition);
  return local.x >= 0.0f;
}

int ChooseHitArmourType(const CGameRules& rules) { return rules.ChooseHitLocation(DrawFraction()); }

float ComputeStrikeDamage(const CGameRules& rules, const AttackInfo& attack, const WeaponAttack& w,
                          const StrikeAttacker& attacker, float u, const StrikeArmour* armour) {
  float s = rules.GetStrengthDamageFactor(attacker.iStrength);
  float scale = attacker.fWeaponMultiplier * attacker.fWeaponQuality * attack.fDamageFactor * s;
  // One fraction u places all three damage types at the same point of their ranges: pierce 10 to
  // 20 with u 0.5 and scale 2 gives 30, and a defence of 0.25 then leaves 22.5.
  float pierce = (w.fMinPierce + (w.fMaxPierce - w.fMinPierce) * u) * scale;
  float slash = (w.fMinSlash + (w.fMaxSlash - w.fMinSlash) * u) * scale;
  float blunt = (w.fMinBlunt + (w.fMaxBlunt - w.fMinBlunt) * u) * scale;
  float gp = 0.0f, gs = 0.0f, gb = 0.0f;
  if (armour && armour->bPresent) {
    // Capped above so a piece can absorb a damage type whole; below 0 it
    // makes the wearer more vulnerable, which the tables use.
    gp = std::fmin(armour->fPierce * armour->fMultiplier, 1.0f);
    gs = std::fmin(armour->fSlash * armour->fMultiplier, 1.0f);
    gb = std::fmin(armour->fBlunt * armour->fMultiplier, 1.0f);
  }
  return pierce * (1.0f - gp) + slash * (1.0f - gs) + blunt * (1.0f - gb);
}

void RollStrike(const CGameRules& rules, const AttackInfo& attack, const WeaponAttack& w,
                const StrikeAttacker& attacker, const StrikeDefender& defender, PendingHit& hit) {
  hit.bLanded = false;
  hit.fDamage = 0.0f;
  if (attack.bKillingMove) {
    hit.bLanded = defender.fHealthFraction <= 0.3f || attacker.bTeam1;
    hit.fDamage = kKillingMoveDamage;
    return;
  }
  // Drawn before the weapon and hit checks, so a strike that misses uses up this draw too.
  float u = DrawFraction();
  hit.bShieldBlocked = false;
  hit.bDefended = false;
  if (!attacker.bHasWeapon) return;

  float c = ComputeHitChance(rules, attack, attacker);
  if (plat::Rand() >= ChanceThreshold(c)) return;

  // Stays -1 for an unblockable strike or one from behind: its threshold is -32767, which a draw
  // of 0 or more always exceeds, so the strike lands.
  float d = -1.0f;
  if (attack.bBlockable && IsInFrontOf(attacker.vPosition, defender.transform)) {
    d = ComputeDodgeChance(rules, defender);
    if (defender.bShieldReady) {
      int r = plat::Rand();
      if (r <= ChanceThreshold(defender.fShieldMultiplier * defender.fBlockChance)) hit.bShieldBlocked = true;
    }
  }
  // A shield block takes no dodge draw and leaves bLanded false from the top.
  if (!hit.bShieldBlocked) {
    int r = plat::Rand();
    hit.bLanded = r > ChanceThreshold(d);
  }
  // Reached only once the hit roll has passed, so a plain miss does not count as defended.
  hit.bDefended = !hit.bLanded;
  if (!hit.bLanded) return;

  const StrikeArmour* armour = nullptr;
  // Armour-piercing attacks skip the location draw as well; a type outside the range leaves armour
  // null and the damage unreduced.
  if (!attack.bPierceArmor) {
    int type = ChooseHitArmourType(rules);
    if (type >= 0 && type < kEquipTypeCount) armour = &defender.armour[type];
  }
  hit.fDamage = ComputeStrikeDamage(rules, attack, w, attacker, u, armour);
}

float ComputeTimeToImpact(const AttackInfo& attack, const WeaponAttack& w, bool ranged, int strike,
                          float clipLength) {
  float delay = static_cast<float>(strike) * attack.fInterAttackDelay;
  if (ranged) return delay + w.fProjectileReleaseTime;
  // fTimeOfImpact is a fraction of the clip: 0.5 of a 1.2 s clip gives 0.6 s, to which the
  // strike's delay is added.
  return clipLength * w.fTimeOfImpact + delay;
}

bool IsInAttackArea(const AttackInfo& attack, const TVector3& attackerPosition, const TVector3& attackerForward,
                    const TVector3& targetPosition) {
  TVector3 q = targetPosition - attackerPosition;
  float d2 = q.LengthSquared();
  float r0 = attack.fAttackAreaRadiusStart, r1 = attack.fAttackAreaRadiusEnd;
  if (d2 < r0 * r0 || d2 > r1 * r1) return false;
  const ArcRange& arc = attack.attackAreaArc;
  // A cosine of -1 or less is the full circle, so the distance ring alone decides.
  if (arc.fCosine <= -1.0f) return true;
  float len = std::sqrt(d2);
  // A target on the attacker's own spot has no direction: inside any arc.
  if (len == 0.0f) return true;
  TVector3 centre = attackerForward * arc.mRotation;
  return centre.Dot(q * (1.0f / len)) >= arc.fCosine;
}

bool IsInDefenderArc(const AttackInfo& attack, const TVector3& attackerPosition, const TVector3& targetPosition,
                     const TVector3& targetForward) {
  const ArcRange& arc = attack.defenderArc;
  if (arc.fCosine <= -1.0f) return true;
  TVector3 p = attackerPosition - targetPosition;
  p.Normalize();
  TVector3 centre = targetForward * arc.mRotation;
  return centre.Dot(p) >= arc.fCosine;
}

bool ArcFacesForward(const AttackInfo& attack) { return attack.defenderArc.mRotation.rows[0].x > 0.0f; }

bool IsFacing(const TTransform& fighter, const TVector3& targetPosition, float targetRadius) {
  TVector3 l;
  fighter.InverseTransformPoint(l, targetPosition);
  // Must come before the ratio test: behind the fighter the ratio is negative and would pass.
  if (l.x < 0.0f) return false;
  if (ApproxVectorLength(l) <= 2.0f * targetRadius) return true;
  // At 10 ahead the target may be just under 1 to the side; l.z plays no part here.
  return std::fabs(l.y) / l.x < 0.1f;
}
