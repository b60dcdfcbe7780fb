#include <gtest/gtest.h>

#include <cfloat>

#include "game/fighters/combat/FighterLookup.h"
#include "game/fighters/equipment/SarvokEquipment.h"
#include "support/CombatTestWorld.h"

namespace {

using combattest::CombatWorldTest;

class CombatResolution : public CombatWorldTest {
public:
  // Attacker of team 2 at the origin facing +x, its target a step ahead
  // facing back; the script aimed and its reference fresh.
  void Face(int attackerTeam = 2, int targetTeam = 1) {
    a = AddFighter(attackerTeam, {0, 0, 0}, 0.0f);
    t = AddFighter(targetTeam, {1.2f, 0, 0}, 3.14159265f);
    Aim();
  }
  void Aim() {
    CZubControlAI* ai = AI(a);
    ai->SetAttackTarget(t->GetObjectId());
    ai->target.Refresh();
    Combat().iTargetId = t->GetObjectId();
  }
  CZubAggressiveAI& Combat() { return AI(a)->GetCombat(); }
  // Counts the script's pending hits down until they are all gone.
  void RunHits(float dt = 1.0f / 30.0f) {
    for (int i = 0; i < 200 && !Combat().GetPendingHits().empty(); ++i) Combat().ResolvePendingHits(dt);
  }
  AttackInfo& Attack(int type) { return *CGameRules::Get().vAttackTypes[static_cast<size_t>(type)]; }
  CSarvokWeaponInfo& Sword() { return *CGameRules::Get().vWeapons[0]; }

