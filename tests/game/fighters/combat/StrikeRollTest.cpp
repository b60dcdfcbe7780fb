/*
 * Checks how a strike is decided, from the separate chance, damage, timing and target formulas up
 * to a whole RollStrike. The random tests rest on the generator being repeatable: they seed it,
 * note the coming draws, seed it again with the same value and let the code consume them. Both the
 * order and the number of draws are thereby part of what is tested, and an extra or swapped draw
 * breaks the replay. The results are read from the PendingHit that RollStrike fills in.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "game/fighters/combat/StrikeRoll.h"
#include "game/rules/GameRules.h"
#include "game/rules/tables/AttackInfo.h"
#include "platform/PlatformRandom.h"

namespace {

std::vector<int> NextDraws(uint32_t seed, int n) {
  // This moves the shared generator on by n draws, so a caller has to seed it again before running
  // the code under test.
  plat::SRand(seed);
  std::vector<int> v;
  for (int i = 0; i < n; ++i) v.push_back(plat::Rand());
  return v;
}

WeaponAttack MakeWeaponAttack() {
  WeaponAttack w;
  w.fMinPierce = 10.0f;
  w.fMaxPierce = 20.0f;
  w.fMinBlunt = 4.0f;
  w.fMaxBlunt = 8.0f;
  return w;
}

TEST(StrikeChances, HitAndDodgeFollowTheFactorRule) {
  CGameRules rules;
  AttackInfo attack;
  struct {
    int skill;
    float bonus;
    std::vector<float> effects;
    float expected;
  } hits[] = {
      {10, -1.0f, {}, 0.25f},           // base skill, bonus ignored
      {14, 0.5f, {}, 0.225f},           // 0.45 scaled
      {14, 2.0f, {}, 1.0f},             // 0.45 moved all the way up
      {12, 1.5f, {}, 0.35f + 0.65f * 0.5f},
      {12, 1.0f, {-1.0f, 0.5f}, 0.175f},  // an effect without a record counts as -1
      {2, 1.0f, {}, -0.15f},            // low skill may go negative: never hits
  };
  // In these rows a skill point is worth 0.05, with 0.25 at skill 10. A factor below 1 multiplies
  // the chance (0.45 x 0.5 = 0.225), while one above 1 closes part of the gap to certainty: 0.35 +
  // 0.65 x 0.5 = 0.675. A factor of -1 is passed over.
  for (const auto& c : hits) {
    attack.fAttackBonusFactor = c.bonus;
    StrikeAttacker a;
    a.iWeaponSkill = c.skill;
    a.pAttackFactors = c.effects.data();
    a.iAttackFactorCount = static_cast<int>(c.effects.size());
    EXPECT_NEAR(ComputeHitChance(rules, attack, a), c.expected, 1e-6) << c.skill << " " << c.bonus;
  }

  StrikeDefender d;
  d.iAgility = 12;
  EXPECT_NEAR(ComputeDodgeChance(rules, d), 0.3f, 1e-6);
  d.fDefenceWindowFactor = 1.5f;
  EXPECT_NEAR(ComputeDodgeChance(rules, d), 0.3f, 1e-6);  // window closed
  // The window factor counts only while window time is left: 0.3 + 0.7 x 0.5 = 0.65. The defend
  // factor of 0.5 below then halves that to 0.325.
  d.fDefenceWindowTime = 0.2f;
  EXPECT_NEAR(ComputeDodgeChance(rules, d), 0.65f, 1e-6);
  float defend[] = {0.5f};
  d.pDefendFactors = defend;
  d.iDefendFactorCount = 1;
  EXPECT_NEAR(ComputeDodgeChance(rules, d), 0.325f, 1e-6);
}

TEST(StrikeDamage, ArmourAndStrengthByHand) {
  CGameRules rules;
  AttackInfo attack;
  WeaponAttack w = MakeWeaponAttack();
  StrikeAttacker a;
  a.iStrength = 14;  // factor 1.2
  // u 0.5: pierce 15 and blunt 6, times 1.2: 18 and 7.2.
  struct {
    StrikeArmour armour;
    float expected;
  } cases[] = {
      {{false, 0.9f, 0.9f, 0.9f, 1.0f}, 25.2f},  // nothing worn there
      {{true, 0.5f, 0.0f, 1.5f, 1.0f}, 9.0f},    // blunt absorbed whole (capped at 1)
      {{true, 0.25f, 0.0f, 0.0f, 2.0f}, 9.0f + 7.2f},  // the multiplier scales the defence
      {{true, 0.0f, 0.0f, -0.5f, 1.0f}, 18.0f + 10.8f},  // negative defence adds damage
  };
  // Pierce and blunt are reduced separately, then added. In the third row 0.25 x 2 takes half of
  // the 18 pierce and leaves the 7.2 blunt whole; in the last, -0.5 turns 7.2 into 10.8.
  for (const auto& c : cases)
    EXPECT_NEAR(ComputeStrikeDamage(rules, attack, w, a, 0.5f, &c.armour), c.expected, 1e-4);

  // The damage factor 0.5 and weapon multiplier 2.0 cancel out, leaving strength and quality. A
  // null armour pointer means no reduction.
  attack.fDamageFactor = 0.5f;
  a.fWeaponMultiplier = 2.0f;
  a.fWeaponQuality = 1.5f;
  EXPECT_NEAR(ComputeStrikeDamage(rules, attack, w, a, 1.0f, nullptr), (20.0f + 8.0f) * 1.2f * 1.5f, 1e-4);
}

TEST(StrikeDamage, ZeroChancesMeetTheLegs) {
  CGameRules rules;
  for (uint32_t seed = 1; seed < 50; ++seed) {
    // With each chance at zero no other piece can be picked, so the legs are what remains whatever
    // the draw.
    plat::SRand(seed);
    EXPECT_EQ(ChooseHitArmourType(rules), kEquipLeg);
  }
  rules.fChanceAttackHead = 1.0f;  // a fraction is at most 1.0: r < 1.0 but for the top draw
  plat::SRand(3);
  EXPECT_EQ(ChooseHitArmourType(rules), kEquipHelm);
}

// Replays the draws of one strike by hand: damage fraction, hit, shield,
// dodge, armour piece.
TEST(StrikeRoll, FollowsTheDrawsInOrder) {
  CGameRules rules;
  rules.fChanceAttackHead = 0.5f;
  AttackInfo attack;
  attack.fAttackBonusFactor = 1.0f;
  WeaponAttack w = MakeWeaponAttack();
  StrikeAttacker a;
  a.iWeaponSkill = 20;  // hit chance 0.75
  a.vPosition = TVector3(2, 0, 0);  // ahead of the defender
  StrikeDefender d;
  d.iAgility = 10;  // dodge 0.2
  d.bShieldReady = true;
  d.fBlockChance = 0.3f;
  // The helm halves the damage and the leg piece takes nothing off, so fDamage reveals which piece
  // the last draw chose.
  d.armour[kEquipHelm] = {true, 0.5f, 0.5f, 0.5f, 1.0f};
  d.armour[kEquipLeg] = {true, 0.0f, 0.0f, 0.0f, 1.0f};

  int landed = 0, blocked = 0, dodged = 0, missed = 0;
  for (uint32_t seed = 1; seed <= 300; ++seed) {
    std::vector<int> r = NextDraws(seed, 5);
    plat::SRand(seed);
    PendingHit hit;
    RollStrike(rules, attack, w, a, d, hit);
    float u = r[0] / 32767.0f;
    // The comparisons differ at the edge: a draw equal to the threshold misses here, but succeeds
    // for the shield and the dodge below. An early outcome leaves the later draws unused.
    if (r[1] >= ChanceThreshold(0.75f)) {
      EXPECT_FALSE(hit.bLanded);
      EXPECT_FALSE(hit.bDefended);
      ++missed;
      continue;
    }
    if (r[2] <= ChanceThreshold(0.3f)) {
      EXPECT_TRUE(hit.bShieldBlocked) << seed;
      EXPECT_TRUE(hit.bDefended);
      EXPECT_FALSE(hit.bLanded);
      ++blocked;
      continue;
    }
    EXPECT_FALSE(hit.bShieldBlocked);
    if (r[3] <= ChanceThreshold(0.2f)) {
      EXPECT_FALSE(hit.bLanded) << seed;
      EXPECT_TRUE(hit.bDefended);
      ++dodged;
      continue;
    }
    ASSERT_TRUE(hit.bLanded) << seed;
    EXPECT_FALSE(hit.bDefended);
    // With u = 0.5 this is 15 + 6 = 21, or 10.5 on the helm. No strength factor appears, so the
    // default strength has to be neutral.
    float full = (10.0f + 10.0f * u) + (4.0f + 4.0f * u);
    float expected = r[4] / 32767.0f < 0.5f ? full * 0.5f : full;
    EXPECT_NEAR(hit.fDamage, expected, 1e-3) << seed;
    ++landed;
  }
  // Every outcome shows up over the seeds.
  EXPECT_GT(landed, 0);
  EXPECT_GT(blocked, 0);
  EXPECT_GT(dodged, 0);
  EXPECT_GT(missed, 0);
}

TEST(StrikeRoll, NeverDefendedFromBehindOrWhenUnblockable) {
  CGameRules rules;
  AttackInfo attack;  // bonus 2.0 with skill 30: hit chance 1
  WeaponAttack w = MakeWeaponAttack();
  StrikeAttacker a;
  a.iWeaponSkill = 30;
  StrikeDefender d;
  d.iAgility = 30;  // would dodge always
  d.bShieldReady = true;
  d.fBlockChance = 1.0f;
  struct {
    bool blockable;
    TVector3 attacker;
  } cases[] = {{true, {-1.0f, 0.5f, 0}}, {false, {1.0f, 0, 0}}};
  // The first attacker stands behind a defender who faces +x; the second stands in front but can't
  // be blocked. Either condition alone must switch off both shield and dodge, which would
  // otherwise succeed.
  for (const auto& c : cases) {
    attack.bBlockable = c.blockable;
    a.vPosition = c.attacker;
    for (uint32_t seed = 1; seed <= 100; ++seed) {
      plat::SRand(seed);
      PendingHit hit;
      RollStrike(rules, attack, w, a, d, hit);
      EXPECT_TRUE(hit.bLanded) << seed;
      EXPECT_FALSE(hit.bDefended);
    }
  }
  // Ahead and blockable the same defender always stops it.
  attack.bBlockable = true;
  a.vPosition = TVector3(1, 0, 0);
  plat::SRand(7);
  PendingHit hit;
  RollStrike(rules, attack, w, a, d, hit);
  EXPECT_TRUE(hit.bShieldBlocked);
  EXPECT_FALSE(hit.bLanded);
}

TEST(StrikeRoll, KillingMoveDrawsNothing) {
  CGameRules rules;
  AttackInfo attack;
  attack.bKillingMove = true;
  WeaponAttack w;
  struct {
    bool team1;
    float health;
    bool lands;
  } cases[] = {{true, 1.0f, true}, {false, 1.0f, false}, {false, 0.3f, true}, {false, 0.31f, false}};
  // An attacker with bTeam1 set lands at full health; the other one needs the victim at 0.3 or
  // below. The killing damage is filled in even when the move fails, so readers must look at
  // bLanded too.
  for (const auto& c : cases) {
    StrikeAttacker a;
    a.bTeam1 = c.team1;
    StrikeDefender d;
    d.fHealthFraction = c.health;
    int first = NextDraws(11, 1)[0];
    plat::SRand(11);
    PendingHit hit;
    RollStrike(rules, attack, w, a, d, hit);
    EXPECT_EQ(hit.bLanded, c.lands) << c.team1 << " " << c.health;
    EXPECT_EQ(hit.fDamage, kKillingMoveDamage);
    EXPECT_TRUE(hit.IsKillingMove());
    // Getting the seed's first draw here proves that RollStrike consumed none.
    EXPECT_EQ(plat::Rand(), first);
  }
}

TEST(StrikeRoll, WithoutAWeaponMissesAfterTheDamageDraw) {
  CGameRules rules;
  AttackInfo attack;
  WeaponAttack w = MakeWeaponAttack();
  StrikeAttacker a;
  a.bHasWeapon = false;
  a.iWeaponSkill = 30;
  StrikeDefender d;
  // If this is the next draw after RollStrike, exactly one was used: the damage fraction. The
  // rolled damage is still dropped, as fDamage ends at 0.
  int second = NextDraws(5, 2)[1];
  plat::SRand(5);
  PendingHit hit;
  RollStrike(rules, attack, w, a, d, hit);
  EXPECT_FALSE(hit.bLanded);
  EXPECT_EQ(hit.fDamage, 0.0f);
  EXPECT_EQ(plat::Rand(), second);
}

TEST(StrikeTiming, ImpactTimes) {
  AttackInfo attack;
  attack.fInterAttackDelay = 0.25f;
  WeaponAttack w;
  w.fTimeOfImpact = 0.45f;
  w.fProjectileReleaseTime = 0.0f;
  EXPECT_FLOAT_EQ(ComputeTimeToImpact(attack, w, true, 0, 2.0f), 0.0f);  // never takes place
  EXPECT_FLOAT_EQ(ComputeTimeToImpact(attack, w, true, 2, 2.0f), 0.5f);
  // The impact fraction is scaled by the last argument, 0.45 x 2.0 = 0.9, and one delay of 0.25 is
  // added. In the line above, the result is two delays and nothing else.
  EXPECT_FLOAT_EQ(ComputeTimeToImpact(attack, w, false, 1, 2.0f), 0.9f + 0.25f);
  EXPECT_FLOAT_EQ(ComputeTimeToImpact(attack, w, false, 0, 0.0f), 0.0f);  // a missing clip
}

TEST(StrikeTargets, AreaBandArcsAndFacing) {
  AttackInfo attack;
  attack.fAttackAreaRadiusStart = 1.0f;
  attack.fAttackAreaRadiusEnd = 3.0f;
  attack.attackAreaArc.Set(true, -45.0f, true, 45.0f);
  TVector3 origin(0, 0, 0), forward(1, 0, 0);
  struct {
    TVector3 target;
    bool inside;
  } area[] = {{{2, 0, 0}, true}, {{0.5f, 0, 0}, false}, {{3.5f, 0, 0}, false},
              {{2, 1.9f, 0}, true}, {{1, 2, 0}, false}, {{-2, 0, 0}, false}};
  // Distance and angle must both fit: (2, 1.9) is 2.76 away at about 43.5 degrees and counts,
  // while (1, 2) is inside the band but at about 63 degrees.
  for (const auto& c : area)
    EXPECT_EQ(IsInAttackArea(attack, origin, forward, c.target), c.inside) << c.target.x << "," << c.target.y;

  // A defender arc on the left flank only: from 45 to 135 degrees.
  attack.defenderArc.Set(true, 45.0f, true, 135.0f);
  EXPECT_TRUE(IsInDefenderArc(attack, TVector3(0, 3, 0), origin, forward));
  EXPECT_FALSE(IsInDefenderArc(attack, TVector3(3, 0, 0), origin, forward));
  EXPECT_FALSE(IsInDefenderArc(attack, TVector3(0, -3, 0), origin, forward));
  AttackInfo open;
  EXPECT_TRUE(IsInDefenderArc(open, TVector3(-3, 0, 0), origin, forward));
  EXPECT_TRUE(ArcFacesForward(open));
  AttackInfo behind;
  // This arc is centred straight behind and runs across the 180 degree seam.
  behind.defenderArc.Set(true, 150.0f, true, 210.0f);
  EXPECT_FALSE(ArcFacesForward(behind));

  TTransform me = TTransform::Identity();
  struct {
    TVector3 target;
    float radius;
    bool facing;
  } facing[] = {{{5, 0.4f, 0}, 0.5f, true},  {{5, 1.0f, 0}, 0.5f, false}, {{0.5f, 0.4f, 0}, 0.5f, true},
                {{-0.1f, 0, 0}, 5.0f, false}, {{0, 0, 0}, 0.5f, true}};
  // Facing is judged by sideways distance, not by angle: (0.5, 0.4) is about 39 degrees off yet
  // within the radius 0.5. A target behind fails even with radius 5, and one at the same spot
  // passes.
  for (const auto& c : facing) EXPECT_EQ(IsFacing(me, c.target, c.radius), c.facing) << c.target.x;
}

}  // namespace
