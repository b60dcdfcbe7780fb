// Combat resolution of the combat script: starting an attack, rolling its
// strikes, and delivering them when they come due.
#include <cstring>
#include <vector>

#include "audio/SoundDesc.h"
#include "audio/SoundMan.h"
#include "core/resource/ResourceCache.h"
#include "game/fighters/ai/TargetRef.h"
#include "game/fighters/ai/ZubAggressiveAI.h"
#include "game/fighters/ai/ZubControlAI.h"
#include "game/fighters/avatar/SarvokAvatar.h"
#include "game/fighters/combat/CombatLinks.h"
#include "game/fighters/combat/FighterLookup.h"
#include "game/fighters/combat/StrikeRoll.h"
#include "game/fighters/effects/CombatEffect.h"
#include "game/fighters/equipment/SarvokEquipment.h"
#include "game/fighters/projectile/Arrow.h"
#include "game/rules/GameRules.h"
#include "game/rules/tables/AttackInfo.h"
#include "game/rules/tables/ItemInfo.h"
#include "scene/anim/AnimationClip.h"
#include "world/GameWorld.h"

namespace {

constexpr const char* kShieldHitSound = "DATA/Sounds/Fight/Hit_Shield/hit_shield_*.wav";
constexpr const char* kWeaponHitSound = "DATA/Sounds/Fight/Hit_Weapon/Hit_Weapon_*.wav";
constexpr const char* kNoWeaponName = "No Weapon";
constexpr float kSoundRange = 50.0f;

// Reused between strikes: a fight's per-step paths allocate nothing once warm.
std::vector<float> gAttackFactors;
// Kept apart from the attack factors because one roll reads both through raw pointers, so filling
// one list must not disturb the other.
std::vector<float> gDefendFactors;
// Shared by all fighters' combat objects and refilled by each collection, so its contents are good
// only until the next one.
std::vector<CSarvokAvatar*> gFighters;

// Writes one entry per effect in list order, with -1 for an effect that carries no fighter info,
// so that the factor count equals the effect count.
void CollectEffectFactors(const CombatEffectList& list, bool attack, std::vector<float>& out) {
  out.clear();
  for (CCombatEffect* e : list.Effects()) {
    auto* fe = dynamic_cast<CSarvokCombatEffect*>(e);
    const CSarvokEffectInfo* info = fe ? fe->pFighterInfo : nullptr;
    out.push_back(info ? (attack ? info->fAttackFactor : info->fDefendFactor) : -1.0f);
  }
}

// Resets the entry first, so a slot without a piece, or a piece without its info, keeps the
// defaults and its values are not filled in.
void FillArmour(StrikeArmour& out, CSarvokArmor* piece) {
  out = StrikeArmour();
  if (!piece || !piece->pArmorInfo) return;
  out.bPresent = true;
  out.fPierce = piece->pArmorInfo->fPierceDefence;
  out.fSlash = piece->pArmorInfo->fSlashDefence;
  out.fBlunt = piece->pArmorInfo->fBluntDefence;
  out.fMultiplier = piece->GetEffectMultiplier();
}

// Does nothing when the world, its sound manager, its cache or the name is missing, or when the
// cache has no index for the name. That lets a fight without sound run the same code.
void PlaySoundAt(const char* name, const TVector3& where) {
  CGameWorld* world = GetGameWorld();
  if (!world || !world->GetSoundManager() || !world->GetResourceCache() || !name || !*name) return;
  int index = world->GetResourceCache()->GetIndex(name);
  if (index == -1) return;
  ActiveSoundDesc desc = ActiveSoundDesc::ActiveSoundDescAtPoint(where, false, kSoundRange, 0, 1.0f, 0);
  world->GetSoundManager()->Play(index, desc, -1);
}

// True only for a weapon info that bears the placeholder name. A null fighter or a fighter without
// weapon info gives false.
bool WieldsNoWeapon(const CSarvokAvatar* fighter) {
  const CSarvokWeaponInfo* w = fighter ? fighter->GetWeaponInfo() : nullptr;
  return w && w->sName == kNoWeaponName;
}

// The command number is the index into the weapon's attack list. Null means no weapon info, a
// negative command, or one past the end; with 3 attacks, command 3 is refused.
const WeaponAttack* GetWeaponAttack(const CSarvokAvatar& fighter, int command) {
  const CSarvokWeaponInfo* w = fighter.GetWeaponInfo();
  if (!w || command < 0 || static_cast<size_t>(command) >= w->vAttacks.size()) return nullptr;
  return &w->vAttacks[static_cast<size_t>(command)];
}

// A ranged weapon's projectile belongs to its own attacks. The alternate it
// falls back on when they find no target (a foe too close to shoot) is
// struck with the weapon in hand, and does not sound like a shot.
bool IsRangedWeaponBlow(const CSarvokAvatar& attacker, const WeaponAttack& w, int attackType) {
  const CSarvokWeaponInfo* weapon = attacker.GetWeaponInfo();
  return weapon && weapon->bRanged && attackType != w.iAttackType;
}

TVector3 ForwardOf(CSarvokAvatar& f) { return f.GetWorldTransform()->rot.rows[0]; }

TVector3 PositionOf(CSarvokAvatar& f) {
  TVector3 p;
  f.GetPosition(&p);
  return p;
}

}  // namespace