  CSarvokAvatar* a = nullptr;
  CSarvokAvatar* t = nullptr;
};

TEST_F(CombatResolution, StartAttackQueuesRolledStrikesAndTheyLandAtImpact) {
  Attack(combattest::kPlain).iNumAttacks = 3;
  Attack(combattest::kPlain).fInterAttackDelay = 0.1f;
  Attack(combattest::kPlain).bBlockable = false;
  Face();
  a->record.uWeaponSkills[Sword().iWeaponClass] = 30;  // always hits
  ASSERT_TRUE(Combat().StartAttack());
  const auto& hits = Combat().GetPendingHits();
  ASSERT_EQ(hits.size(), 3u);
  // No clip on the body: the strikes fall at the weapon duration's fraction.
  EXPECT_NEAR(hits[0].fTimeToImpact, 0.45f, 1e-5);
  EXPECT_NEAR(hits[1].fTimeToImpact, 0.55f, 1e-5);
  EXPECT_NEAR(hits[2].fTimeToImpact, 0.65f, 1e-5);
  for (const PendingHit& h : hits) {
    EXPECT_TRUE(h.bStarted);
    EXPECT_TRUE(h.bLanded);
    EXPECT_EQ(h.iTargetId, t->GetObjectId());
    EXPECT_EQ(h.iAttackType, combattest::kPlain);
  }
  // One damage fraction each: the three differ.
  EXPECT_NE(hits[0].fDamage, hits[1].fDamage);
  float total = hits[0].fDamage + hits[1].fDamage + hits[2].fDamage;
  EXPECT_EQ(a->iAttacksMade, 1);
  EXPECT_EQ(t->iAttacksReceived, 1);
  EXPECT_FLOAT_EQ(Combat().GetAttackTimer(), 1.0f);
  EXPECT_FALSE(Combat().StartAttack());  // the attack is still running

  RunHits();
  EXPECT_NEAR(t->fDamage, total, 1e-3);
  EXPECT_EQ(t->iHitsTaken, 3);
  EXPECT_EQ(a->iHitsLanded, 3);
  EXPECT_FLOAT_EQ(link.fExcitement, 6.0f);
  EXPECT_EQ(t->vFloatingTexts.size(), 3u);
}

TEST_F(CombatResolution, RefusedAttackKeepsTheCommandAndTheAttemptMark) {
  Face();
  a->iCurrentCommand = -1;
  // A command beyond the weapon's list is never usable: it goes.
  a->QueueCommand(7);
  EXPECT_FALSE(Combat().StartAttack());
  EXPECT_TRUE(a->lCommandQueue.empty());
  EXPECT_TRUE(a->bAttackAttempt);
  // One whose attack is refused is kept for the next try.
  Attack(combattest::kPlain).fAttackAreaRadiusEnd = 0.5f;  // target out of the area
  a->QueueCommand(0);
  EXPECT_FALSE(Combat().StartAttack());
  EXPECT_FALSE(Combat().StartAttack());
  ASSERT_EQ(a->lCommandQueue.size(), 1u);
  EXPECT_EQ(a->lCommandQueue.front(), 0);
  EXPECT_TRUE(a->bAttackAttempt);
  EXPECT_TRUE(Combat().GetPendingHits().empty());
  EXPECT_EQ(a->iAttacksMade, 0);
  // The alternate attack is tried when the first refuses.
  Attack(combattest::kPlain).iAlternateAttack = combattest::kDefend;
  EXPECT_TRUE(Combat().StartAttack());
  EXPECT_FALSE(a->bAttackAttempt);
  ASSERT_EQ(Combat().GetPendingHits().size(), 1u);
  EXPECT_EQ(Combat().GetPendingHits()[0].iAttackType, combattest::kDefend);
}

TEST_F(CombatResolution, GivesUpWhenNotFacingOrTheReferenceIsStale) {
  Face();
  AI(a)->target.fAge = 0.2f;
  EXPECT_FALSE(Combat().StartAttack());
  AI(a)->target.Refresh();
  a->fHeading = 3.14159265f;  // turned away
  EXPECT_FALSE(Combat().StartAttack());
  EXPECT_TRUE(Combat().GetPendingHits().empty());
}

TEST_F(CombatResolution, KillingMoveIsHandedOverAndCountedOnce) {
  Face(1, 2);  // the player's team always lands it
  a->iCurrentCommand = 1;
  ASSERT_TRUE(Combat().StartAttack());
  EXPECT_FALSE(t->IsAlive());
  EXPECT_TRUE(t->bSlainByKillingBlow);
  EXPECT_TRUE(Combat().IsKillBlowActive());
  ASSERT_EQ(link.kills.size(), 1u);
  EXPECT_EQ(link.kills[0].victim, t->GetObjectId());
  RunHits();
  for (int i = 0; i < 10; ++i) Combat().ResolvePendingHits(0.1f);
  EXPECT_EQ(link.kills.size(), 1u);
  EXPECT_EQ(link.iStrikes[static_cast<int>(CCombatMatchLink::StrikeKind::KillBlow)], 1);
  EXPECT_FLOAT_EQ(link.fExcitement, 9.0f);
  EXPECT_EQ(t->iHitsTaken, 1);
  // The damage text of the killing move holds the int range.
  ASSERT_EQ(t->vFloatingTexts.size(), 1u);
}

TEST_F(CombatResolution, KillingMoveOfAComputerTeamNeedsAWeakenedTarget) {
  Face(2, 1);
  a->iCurrentCommand = 1;
  ASSERT_TRUE(Combat().StartAttack());
  // A killing move that missed does no harm, though it carries its mark.
  EXPECT_TRUE(t->IsAlive());
  EXPECT_FLOAT_EQ(t->fDamage, 0.0f);
  EXPECT_FALSE(Combat().IsKillBlowActive());
  EXPECT_TRUE(link.kills.empty());
  EXPECT_FLOAT_EQ(link.fExcitement, 0.0f);
  // At 30 % health it lands.
  Combat().fAttackTimer = 0.0f;
  t->fDamage = 0.7f * t->fMaxDamage;
  AI(a)->target.Refresh();
  ASSERT_TRUE(Combat().StartAttack());
  EXPECT_FALSE(t->IsAlive());
  EXPECT_TRUE(Combat().IsKillBlowActive());
  EXPECT_EQ(link.kills.size(), 1u);
}

void RebuildKillersWeapon(CSarvokAvatar& killer, CSarvokAvatar&) {
  // Weapon inheritance: the killer's equipment is made anew in the hook.
  killer.SetEquipment(kEquipWeapon, -1, true);
  killer.ApplyFighterRecord(&killer.record, false);
}

TEST_F(CombatResolution, KillHookMayRebuildTheKillerAndLaterHitsOnTheDeadCountForNothing) {
  Attack(combattest::kPlain).iNumAttacks = 3;
  Attack(combattest::kPlain).bBlockable = false;
  Attack(combattest::kPlain).iDestroyItem = kEquipShield;
  Attack(combattest::kPlain).fKnockBackAmmount = 2.0f;
  Face();
  a->record.uWeaponSkills[Sword().iWeaponClass] = 30;
  t->fMaxDamage = 1.0f;  // the first strike puts it out
  link.pfnOnKill = RebuildKillersWeapon;
  ASSERT_TRUE(Combat().StartAttack());
  RunHits();
  EXPECT_FALSE(t->IsAlive());
  EXPECT_EQ(link.kills.size(), 1u);
  EXPECT_FLOAT_EQ(link.fExcitement, 2.0f);  // one hit recorded, not three
  EXPECT_EQ(t->iHitsTaken, 1);
  EXPECT_NE(a->pWeapon, nullptr);
}

TEST_F(CombatResolution, ShieldRequirementAndUnderAttackRefusals) {
  Face();
  AttackInfo& plain = Attack(combattest::kPlain);
  PendingHit templ;
  templ.iCommand = 0;
  plain.iTargetShieldRequirement = 2;  // wants a target without an effective shield
  bool shieldEffective = t->pShield && t->pShield->IsEffective();
  EXPECT_EQ(Combat().CanUseAttack(plain, *a, *t, templ), !shieldEffective);
  plain.iTargetShieldRequirement = 0;
  // Special attacks wait for their meter.
  templ.iCommand = 3;
  a->fSpecialMeter1 = 0.5f;
  EXPECT_FALSE(Combat().CanUseAttack(plain, *a, *t, templ));
  a->fSpecialMeter1 = 0.0f;
  EXPECT_TRUE(Combat().CanUseAttack(plain, *a, *t, templ));
  // Not usable while another fighter's attack on it runs.
  plain.bUseableWhileUnderAttack = false;
  CZubControlAI* other = AI(t);
  other->SetAttackTarget(a->GetObjectId());
  other->target.Refresh();
  other->GetCombat().fAttackTimer = 0.5f;
  EXPECT_FALSE(Combat().CanUseAttack(plain, *a, *t, templ));
  other->GetCombat().fAttackTimer = 0.0f;
  EXPECT_TRUE(Combat().CanUseAttack(plain, *a, *t, templ));
}

TEST_F(CombatResolution, AreaAttackGathersEveryEnemyInTheArea) {
  Face();
  CSarvokAvatar* second = AddFighter(1, {0, 1.5f, 0}, 0.0f);
  CSarvokAvatar* ally = AddFighter(2, {0, -1.5f, 0}, 0.0f);
  AttackInfo& plain = Attack(combattest::kPlain);
  plain.bAreaEffect = true;
  PendingHit templ;
  templ.iCommand = 0;
  EXPECT_TRUE(Combat().CanUseAttack(plain, *a, *t, templ));
  ASSERT_EQ(Combat().GetPendingHits().size(), 2u);
  EXPECT_EQ(Combat().GetPendingHits()[0].iTargetId, t->GetObjectId());
  EXPECT_EQ(Combat().GetPendingHits()[1].iTargetId, second->GetObjectId());
  Combat().ClearPendingHits();
  plain.iMaxTargets = 1;
  EXPECT_TRUE(Combat().CanUseAttack(plain, *a, *t, templ));
  EXPECT_EQ(Combat().GetPendingHits().size(), 1u);
  Combat().ClearPendingHits();
  plain.iMaxTargets = -1;
  plain.bFriendlyFire = true;
  EXPECT_TRUE(Combat().CanUseAttack(plain, *a, *t, templ));
  EXPECT_EQ(Combat().GetPendingHits().size(), 3u);
  (void)ally;
}

TEST_F(CombatResolution, RangedReleaseAtZeroNeverTakesPlace) {
  Sword().bRanged = true;
  Sword().vAttacks[0].fProjectileReleaseTime = 0.0f;
  Face();
  a->record.uWeaponSkills[Sword().iWeaponClass] = 30;
  size_t before = world->GetObjectCount();
  ASSERT_TRUE(Combat().StartAttack());
  Combat().ResolvePendingHits(1.0f / 30.0f);
  EXPECT_TRUE(Combat().GetPendingHits().empty());
  EXPECT_EQ(world->GetObjectCount(), before);  // no projectile made
}

TEST_F(CombatResolution, RangedHitFliesAsAProjectileAndLands) {
  Sword().bRanged = true;
  Sword().vAttacks[0].fProjectileReleaseTime = 0.2f;
  Sword().vAttacks[0].iProjectileType = 1;
  Attack(combattest::kPlain).bBlockable = false;
  Attack(combattest::kPlain).fAttackAreaRadiusEnd = 20.0f;
  a = AddFighter(2, {0, 0, 0}, 0.0f);
  a->record.uWeaponSkills[Sword().iWeaponClass] = 30;
  t = AddFighter(1, {8, 0, 0}, 3.14159265f);
  Aim();
  ASSERT_TRUE(Combat().StartAttack());
  float damage = Combat().GetPendingHits()[0].fDamage;
  size_t before = world->GetObjectCount();
  for (int i = 0; i < 8; ++i) Combat().ResolvePendingHits(1.0f / 30.0f);
  EXPECT_EQ(world->GetObjectCount(), before + 1);
  EXPECT_FLOAT_EQ(t->fDamage, 0.0f);
  for (int i = 0; i < 60 && t->fDamage == 0.0f; ++i) {
    world->dGameTime += kDt;
    world->UpdateObjects(kDt);
  }
  EXPECT_NEAR(t->fDamage, damage, 1e-3);
  Step(2);
  EXPECT_EQ(world->GetObjectCount(), before);  // a landed arrow is removed
}

// A foe inside the shot's inner radius: the ranged weapon's alternate is
// a blow in hand that lands at its impact time, no arrow is loosed.
TEST_F(CombatResolution, RangedWeaponsAlternateAtCloseQuartersStrikesInHand) {
  Sword().bRanged = true;
  Sword().vAttacks[0].fProjectileReleaseTime = 0.2f;
  Sword().vAttacks[0].iProjectileType = 0;
  AttackInfo& shot = Attack(combattest::kPlain);
  shot.fAttackAreaRadiusStart = 2.0f;
  shot.fInnerRadiusSquared = 4.0f;
  shot.fAttackAreaRadiusEnd = 20.0f;
  shot.fOuterRadiusSquared = 400.0f;
  Attack(combattest::kDefend).bBlockable = false;
  Face();
  a->record.uWeaponSkills[Sword().iWeaponClass] = 30;
  a->iCurrentCommand = -1;
  a->QueueCommand(0);
  EXPECT_FALSE(Combat().StartAttack()) << "no alternate: the shot is refused";
  ASSERT_EQ(a->GetCurrentCommand(), 0) << "and the order stays";
  shot.iAlternateAttack = combattest::kDefend;
  ASSERT_TRUE(Combat().StartAttack());
  ASSERT_EQ(Combat().GetPendingHits().size(), 1u);
  const PendingHit hit = Combat().GetPendingHits()[0];
  EXPECT_EQ(hit.iAttackType, combattest::kDefend);
  EXPECT_FALSE(hit.bRanged);
  EXPECT_NEAR(hit.fTimeToImpact, 0.45f, 1e-5) << "the melee impact time, not the release time";
  const size_t before = world->GetObjectCount();
  RunHits();
  EXPECT_EQ(world->GetObjectCount(), before) << "no arrow";
  EXPECT_NEAR(t->fDamage, hit.fDamage, 1e-3);
  EXPECT_GT(t->fDamage, 0.0f);
}

}  // namespace

