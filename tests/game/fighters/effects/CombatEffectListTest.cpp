/*
 * Exercises the list of effects that a fighter or a piece of equipment carries: how repeats merge,
 * how time or an initiator's death ends an entry, and how an attack hands effects out. The first
 * tests use a bare CombatEffectList. The later ones step fighters in a test world, where an
 * effect's influence on triggers and attack rate shows. Effects are passed to Add as raw pointers
 * and not deleted here, whether the list keeps them or not.
 */
#include <gtest/gtest.h>

#include "game/fighters/effects/CombatEffect.h"
#include "game/rules/tables/AttackInfo.h"
#include "game/fighters/equipment/SarvokEquipment.h"
#include "platform/PlatformRandom.h"
#include "support/FighterTestWorld.h"

namespace {

// Equal bounds give a fixed duration, different ones a random duration between them, and -1 for
// both an effect without a time limit.
CSarvokEffectInfo Timed(float minimum, float maximum, int additive) {
  CSarvokEffectInfo e;
  e.fMinDuration = minimum;
  e.fMaxDuration = maximum;
  e.iEffectAdditive = additive;
  return e;
}

TEST(CombatEffectList, MergesRepeatsByTheirAdditivity) {
  struct Case {
    int additive;
    int secondInitiator;
    size_t want;
  } cases[] = {{0, 7, 1}, {0, 5, 1}, {1, 5, 2}, {2, 5, 1}, {2, 7, 2}};
  // The first effect comes from initiator 5. Additivity 0 merges whoever strikes next, 1 stacks
  // even for the same initiator, and 2 merges for the same initiator but stacks for another. Add
  // returns true when the effect gets an entry of its own, false when it is merged.
  for (const Case& c : cases) {
    const CSarvokEffectInfo info = Timed(1.0f, 1.0f, c.additive);
    CombatEffectList list;
    EXPECT_TRUE(list.Add(new CSarvokCombatEffect(5, -1, &info)));
    const bool taken = list.Add(new CSarvokCombatEffect(c.secondInitiator, -1, &info));
    EXPECT_EQ(taken, c.want == 2) << c.additive << " " << c.secondInitiator;
    EXPECT_EQ(list.Size(), c.want) << c.additive << " " << c.secondInitiator;
  }
}

TEST(CombatEffectList, ARefreshKeepsTheLongerTimeAndItsInitiator) {
  const CSarvokEffectInfo info = Timed(0.0f, 10.0f, 0);
  CombatEffectList list;
  plat::SRand(1);
  list.Add(new CSarvokCombatEffect(1, -1, &info));
  const float first = list.At(0)->fRemainingTime;
  // Add later strikes until one lasts longer: it moves the time up and
  // takes the credit; a shorter one changes nothing.
  for (int i = 0; i < 50; ++i) {
    // The entry is changed in place by a merge, so its values have to be copied before Add.
    const float before = list.At(0)->fRemainingTime;
    const int before_initiator = list.At(0)->iInitiatorId;
    EXPECT_FALSE(list.Add(new CSarvokCombatEffect(100 + i, -1, &info)));
    const float after = list.At(0)->fRemainingTime;
    if (after > before) {
      EXPECT_EQ(list.At(0)->iInitiatorId, 100 + i);
    } else {
      EXPECT_EQ(after, before);
      EXPECT_EQ(list.At(0)->iInitiatorId, before_initiator);
    }
  }
  EXPECT_GE(list.At(0)->fRemainingTime, first);
  EXPECT_EQ(list.Size(), 1u);
}

TEST(CombatEffectList, TimedEffectsRunOutUntimedOnesStay) {
  // The effects keep pointers to these records, as the pInfo check shows, so the records are
  // declared before the list and outlive it.
  const CSarvokEffectInfo timed = Timed(0.5f, 0.5f, 1), untimed = Timed(-1.0f, -1.0f, 1);
  CombatEffectList list;
  list.Add(new CSarvokCombatEffect(-1, -1, &timed));
  list.Add(new CSarvokCombatEffect(-1, -1, &untimed));
  // A null effect and an effect without a record are both refused and leave the size alone.
  EXPECT_FALSE(list.Add(nullptr));
  EXPECT_FALSE(list.Add(new CSarvokCombatEffect(-1, -1, nullptr)));
  EXPECT_EQ(list.Size(), 2u);
  for (int i = 0; i < 10; ++i) list.Update(0.1f);
  ASSERT_EQ(list.Size(), 1u);
  EXPECT_EQ(list.At(0)->pInfo, &untimed);
  for (int i = 0; i < 100; ++i) list.Update(1.0f);
  EXPECT_EQ(list.Size(), 1u);
  list.Clear();
  EXPECT_TRUE(list.Empty());
}

TEST_F(FighterWorldTest, AnEffectEndsWithItsInitiatorsDeath) {
  CSarvokAvatar* attacker = Standing(fightertest::Record(10, false), {-5, 0, 0});
  CSarvokAvatar* target = Standing(fightertest::Record(10, false), {5, 0, 0});
  CSarvokEffectInfo info = Timed(-1.0f, -1.0f, 0);
  info.bEndsOnInitiatorDeath = true;
  target->fighterEffects.Add(new CSarvokCombatEffect(attacker->GetObjectId(), target->GetObjectId(), &info));
  Step(target, 3);
  EXPECT_EQ(target->fighterEffects.Size(), 1u);
  // Dead, with its death clip still playing: the effect goes on.
  attacker->SetDamage(attacker->fMaxDamage);
  attacker->pMeshInstance->PlayAnimation(attacker->pMeshInstance->pClipTable->FindClip("Death"), 0.0f, 0.0f, true,
                                         nullptr, 1.0f);
  Step(attacker, 1);
  Step(target, 1);
  EXPECT_EQ(target->fighterEffects.Size(), 1u);
  // These steps let the death clip run out. The effect goes when the target itself is stepped
  // afterwards, since its own update looks at the initiator.
  Step(attacker, 60);
  Step(target, 1);
  EXPECT_EQ(target->fighterEffects.Size(), 0u);

  // A missing initiator ends it at once.
  target->fighterEffects.Add(new CSarvokCombatEffect(9999, target->GetObjectId(), &info));
  Step(target, 1);
  EXPECT_EQ(target->fighterEffects.Size(), 0u);
}

TEST_F(FighterWorldTest, EffectsStartTheirEventChannelAndScaleTheAttackRate) {
  CSarvokAvatar* f = Standing(fightertest::Record(10, false), {0, 0, 0});
  CSarvokEffectInfo info = Timed(1.5f, 1.5f, 0);
  info.iEffectEventID = 125;
  info.fAttackRateMultiplyer = 0.5f;
  f->fighterEffects.Add(new CSarvokCombatEffect(-1, f->GetObjectId(), &info));
  // Adding the effect raises the trigger at once, before any step, and event 125 uses timer slot 5
  // with the effect's duration. The attack rate changes with the next step, and in slot 0 but not
  // slot 1.
  EXPECT_EQ(f->GetTriggerValue(125), 1.0f);
  EXPECT_NEAR(f->fEventTimers[5], 1.5f, 1e-5f);
  Step(f, 1);
  EXPECT_FLOAT_EQ(f->fAttackRateFactor[0], 0.5f);
  EXPECT_FLOAT_EQ(f->fAttackRateFactor[1], 1.0f);
  Step(f, 50);
  EXPECT_EQ(f->fighterEffects.Size(), 0u);
  EXPECT_FLOAT_EQ(f->fAttackRateFactor[0], 1.0f);
  EXPECT_EQ(f->GetTriggerValue(125), 0.0f);
}

}  // namespace