// Requirement 0 accepts a target with or without a shield, 1 needs an effective shield, and other
// values need the absence of one. A dead target fails in all cases.
bool CZubAggressiveAI::MeetsShieldRequirement(CSarvokAvatar&, CSarvokAvatar& target, const AttackInfo& attack) {
  if (!target.IsAlive()) return false;
  if (attack.iTargetShieldRequirement == 0) return true;
  bool effective = target.pShield && target.pShield->IsEffective();
  return attack.iTargetShieldRequirement == 1 ? effective : !effective;
}

// Judged by the attacker's own facing; the defender's facing is tested separately in
// InDefenderArc.
bool CZubAggressiveAI::InAttackArea(CSarvokAvatar& attacker, CSarvokAvatar& target, const AttackInfo& attack) {
  return IsInAttackArea(attack, PositionOf(attacker), ForwardOf(attacker), PositionOf(target));
}

bool CZubAggressiveAI::InDefenderArc(CSarvokAvatar& attacker, CSarvokAvatar& target, const AttackInfo& attack) {
  return IsInDefenderArc(attack, PositionOf(attacker), PositionOf(target), ForwardOf(target));
}

// The global qualifier is needed: without it the lookup would stop at this member, which takes
// references. RollOne passes phase 1 as soon as a strike has landed, ResolvePendingHits passes 0
// when it comes due.
void CZubAggressiveAI::ApplyAttackEffects(CSarvokAvatar& attacker, CSarvokAvatar& target, const AttackInfo& attack,
                                          int phase) {
  ::ApplyAttackEffects(&attacker, &target, &attack, phase);
}