namespace {

class CombatEffects : public CombatResolution {};

TEST_F(CombatEffects, StartAtTheStrikeOrWithTheDamage) {
  CGameRules& rules = CGameRules::Get();
  auto atStrike = std::make_unique<CSarvokEffectInfo>();
  atStrike->iTarget = 0;
  atStrike->fMaxDuration = atStrike->fMinDuration = 5.0f;
  auto withDamage = std::make_unique<CSarvokEffectInfo>();
  withDamage->iTarget = 4;  // on the attacker
  withDamage->bInitiateWithDamage = true;
  withDamage->fMaxDuration = withDamage->fMinDuration = 5.0f;
  auto never = std::make_unique<CSarvokEffectInfo>();
  never->fChanceOfSuccess = -1.0f;
  rules.vEffects.push_back(std::move(atStrike));
  rules.vEffects.push_back(std::move(withDamage));
  rules.vEffects.push_back(std::move(never));
  Attack(combattest::kPlain).viEffects = {0, 1, 2, 9};  // 9: no such record
  Attack(combattest::kPlain).bBlockable = false;
  Face();
  a->record.uWeaponSkills[Sword().iWeaponClass] = 30;
  ASSERT_TRUE(Combat().StartAttack());
  ASSERT_TRUE(Combat().GetPendingHits()[0].bLanded);
  EXPECT_EQ(t->fighterEffects.Size(), 1u);
  EXPECT_EQ(a->fighterEffects.Size(), 0u);
  RunHits();
  EXPECT_EQ(t->fighterEffects.Size(), 1u);
  EXPECT_EQ(a->fighterEffects.Size(), 1u);
}

}  // namespace

