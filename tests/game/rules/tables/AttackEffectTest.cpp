/*
 * Checks how attacks and effects are read from their ini files and the arithmetic they feed. Small
 * files written to a temporary rules folder leave keys out on purpose, so the defaults and the
 * values derived from other keys become visible. The arc tests work on ArcRange directly, first on
 * the cosine and rotation it stores and then on the directions it accepts. For effects, the target
 * number decides which class a record gets, and so which cast is allowed.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "game/rules/GameRules.h"
#include "game/rules/tables/RulesFixture.h"

namespace {

constexpr float kDeg = 3.14159265f / 180.0f;

TEST(AttackArc, AnglesToRotationAndCosine) {
  // The stored cosine is that of half the arc's width, and the rotation is minus its centre. For
  // 90 with no finish, the arc runs to 360: half width (360 - 90) / 2 = 135, centre (90 + 360) / 2
  // = 225. A half width of 180 or more leaves the whole circle, with cosine -1 and no rotation.
  struct {
    bool hasStart;
    float start;
    bool hasFinish;
    float finish;
    float cosine;
    float rotation;  // degrees about the vertical axis
  } cases[] = {
      {false, 0, false, 0, -1.0f, 0},                        // no keys: whole circle
      {true, 90, false, 0, std::cos(135 * kDeg), -225},      // missing finish is a full turn
      {true, 0, true, 360, -1.0f, 0},                        // h exactly pi is not below it
      {true, -45, true, 45, std::cos(45 * kDeg), 0},
      {true, 120, true, 240, std::cos(60 * kDeg), -180},
      {false, 0, true, 90, std::cos(45 * kDeg), -45},        // missing start counts as 0
  };
  for (const auto& c : cases) {
    ArcRange arc;
    arc.Set(c.hasStart, c.start, c.hasFinish, c.finish);
    EXPECT_NEAR(arc.fCosine, c.cosine, 1e-5) << c.start << " " << c.finish;
    float x = c.rotation * kDeg;
    // Compared by cosine and sine, so that angles a full turn apart, such as -225 and 135, count
    // as equal.
    EXPECT_NEAR(arc.mRotation.Get(0, 0), std::cos(x), 1e-5);
    EXPECT_NEAR(arc.mRotation.Get(0, 1), -std::sin(x), 1e-5);
    EXPECT_NEAR(arc.mRotation.Get(1, 0), std::sin(x), 1e-5);
    EXPECT_NEAR(arc.mRotation.Get(2, 2), 1.0f, 1e-6);
  }
}

TEST(AttackArc, ContainsMeasuresAroundTheTurnedForwardAxis) {
  const TVector3 forward(1, 0, 0);
  ArcRange front;
  front.Set(true, -45, true, 45);
  // Seen from above, (1, 0.5) lies about 27 degrees off forward, inside the half width of 45. The
  // next two lie 90 and 180 degrees off.
  EXPECT_TRUE(front.Contains(forward, TVector3(1, 0.5f, 3)));  // height is ignored
  EXPECT_FALSE(front.Contains(forward, TVector3(0, 1, 0)));
  EXPECT_FALSE(front.Contains(forward, TVector3(-1, 0, 0)));

  ArcRange behind;
  behind.Set(true, 120, true, 240);
  // The arc is centred on 180 degrees with a half width of 60, and this direction is about 11
  // degrees from straight back.
  EXPECT_TRUE(behind.Contains(forward, TVector3(-1, 0.2f, 0)));
  EXPECT_FALSE(behind.Contains(forward, TVector3(1, 0, 0)));

  ArcRange left;  // 0..90: centred 45 degrees towards +y
  left.Set(true, 0, true, 90);
  EXPECT_TRUE(left.Contains(forward, TVector3(1, 1, 0)));
  EXPECT_FALSE(left.Contains(forward, TVector3(1, -1, 0)));

  // An arc on which Set was never called accepts all directions.
  ArcRange whole;
  EXPECT_TRUE(whole.Contains(forward, TVector3(-1, -1, 0)));
}

TEST(AttackInfoRead, DefaultsDerivedValuesAndEffects) {
  CRulesFolder folder;
  folder.Write("Attacks.ini",
               "[General]\nNumAttacks=3\n"
               "[Attack0]\n"
               "[Attack1]\nName=Cleave\nDefenceFactor=0.4\nAttackAreaRadiusStart=1\nAttackAreaRadiusEnd=2.5\n"
               "NumEffects=2\nEffect0=3\nKillingMove=1\nBlockable=0\nDefenderThetaStart=90\nRepeat=1\n"
               "[Attack2]\nDefenceFactor=0.4\nFailureDefenceFactor=0.9\nMaxTargets=0\n");
  folder.Load();
  const CGameRules& r = CGameRules::Get();
  ASSERT_EQ(r.vAttackTypes.size(), 3u);
  // An empty section, so all its values are defaults or derived from defaults.
  const AttackInfo& d = *r.vAttackTypes[0];
  EXPECT_TRUE(d.bBlockable);
  EXPECT_FLOAT_EQ(d.fAttackBonusFactor, 2.0f);
  EXPECT_FLOAT_EQ(d.fFailureDefenceFactor, 1.0f);  // takes the defence factor
  // The radius is kept squared: the default outer radius is 3.
  EXPECT_FLOAT_EQ(d.fOuterRadiusSquared, 9.0f);
  EXPECT_TRUE(d.attackAreaArc.IsWholeCircle());
  EXPECT_TRUE(d.defenderArc.IsWholeCircle());
  EXPECT_EQ(d.iMaxTargets, -1);
  EXPECT_EQ(d.iNumAttacks, 1);
  EXPECT_EQ(d.iKillMoveBaseWeaponSkill, 15);
  EXPECT_TRUE(d.bUseableWhileUnderAttack);
  EXPECT_TRUE(d.viEffects.empty());
  EXPECT_FALSE(d.bRepeat);

  const AttackInfo& c = *r.vAttackTypes[1];
  EXPECT_EQ(c.sName, "Cleave");
  EXPECT_FLOAT_EQ(c.fFailureDefenceFactor, 0.4f);
  // IsInReach takes a squared distance, which spares the caller a square root. Radii 1 and 2.5
  // give the limits 1 and 6.25.
  EXPECT_TRUE(c.IsInReach(1.0f));  // both ends included
  EXPECT_TRUE(c.IsInReach(6.25f));
  EXPECT_FALSE(c.IsInReach(0.99f));
  EXPECT_FALSE(c.IsInReach(6.26f));
  EXPECT_EQ(c.viEffects, (std::vector<int>{3, -1}));  // a missing Effect%d reads -1
  EXPECT_TRUE(c.bKillingMove);
  EXPECT_TRUE(c.bRepeat);
  EXPECT_FALSE(c.bBlockable);
  // The start of 90 without a finish runs to 360, so the half width is 135 degrees.
  EXPECT_NEAR(c.defenderArc.fCosine, std::cos(135 * kDeg), 1e-5);

  EXPECT_FLOAT_EQ(r.vAttackTypes[2]->fFailureDefenceFactor, 0.9f);
  // A written 0 is kept as 0 and is not the same as a missing key, which reads -1.
  EXPECT_EQ(r.vAttackTypes[2]->iMaxTargets, 0);
}

TEST(AttackInfoRead, BonusFactorMovesTheHitChance) {
  struct {
    float chance, factor, expected;
  } cases[] = {{0.4f, -1.0f, 0.4f}, {0.4f, 0.5f, 0.2f}, {0.4f, 1.0f, 0.4f}, {0.4f, 1.5f, 0.7f}, {0.4f, 2.0f, 1.0f}};
  for (const auto& c : cases) EXPECT_FLOAT_EQ(ApplyChanceFactor(c.chance, c.factor), c.expected) << c.factor;
}

TEST(EffectRead, TargetDecidesTheClass) {
  struct {
    int target;
    EffectClass cls;
    int pieces;
  } cases[] = {{0, EffectClass::Fighter, 0},   {4, EffectClass::Fighter, 0},   {1, EffectClass::Equipment, 5},
               {2, EffectClass::Equipment, 1}, {3, EffectClass::Equipment, 1}, {5, EffectClass::Equipment, 1},
               {9, EffectClass::Equipment, 1}, {10, EffectClass::Plain, 0},    {-1, EffectClass::Plain, 0}};
  for (const auto& c : cases) {
    // Five entries are enough because target 1, the widest, fills in five equipment types; the
    // single-piece targets fill in one.
    int types[5];
    EXPECT_EQ(GetEffectClassForTarget(c.target), c.cls) << c.target;
    EXPECT_EQ(GetEffectEquipmentTypes(c.target, types), c.pieces) << c.target;
  }
  int types[5];
  ASSERT_EQ(GetEffectEquipmentTypes(2, types), 1);
  EXPECT_EQ(types[0], kEquipWeapon);
  ASSERT_EQ(GetEffectEquipmentTypes(8, types), 1);
  EXPECT_EQ(types[0], kEquipArm);
}

TEST(EffectRead, RecordsFromTheFile) {
  CRulesFolder folder;
  folder.Write("Effects.ini",
               "[General]\nNumEffects=4\n"
               "[Effect0]\nName=Bleed\nDamageOverTime=2.5\nMaxDuration=3\n"
               "[Effect1]\nTarget=12\nName=Nothing\n"
               "[Effect2]\nTarget=6\nEffectivenessMultiplyer=0.5\n"
               "[Effect3]\nTarget=4\nEffectEventID=0\nChanceOfSuccess=0.25\n");
  folder.Load();
  const CGameRules& r = CGameRules::Get();
  ASSERT_EQ(r.vEffects.size(), 4u);
  // The class must be asserted before the static_cast, which does no check of its own. Effect0 has
  // no Target key, so it reads 0 and becomes a fighter effect.
  ASSERT_EQ(r.vEffects[0]->GetClass(), EffectClass::Fighter);
  const auto& bleed = static_cast<const CSarvokEffectInfo&>(*r.vEffects[0]);
  EXPECT_EQ(bleed.iTarget, 0);
  // The file has no key of this name; the flag is derived from the other values, and Effect1, with
  // neither damage over time nor a duration, is not timed.
  EXPECT_TRUE(bleed.bTimed);
  EXPECT_EQ(bleed.iEffectEventID, -1);  // missing key
  EXPECT_FLOAT_EQ(bleed.fDamageOverTime, 2.5f);
  EXPECT_FLOAT_EQ(bleed.fAttackFactor, -1.0f);
  EXPECT_EQ(r.vEffects[1]->GetClass(), EffectClass::Plain);
  EXPECT_EQ(r.vEffects[1]->sName, "Nothing");
  EXPECT_FALSE(r.vEffects[1]->bTimed);
  ASSERT_EQ(r.vEffects[2]->GetClass(), EffectClass::Equipment);
  EXPECT_FLOAT_EQ(static_cast<const CEquipmentEffectInfo&>(*r.vEffects[2]).fEffectivenessMultiplyer, 0.5f);
  ASSERT_EQ(r.vEffects[3]->GetClass(), EffectClass::Fighter);
  // Event 0 is a valid number and has to stay apart from the -1 of a missing key.
  EXPECT_EQ(static_cast<const CSarvokEffectInfo&>(*r.vEffects[3]).iEffectEventID, 0);
  EXPECT_FLOAT_EQ(r.vEffects[3]->fChanceOfSuccess, 0.25f);
}

}  // namespace