// Tests whether the attack may start now, and for area attacks also queues one unstarted hit per
// fitting target, copied from templ. Every refusal comes before the first hit is queued, so a
// refused attack leaves nothing behind and StartAttack can go on to try the alternate.
bool CZubAggressiveAI::CanUseAttack(const AttackInfo& attack, CSarvokAvatar& attacker, CSarvokAvatar& target,
                                    const PendingHit& templ) {
  if (!attack.bUseableWhileUnderAttack) {
    CollectFighters(gFighters);
    for (CSarvokAvatar* f : gFighters) {
      if (f == &attacker) continue;
      CZubControlAI* ai = GetControlAI(*f);
      if (!ai) continue;
      const CZubAggressiveAI& other = ai->GetCombat();
      // Under attack means that another fighter has a swing still running and has this attacker as
      // its target. A fighter who merely targets the attacker does not count.
      if (other.fAttackTimer > 0.0f && ai->target.IsValid() &&
          ai->target.pTargetControl == static_cast<CAIControlInterface*>(&attacker))
        return false;
    }
  }
  // A special is barred while its meter is above zero. StartAttack sets the meter to 1.0 once the
  // special has started.
  if (templ.iCommand == kAttackSpecial1 && attacker.fSpecialMeter1 > 0.0f) return false;
  if (templ.iCommand == kAttackSpecial2 && attacker.fSpecialMeter2 > 0.0f) return false;

  auto passes = [&](CSarvokAvatar& t) {
    return MeetsShieldRequirement(attacker, t, attack) && InAttackArea(attacker, t, attack) &&
           InDefenderArc(attacker, t, attack);
  };
  // A single-target attack queues nothing here; StartAttack adds its one hit after accepting it.
  if (!attack.bAreaEffect) return target.IsAlive() && passes(target);

  // From here on the answer is true even if nobody passes the tests. The command is then spent and
  // the clip and timer still run, but no strike starts.
  if (attack.iMaxTargets == 0) return true;
  // Hits from earlier swings may still be waiting, so the target limit counts only what is added
  // from here.
  size_t before = vPendingHits.size();
  if (passes(target)) {
    PendingHit h = templ;
    h.iTargetId = target.GetObjectId();
    vPendingHits.push_back(h);
  }
  if (attack.iMaxTargets == 1) return true;
  // Other targets are gathered only for an attacker with an owner team, and fighters without one
  // are passed over.
  if (attacker.GetOwnerTeam()) {
    int32_t ownTeam = GetFighterTeamIndex(attacker);
    CollectFighters(gFighters);
    // Indexed: the shared list is only refilled by the calls above, never by
    // the target tests inside the loop.
    for (size_t i = 0; i < gFighters.size(); ++i) {
      CSarvokAvatar* f = gFighters[i];
      if (!f || f == &attacker || f == &target || !f->GetOwnerTeam()) continue;
      // Without friendly fire, allies are skipped. A team is allied to itself under the default
      // link, so team mates are skipped too.
      if (!attack.bFriendlyFire && GetCombatMatchLink().IsAllied(ownTeam, GetFighterTeamIndex(*f))) continue;
      if (passes(*f)) {
        PendingHit h = templ;
        h.iTargetId = f->GetObjectId();
        vPendingHits.push_back(h);
      }
      // A negative target limit never stops the loop, so every fitting fighter is queued.
      if (attack.iMaxTargets > 0 &&
          vPendingHits.size() - before >= static_cast<size_t>(attack.iNumAttacks) * attack.iMaxTargets)
        break;
    }
  }
  return true;
}