namespace {

class ImpactConsequences : public CombatResolution {};

TEST_F(ImpactConsequences, TauntInterruptDestroyAndTruce) {
  AttackInfo& plain = Attack(combattest::kPlain);
  plain.bBlockable = false;
  plain.fChanceToTaunt = 1.0f;
  plain.bInterruptTarget = true;
  plain.iDestroyItem = kEquipShield;
  plain.fKnockBackSelfAmmount = 1.5f;
  Face(1, 2);
  a->record.uWeaponSkills[Sword().iWeaponClass] = 30;
  CZubControlAI* targetAI = AI(t);
  PendingHit waiting;
  waiting.fTimeToImpact = 5.0f;
  waiting.iTargetId = a->GetObjectId();
  targetAI->GetCombat().vPendingHits.push_back(waiting);
  CSarvokEquipment* shieldBefore = t->pShield;
  ASSERT_TRUE(Combat().StartAttack());
  ASSERT_EQ(link.truces.size(), 1u);  // team 1 struck: the truce is broken
  EXPECT_EQ(link.truces[0], 2);
  RunHits();
  EXPECT_EQ(targetAI->GetAttackTarget(), a->GetObjectId());  // taunted
  EXPECT_TRUE(targetAI->GetCombat().GetPendingHits().empty());  // interrupted
  EXPECT_NE(t->pShield, shieldBefore);  // remade from the empty record
  EXPECT_NEAR(a->vVelocity.x, -1.5f, 1e-5);  // knocked back along its own axis
}

TEST_F(ImpactConsequences, SpecialAttacksCountAndSetTheirMeter) {
  Sword().vAttacks.push_back(Sword().vAttacks[0]);  // 3
  Sword().vAttacks.push_back(Sword().vAttacks[0]);  // 4
  Face();
  a->iCurrentCommand = 4;
  a->fSpecialMeter2 = 0.5f;  // a fresh fighter waits for its second special
  EXPECT_FALSE(Combat().StartAttack());
  a->fSpecialMeter2 = 0.0f;
  ASSERT_TRUE(Combat().StartAttack());
  EXPECT_EQ(a->iSpecialsUsed, 1);
  EXPECT_FLOAT_EQ(a->fSpecialMeter2, 1.0f);
  EXPECT_FLOAT_EQ(a->fSpecialMeter1, 0.0f);
  Combat().fAttackTimer = 0.0f;
  AI(a)->target.Refresh();
  EXPECT_FALSE(Combat().StartAttack());  // the meter runs
  EXPECT_TRUE(a->bAttackAttempt);
}

}  // namespace

namespace {

class TargetQuery : public CombatResolution {};

TEST_F(TargetQuery, HasTargetForCommandAsksEveryOtherTeamsMembers) {
  Face();
  EXPECT_TRUE(Combat().HasTargetForCommand(0));
  EXPECT_FALSE(Combat().HasTargetForCommand(7));  // beyond the attack list
  t->transform.origin.x = 9.0f;  // out of the attack area
  EXPECT_FALSE(Combat().HasTargetForCommand(0));
  // An own-team fighter in the area does not count.
  AddFighter(2, {1.0f, 0.5f, 0}, 0.0f, false);
  EXPECT_FALSE(Combat().HasTargetForCommand(0));
}

}  // namespace