namespace {

template <typename T>
T* AddEffect(int target, bool withDamage, float chance) {
  auto e = std::make_unique<T>();
  e->iTarget = target;
  e->bInitiateWithDamage = withDamage;
  e->fChanceOfSuccess = chance;
  // With additivity 1 a second application would show up as a second entry instead of being merged
  // away.
  e->iEffectAdditive = 1;
  T* raw = e.get();
  // The rules object is shared and owns the record from here on. The position in vEffects is the
  // number that an attack's viEffects refers to, so the order of AddEffect calls matters and the
  // list has to start empty.
  CGameRules::Get().vEffects.push_back(std::move(e));
  return raw;
}

TEST_F(FighterWorldTest, AttackEffectsGoWhereTheirTargetSays) {
  CSarvokAvatar* attacker = AddFighter(fightertest::Record(10, true, true), {-5, 0, 1});
  CSarvokAvatar* target = AddFighter(fightertest::Record(10, true, true), {5, 0, 1});
  AddEffect<CSarvokEffectInfo>(0, false, 1.0f);        // 0: the struck fighter
  AddEffect<CEquipmentEffectInfo>(1, false, 1.0f);     // 1: its five armour pieces
  AddEffect<CSarvokEffectInfo>(4, false, 1.0f);        // 2: the attacker
  AddEffect<CEquipmentEffectInfo>(3, false, 1.0f);     // 3: its shield
  AddEffect<CSarvokEffectInfo>(0, false, 0.0f);        // 4: never (unless the draw is 0)
  AddEffect<CSarvokEffectInfo>(0, true, 1.0f);         // 5: at impact only
  AddEffect<CEquipmentEffectInfo>(0, false, 1.0f);     // 6: a piece record aimed at a fighter
  AttackInfo attack;
  // The last number, 99, is beyond the table and must be skipped. Number 6 pairs an equipment
  // record with a fighter target and must leave no entry on the fighter or its weapon.
  attack.viEffects = {0, 1, 2, 3, 4, 5, 6, 99};
  plat::SRand(7);
  // The final argument picks the phase: 1 starts the effects that don't wait for damage, 0 those
  // that do. The attacker is recorded as initiator on the struck fighter's entry.
  ApplyAttackEffects(attacker, target, &attack, 1);
  EXPECT_EQ(target->fighterEffects.Size(), 1u);
  EXPECT_EQ(attacker->fighterEffects.Size(), 1u);
  EXPECT_EQ(target->fighterEffects.At(0)->iInitiatorId, attacker->GetObjectId());
  for (int type : {kEquipArm, kEquipLeg, kEquipNeck, kEquipHelm, kEquipBody})
    EXPECT_EQ(target->GetEquipment(type)->effects.Size(), 1u) << type;
  EXPECT_EQ(target->pShield->effects.Size(), 1u);
  EXPECT_EQ(target->pWeapon->effects.Size(), 0u);
  EXPECT_EQ(attacker->pShield->effects.Size(), 0u);
  // The impact phase starts only the effect that waits for the damage.
  ApplyAttackEffects(attacker, target, &attack, 0);
  EXPECT_EQ(target->fighterEffects.Size(), 2u);
  EXPECT_EQ(target->pShield->effects.Size(), 1u);
  // With no attacker or no attack the call changes nothing, so the size stays at 2.
  ApplyAttackEffects(nullptr, target, &attack, 0);
  ApplyAttackEffects(attacker, target, nullptr, 0);
  EXPECT_EQ(target->fighterEffects.Size(), 2u);
}

}  // namespace