// Turns the current command into a swing: choose the attack or its alternate, queue hits, roll
// them at once, then set the timers. The damage comes later, when ResolvePendingHits counts the
// hits down, except for a killing move, which is handed over during the roll. Returns true only if
// at least one strike was started.
bool CZubAggressiveAI::StartAttack() {
  if (fAttackTimer > 0.0f || !pTarget || !pTarget->IsValid() || pTarget->fAge > kMaxTargetAge) return false;
  if (!IsFacingTarget()) return false;
  CSarvokAvatar* attacker = GetFighter();
  CSarvokAvatar* target = FindFighter(iTargetId);
  if (!attacker || !target) return false;
  // Stays set when one of the later checks refuses the attack, and is cleared once a swing is
  // accepted.
  attacker->bAttackAttempt = true;
  if (!target->IsAlive()) return false;
  int command = attacker->GetCurrentCommand();
  if (command == -1) return false;
  PendingHit templ;
  templ.iAttackerId = attacker->GetObjectId();
  templ.iCommand = command;

  const CGameRules& rules = CGameRules::Get();
  const WeaponAttack* w = GetWeaponAttack(*attacker, command);
  const AttackInfo* attack = nullptr;
  int attackType = -1;
  if (w) {
    const AttackInfo* first = rules.GetAttackType(w->iAttackType);
    templ.iAttackType = w->iAttackType;
    if (first && CanUseAttack(*first, *attacker, *target, templ)) {
      attack = first;
      attackType = w->iAttackType;
    } else if (first && first->iAlternateAttack != -1) {
      const AttackInfo* alternate = rules.GetAttackType(first->iAlternateAttack);
      // Set before the test, because an area attack copies the template into the queue during it.
      templ.iAttackType = first->iAlternateAttack;
      if (alternate && CanUseAttack(*alternate, *attacker, *target, templ)) {
        attack = alternate;
        attackType = first->iAlternateAttack;
      }
    }
  }
  // A command is used up by the swing it starts. One beyond the weapon's
  // list can never be used and goes too; one that was refused stays, so
  // that an order whose target stands just outside the attack's area still
  // swings once the fighter has closed in.
  if (!attack) {
    if (!w) attacker->PopNextCommand();
    return false;
  }
  // The command number was saved above, so the special meters can still be matched to it after it
  // has left the queue.
  attacker->PopNextCommand();
  attacker->bAttackAttempt = false;
  templ.iAttackType = attackType;
  // Area attacks queued theirs while gathering targets; they carry the type
  // that was tried when they were queued, the accepted one is set here.
  for (PendingHit& h : vPendingHits)
    if (!h.bStarted) h.iAttackType = attackType;
  if (!attack->bAreaEffect) {
    templ.iTargetId = target->GetObjectId();
    vPendingHits.push_back(templ);
  }

  const AnimationClip* clip = FindFighterClip(*attacker, w->sAnimation.c_str());
  // A killing move does not start its clip here, since what is played depends on the roll. RollOne
  // starts this clip if the move misses.
  if (!attack->bKillingMove) PlayFighterClip(*attacker, clip, 0.0f, 0.25f);

  bool anyStarted = false, anyLanded = false;
  // Starting from index 0 is harmless to older hits still in flight, because those already started
  // are skipped.
  RollStrikes(*attacker, *attack, *w, 0, anyStarted, anyLanded);

  // The fighter may have been changed by a kill inside the rolls (a killing
  // move is handed over at once): look it up again.
  attacker = GetFighter();
  const CSarvokWeaponInfo* weapon = attacker ? attacker->GetWeaponInfo() : nullptr;
  // The timer blocks the next swing until it has run out. A weapon duration of 2.0 with a speed
  // factor of 0.5 gives 1.0; a fighter left without weapon info counts as duration 1.0.
  fAttackTimer = (weapon ? weapon->fAttackDuration : 1.0f) * attack->fAttackSpeedFactor;
  // Never left at zero: an attack whose timer comes to 0 records a duration of 1.0.
  fAttackDuration = fAttackTimer != 0.0f ? fAttackTimer : 1.0f;
  // The attacker's own defence is altered for the length of the swing, by one factor if any strike
  // landed and by another if all failed. A special's meter is filled in both cases.
  if (anyStarted && attacker) {
    attacker->fDefenceWindowTime = fAttackTimer;
    attacker->fDefenceFactor = anyLanded ? attack->fDefenceFactor : attack->fFailureDefenceFactor;
    if (command == kAttackSpecial1) attacker->fSpecialMeter1 = 1.0f;
    if (command == kAttackSpecial2) attacker->fSpecialMeter2 = 1.0f;
  }
  return anyStarted;
}

// Rolls every unstarted hit in the queue and appends the further strikes of a multi-strike attack.
// For 2 targets and 3 strikes, 2 hits become 6.
void CZubAggressiveAI::RollStrikes(CSarvokAvatar& attacker, const AttackInfo& attack, const WeaponAttack& w,
                                   size_t first, bool& anyStarted, bool& anyLanded) {
  // The count is fixed before anything is appended, so the further strikes are not rolled a second
  // time. The live size is tested as well, because a kill inside RollOne can shorten the list.
  size_t count = vPendingHits.size();
  for (size_t i = first; i < count && i < vPendingHits.size(); ++i) {
    if (vPendingHits[i].bStarted) continue;
    vPendingHits[i].bStarted = true;
    vPendingHits[i].bShieldBlocked = false;
    vPendingHits[i].bDefended = false;
    anyStarted = true;
    CSarvokAvatar* target = FindFighter(vPendingHits[i].iTargetId);
    if (!target) continue;
    // Counted once per target, not per strike: a three-strike attack on one target adds 1 to each
    // of these.
    ++target->iAttacksReceived;
    ++attacker.iAttacksMade;
    if (vPendingHits[i].iCommand == kAttackSpecial1 || vPendingHits[i].iCommand == kAttackSpecial2)
      ++attacker.iSpecialsUsed;
    // Attacking is enough to break the truce; the strike need not land.
    if (GetFighterTeamIndex(attacker) == 1) GetCombatMatchLink().BreakTruce(GetFighterTeamIndex(*target));
    if (!w.sAttackSound.empty() && !IsRangedWeaponBlow(attacker, w, vPendingHits[i].iAttackType))
      PlaySoundAt(w.sAttackSound.c_str(), PositionOf(attacker));

    // Copied before the first roll, so each further strike starts with clean result flags but is
    // already marked as started. A later RollStrikes call therefore leaves it alone.
    PendingHit copy = vPendingHits[i];
    PendingHit strike0 = copy;
    RollOne(attacker, *target, attack, w, strike0, 0);
    // The roll works on a local hit because a killing move runs outside logic that may change the
    // queue. The result is written back only if the slot still exists.
    if (i < vPendingHits.size()) vPendingHits[i] = strike0;
    anyLanded = anyLanded || strike0.bLanded;
    for (int s = 1; s < attack.iNumAttacks; ++s) {
      PendingHit further = copy;
      RollOne(attacker, *target, attack, w, further, s);
      anyLanded = anyLanded || further.bLanded;
      vPendingHits.push_back(further);
    }
  }
}

// Gathers both fighters' values into plain structures, lets RollStrike decide the outcome in hit,
// then sets when the strike takes effect. For a killing move it also starts the sequence and hands
// the hit over at once.
void CZubAggressiveAI::RollOne(CSarvokAvatar& a, CSarvokAvatar& t, const AttackInfo& attack, const WeaponAttack& w,
                               PendingHit& hit, int strike) {
  const CGameRules& rules = CGameRules::Get();
  StrikeAttacker sa;
  sa.bHasWeapon = a.pWeapon != nullptr;
  sa.bTeam1 = bTeam1;
  sa.iWeaponSkill = a.GetWeaponSkill();
  sa.iStrength = a.record.uStats[kStatStrength];
  sa.fWeaponMultiplier = a.pWeapon ? a.pWeapon->GetEffectMultiplier() : 1.0f;
  sa.fWeaponQuality = a.pWeapon ? a.pWeapon->GetQuality() : 1.0f;
  const CSarvokWeaponInfo* weapon = a.GetWeaponInfo();
  // A ranged weapon that falls back on its alternate attack is rolled as melee. The same flag
  // later decides between an arrow and a direct blow.
  sa.bRanged = weapon && weapon->bRanged && !IsRangedWeaponBlow(a, w, hit.iAttackType);
  sa.vPosition = PositionOf(a);
  CollectEffectFactors(a.fighterEffects, true, gAttackFactors);
  // The pointer stays good only until the shared list is refilled, so the roll below must come
  // before any other collection.
  sa.pAttackFactors = gAttackFactors.data();
  sa.iAttackFactorCount = static_cast<int>(gAttackFactors.size());

  StrikeDefender sd;
  sd.iAgility = t.record.uStats[kStatAgility];
  sd.fHealthFraction = t.GetHealthFraction();
  sd.transform = *t.GetWorldTransform();
  sd.fDefenceWindowTime = t.fDefenceWindowTime;
  sd.fDefenceWindowFactor = t.fDefenceFactor;
  CollectEffectFactors(t.fighterEffects, false, gDefendFactors);
  sd.pDefendFactors = gDefendFactors.data();
  sd.iDefendFactorCount = static_cast<int>(gDefendFactors.size());
  sd.bShieldReady = t.pShield && t.pShield->IsReady();
  sd.fShieldMultiplier = t.pShield ? t.pShield->GetEffectMultiplier() : 1.0f;
  // No shield, or one without its info, gives a block chance of 0.
  sd.fBlockChance = t.pShield && t.pShield->pShieldInfo ? t.pShield->pShieldInfo->fBlockChance : 0.0f;
  FillArmour(sd.armour[kEquipHelm], t.pHelm);
  FillArmour(sd.armour[kEquipBody], t.pBodyArmour);
  FillArmour(sd.armour[kEquipArm], t.pArmWear);
  FillArmour(sd.armour[kEquipNeck], t.pNeckWear);
  FillArmour(sd.armour[kEquipLeg], t.pLegWear);

  RollStrike(rules, attack, w, sa, sd, hit);
  if (hit.bLanded) ApplyAttackEffects(a, t, attack, 1);

  const AnimationClip* clip = FindFighterClip(a, w.sAnimation.c_str());
  hit.iProjectileType = w.iProjectileType;
  hit.bRanged = sa.bRanged;
  // A body without the attack's clip strikes at the same fraction of the
  // weapon's attack duration, so that a fighter without clips still fights.
  float clipLength = clip ? clip->fLength : (weapon ? weapon->fAttackDuration : 0.0f);
  // The strike index lets each strike of one attack have its own moment within the clip.
  hit.fTimeToImpact = ComputeTimeToImpact(attack, w, sa.bRanged, strike, clipLength);

  if (!attack.bKillingMove) return;
  // On a miss the attacker plays the ordinary attack clip, which StartAttack held back, with
  // nothing queued after it.
  if (!hit.bLanded) {
    a.PlayAnimationThen(clip, 0.0f, 0.1f, 1.0f, nullptr, 0.0f, 0.0f, 1.0f);
  } else {
    bKillBlowActive = true;
    iKillBlowVictimId = t.GetObjectId();
    // The default link answers 1, so without a registered match the victim is marked.
    if (GetCombatMatchLink().GetPlayerTeamDifficulty() > 0) t.bSlainByKillingBlow = true;
  }
  bVictimFacesAttacker = ArcFacesForward(attack);
  const CSarvokWeaponInfo* victimWeapon = t.GetWeaponInfo();
  float intro = victimWeapon ? GetClipLength(FindFighterClip(t, victimWeapon->sKillBlowDeathIntroAnim.c_str())) : 0.0f;
  fIntroTimer = intro;
  // A quarter of the victim's intro clip is added to the delay: an intro of 2.0 s puts the impact
  // 0.5 s later. This must precede ReceiveHit, which is given the adjusted time.
  hit.fTimeToImpact += intro * 0.25f;

  // The killing move is handed over now; its queued copy only keeps the
  // sequence's timing and is dropped without being handed over or counted
  // again (time 0 never takes place).
  int32_t victimId = t.GetObjectId();
  // Read before the hit is handed over, so that only a victim who was alive can count as killed or
  // be recorded.
  bool wasAlive = t.IsAlive();
  t.ReceiveHit(hit, true);
  CSarvokAvatar* victim = FindFighter(victimId);
  CSarvokAvatar* attacker = GetFighter();
  if (victim && attacker && wasAlive && !victim->IsAlive()) GetCombatMatchLink().OnKill(*attacker, *victim);
  if (wasAlive) RecordHit(hit);
  // Looked up again because the kill hook may have changed or removed either fighter.
  victim = FindFighter(victimId);
  attacker = GetFighter();
  if (victim && attacker && !victim->IsAlive() && IsFighterAnimationDone(*victim) && victimId == iTargetId)
    attacker->ClearCommands();
  // ResolvePendingHits acts only on a time that starts above zero, so this entry is passed over
  // and then removed at the end of its pass.
  hit.fTimeToImpact = 0.0f;
}

// Counts all queued strikes down by dt, carries out those that come due in this step, and then
// drops everything that has run out.
void CZubAggressiveAI::ResolvePendingHits(float dt) {
  CSarvokAvatar* self = GetFighter();
  if (vPendingHits.empty() || !self) return;
  // A dead fighter's waiting strikes are lost, even those already rolled as landed.
  if (!self->IsAlive()) {
    vPendingHits.clear();
    return;
  }
  const CGameRules& rules = CGameRules::Get();
  // Indexes, not iterators: the kill hook and the target's reactions may
  // change fighters (a killer's equipment is rebuilt when it inherits a
  // weapon) and drop hits from lists, this one included.
  for (size_t i = 0; i < vPendingHits.size(); ++i) {
    // A strike acts only in the step in which its time goes from above zero to zero or below. With
    // 0.05 left and a dt of 0.1 it reaches -0.05 and acts; one that was already at 0 does not.
    bool wasAbove = vPendingHits[i].fTimeToImpact > 0.0f;
    vPendingHits[i].fTimeToImpact -= dt;
    if (!wasAbove || vPendingHits[i].fTimeToImpact > 0.0f) continue;
    // A copy, since the calls below may change the list while the hit is still in use.
    PendingHit hit = vPendingHits[i];
    CSarvokAvatar* target = FindFighter(hit.iTargetId);
    CSarvokAvatar* attacker = GetFighter();
    if (!target || !attacker) continue;
    const AttackInfo* attack = rules.GetAttackType(hit.iAttackType);
    // For a ranged strike this is the moment of launch, not of the arrow's arrival.
    if (hit.bLanded && attack) ApplyAttackEffects(*attacker, *target, *attack, 0);

    if (hit.bRanged) {
      CGameWorld* world = GetGameWorld();
      if (!world) continue;
      auto* arrow = new CArrow();
      // The arrow is given its hit before it enters the world. From then on it carries the strike,
      // and this queue is done with it.
      arrow->Launch(hit);
      world->CreateObjectLocal(arrow, -1);
      continue;
    }
    DeliverMelee(*attacker, *target, hit);
  }
  // Closes the gaps in place and keeps the order: times 0.3, -0.1 and 0.2 become 0.3 and 0.2. The
  // list only shrinks here, so nothing is allocated.
  size_t kept = 0;
  for (size_t i = 0; i < vPendingHits.size(); ++i)
    if (vPendingHits[i].fTimeToImpact > 0.0f) vPendingHits[kept++] = vPendingHits[i];
  vPendingHits.resize(kept);
}

void CZubAggressiveAI::DeliverMelee(CSarvokAvatar& attackerIn, CSarvokAvatar& targetIn, PendingHit& hit) {
  // The ids are saved because the references may no longer be good once the hit has been received.
  int32_t attackerId = attackerIn.GetObjectId();
  int32_t targetId = targetIn.GetObjectId();
  bool wasAlive = targetIn.IsAlive();
  // Called for missed and blocked strikes too; the hit itself carries the outcome.
  targetIn.ReceiveHit(hit, true);
  // From here on fighters are looked up afresh after every call that may
  // run the game logic.
  CSarvokAvatar* target = FindFighter(targetId);
  CSarvokAvatar* attacker = FindFighter(attackerId);
  if (target && attacker && wasAlive && !target->IsAlive()) GetCombatMatchLink().OnKill(*attacker, *target);
  // A target that was already down counts for nothing.
  if (wasAlive) RecordHit(hit);
  target = FindFighter(targetId);
  attacker = FindFighter(attackerId);
  if (!target) return;
  // Commands are cleared only when the fallen fighter is still the current target and its
  // animation is done. A kill on a bystander of an area attack leaves the orders alone.
  if (attacker && !target->IsAlive() && IsFighterAnimationDone(*target) && targetId == iTargetId)
    attacker->ClearCommands();
  AfterImpact(attacker, *target, hit);
}

// The attacker may be null if it has vanished during the hit; the sounds and knock-back cope with
// that, and the taunt is skipped.
void CZubAggressiveAI::AfterImpact(CSarvokAvatar* attacker, CSarvokAvatar& target, const PendingHit& hit) {
  // These sounds come before the landed test, so a strike that was stopped is heard too. A shield
  // block takes precedence over a weapon defence.
  if (!WieldsNoWeapon(attacker)) {
    if (hit.bShieldBlocked)
      PlaySoundAt(kShieldHitSound, PositionOf(target));
    else if (hit.bDefended)
      PlaySoundAt(kWeaponHitSound, PositionOf(target));
  }
  if (!hit.bLanded) return;
  const AttackInfo* attack = CGameRules::Get().GetAttackType(hit.iAttackType);
  if (!attack) return;
  CSarvokAvatar* self = GetFighter();
  if (self) {
    TVector3 forward = ForwardOf(*self);
    // Both pushes run along the attacker's forward axis and replace the velocity instead of adding
    // to it. An amount of 2 sends the attacker back at 2 and the target forward at 2.
    if (attack->fKnockBackSelfAmmount > 0.0f) self->vVelocity = forward * -attack->fKnockBackSelfAmmount;
    if (attack->fKnockBackAmmount > 0.0f) target.vVelocity = forward * attack->fKnockBackAmmount;
  }
  int destroy = attack->iDestroyItem;
  // A value outside the equipment types, such as -1, destroys nothing.
  if (destroy >= 0 && destroy < kEquipTypeCount) {
    int slot = target.record.GetWornSlot(destroy);
    // The item goes from the record first and then from the body. The roster is stored last, so
    // that a team 1 fighter's saved record already lacks the item.
    if (slot >= 0) target.record.TakeOffItem(slot);
    target.SetEquipment(destroy, -1, true);
    if (GetFighterTeamIndex(target) == 1) target.StoreRecordInRoster();
  }
  CZubControlAI* ai = GetControlAI(target);
  // A target in the middle of its own killing blow is neither drawn to a new target nor
  // interrupted.
  if (!ai || ai->IsKillBlowActive()) return;
  // The random draw is made only when a taunt is possible. A chance of 0.25 succeeds on draws up
  // to and including 0.25.
  if (attack->fChanceToTaunt > 0.0f && attacker && DrawFraction() <= attack->fChanceToTaunt)
    ai->SetAttackTarget(attacker->GetObjectId());
  // An interrupted target loses the strikes it had queued, though its attack timer is not touched
  // here.
  if (attack->bInterruptTarget) ai->GetCombat().ClearPendingHits();
}

// Only team 1 adds to the strike counters, while the crowd reacts to hits by any team. Callers
// pass only hits on a target that was alive beforehand.
void CZubAggressiveAI::RecordHit(const PendingHit& hit) {
  // A killing move that missed still carries the killing damage as its mark;
  // it is no hit for the statistics or the crowd.
  if (!hit.bLanded || hit.fDamage <= 0.0f) return;
  CSarvokAvatar* self = GetFighter();
  bool team1 = self && GetFighterTeamIndex(*self) == 1;
  CCombatMatchLink& link = GetCombatMatchLink();
  // Tested first, so a killing move counts as a kill blow whatever its command number. Otherwise
  // command 3 excites the crowd by 6.0 and command 1 by 2.0.
  if (hit.IsKillingMove()) {
    if (team1) link.CountTeamStrike(CCombatMatchLink::StrikeKind::KillBlow);
    link.ExciteCrowd(9.0f);
  } else if (hit.iCommand > 2) {
    if (team1) link.CountTeamStrike(CCombatMatchLink::StrikeKind::SpecialHit);
    link.ExciteCrowd(6.0f);
  } else {
    if (team1) link.CountTeamStrike(CCombatMatchLink::StrikeKind::Hit);
    link.ExciteCrowd(2.0f);
  }
}
