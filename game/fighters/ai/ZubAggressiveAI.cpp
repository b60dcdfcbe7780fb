/*
 * Runs a fighter's engagement as a three-state machine: 0 decides, 2 chases, and 1 turns and
 * strikes, with one state handled per call. A running kill blow takes the whole step before the
 * target is even looked at. Chasing and striking share one reach test, so they agree on where the
 * fighter stops. Navigation is stepped inside the states, while pending hits and the attack timer
 * advance separately in Update.
 */
#include "game/fighters/ai/ZubAggressiveAI.h"

#include <cmath>

#include "game/fighters/ai/MovementScripts.h"
#include "game/fighters/ai/TargetRef.h"
#include "game/fighters/avatar/SarvokAvatar.h"
#include "game/fighters/combat/FighterLookup.h"
#include "game/fighters/combat/StrikeRoll.h"
#include "game/rules/GameRules.h"
#include "game/rules/tables/AttackInfo.h"
#include "game/rules/tables/ItemInfo.h"
#include "scene/instance/MeshInstance.h"
#include "session/SessionManager.h"
#include "session/Team.h"
#include "world/GameWorld.h"

namespace {

constexpr float kReplanInterval = 1.0f;
constexpr float kReplanDistanceSquared = 10.0f;
constexpr float kKillBlowSideOffset = 0.2f;

// Reads the position live from the control, whereas vPosition is only as fresh as the last
// Refresh.
TVector3 TargetPosition(const TargetRef& target) {
  TVector3 p;
  if (target.pTargetControl) target.pTargetControl->GetPosition(&p);
  return p;
}

}  // namespace

void CZubAggressiveAI::Init(TargetRef* target, CZubNavScript* nav, FighterRecord* record) {
  pTarget = target;
  pNav = nav;
  pRecord = record;
}

CSarvokAvatar* CZubAggressiveAI::GetFighter() const {
  return pControl ? AsFighter(pControl->GetGameObject()) : nullptr;
}

void CZubAggressiveAI::Start() {
  iEngagementState = 0;
  CSarvokAvatar* f = GetFighter();
  bTeam1 = f && GetFighterTeamIndex(*f) == 1;
}

bool CZubAggressiveAI::Update(float dt) {
  ResolvePendingHits(dt);
  if (fAttackTimer > 0.0f) {
    CSarvokAvatar* f = GetFighter();
    // The two factors scale the countdown: with 2 and 1, a timer of 1.0 runs out in half a second.
    fAttackTimer -= f ? dt * f->fAttackRateFactor[0] * f->fAttackRateFactor[1] : dt;
  }
  return true;
}

float CZubAggressiveAI::GetReach() const {
  CSarvokAvatar* f = GetFighter();
  const CSarvokWeaponInfo* weapon = f ? f->GetWeaponInfo() : nullptr;
  float range = weapon ? weapon->fWeaponRange : kDefaultWeaponRange;
  // Within the weapon's reach but outside the attack's area the swing is
  // refused: the fighter closes in to where the ordered attack lands.
  const int command = f ? f->GetCurrentCommand() : -1;
  if (weapon && command >= 0 && static_cast<size_t>(command) < weapon->vAttacks.size()) {
    const AttackInfo* attack = CGameRules::Get().GetAttackType(weapon->vAttacks[static_cast<size_t>(command)].iAttackType);
    // A weapon range of 2.0 with an area ending at 1.5 gives 1.5; an area ending at 3.0 leaves
    // 2.0.
    if (attack && attack->fAttackAreaRadiusEnd < range) range = attack->fAttackAreaRadiusEnd;
  }
  return range;
}

bool CZubAggressiveAI::IsInReach() const {
  if (!pTarget || !pTarget->IsValid() || !pControl) return false;
  const float range = GetReach();
  TVector3 here;
  pControl->GetPosition(&here);
  return (TargetPosition(*pTarget) - here).LengthSquared() <= range * range;
}

bool CZubAggressiveAI::IsFacingTarget() const {
  if (!pTarget || !pTarget->IsValid() || !pControl) return false;
  const TTransform* t = pControl->GetWorldTransform();
  if (!t) return false;
  return IsFacing(*t, TargetPosition(*pTarget), pTarget->pTargetControl->GetRadius());
}

bool CZubAggressiveAI::ChaseTarget() {
  if (!pTarget || !pTarget->IsValid() || !pNav || !pControl) return false;
  if (IsInReach()) {
    TVector3 here;
    pControl->GetPosition(&here);
    pNav->MoveTo(here);
    fTimeSinceReplan = 0.0f;
    return true;
  }
  TVector3 p = TargetPosition(*pTarget);
  // The old goal is kept while the timer is within one second and the target is no more than about
  // 3.16 units from it: 2 units gives 4 and keeps it, 4 units gives 16 and replans.
  if (fTimeSinceReplan <= kReplanInterval && (p - vLastChaseGoal).LengthSquared() <= kReplanDistanceSquared)
    return true;
  pNav->MoveTo(p);
  fTimeSinceReplan = 0.0f;
  vLastChaseGoal = p;
  return true;
}

void CZubAggressiveAI::HoldPosition() {
  // The owner leaves fighting first; the fighter's own position then replaces the chase goal, so
  // navigation does not carry on toward the target.
  if (pfnReturnToMoving) pfnReturnToMoving(pOwner);
  if (pNav && pControl) {
    TVector3 here;
    pControl->GetPosition(&here);
    pNav->MoveTo(here);
  }
}

int CZubAggressiveAI::GetCurrentCommand() const {
  CSarvokAvatar* f = GetFighter();
  return f ? f->GetCurrentCommand() : -1;
}

bool CZubAggressiveAI::UpdateEngagement(float dt) {
  fTimeSinceReplan += dt;
  bMoving = false;
  if (bKillBlowActive) {
    RunKillBlow(dt);
    return true;
  }
  if (!pTarget || !pTarget->IsValid() || !pControl) return true;
  if (pTarget->iTargetId != iTargetId) {
    iTargetId = pTarget->iTargetId;
    // A new target goes back to the decision, so a chase or strike state left from the old one is
    // not carried over.
    iEngagementState = 0;
  }
  // Team 1 chases only under a command. For other teams the flag is left alone here and starts out
  // true.
  if (bTeam1) bMayAttack = GetCurrentCommand() != -1;

  switch (iEngagementState) {
    case 0:
      if (bMayAttack) {
        if (pNav) {
          // The goal is set directly because ChaseTarget may hold a new one back until its time or
          // distance test passes.
          pNav->MoveTo(pTarget->vPosition);
          pNav->Update(dt);
        }
        bMoving = true;
        iEngagementState = 2;
      } else {
        // Without leave to attack the fighter does not chase, but state 1 still turns it and
        // strikes a target within reach.
        iEngagementState = 1;
      }
      break;
    case 1:
      pControl->TurnToward(TargetPosition(*pTarget), kTurnRate * dt);
      if (IsInReach()) {
        StartAttack();
      } else if (bTeam1 && GetCurrentCommand() == -1) {
        HoldPosition();
        return true;
      } else {
        iEngagementState = 0;
      }
      break;
    case 2:
      ChaseTarget();
      if (pNav) pNav->Update(dt);
      // The player's order ends where the grid has no way to its target.
      if (bTeam1 && pNav && pNav->HasNoPath()) {
        if (CSarvokAvatar* f = GetFighter()) f->DropCommands();
        HoldPosition();
        return true;
      }
      bMoving = true;
      pControl->TurnToward(TargetPosition(*pTarget), kTurnRate * dt);
      // Reach is tested after navigation has moved the fighter; the attack itself starts on the
      // next call, in state 1.
      if (IsInReach()) iEngagementState = 1;
      break;
    default:
      iEngagementState = 0;
      break;
  }
  return true;
}

// Tries the members of the other teams against CanUseAttack and stops at the first that passes. A
// command without an entry in the weapon's attack table gives false.
bool CZubAggressiveAI::HasTargetForCommand(int command) {
  CSarvokAvatar* self = GetFighter();
  if (!self || command < 0) return false;
  const CSarvokWeaponInfo* weapon = self->GetWeaponInfo();
  if (!weapon || static_cast<size_t>(command) >= weapon->vAttacks.size()) return false;
  const AttackInfo* attack = CGameRules::Get().GetAttackType(weapon->vAttacks[static_cast<size_t>(command)].iAttackType);
  if (!attack) return false;
  CGameWorld* world = GetGameWorld();
  auto* session = world ? dynamic_cast<CSessionManager*>(world->FindObject(CGameWorld::kSessionManagerId)) : nullptr;
  if (!session) return false;
  int32_t own = GetFighterTeamIndex(*self);
  PendingHit templ;
  templ.iAttackerId = self->GetObjectId();
  templ.iCommand = command;
  for (size_t t = 0; t < session->GetTeamCount(); ++t) {
    CTeam* team = session->GetTeam(static_cast<int>(t));
    if (!team || team->iTeamIndex == own) continue;
    for (size_t m = 0; m < team->GetMemberCount(); ++m) {
      CSarvokAvatar* member = AsFighter(team->GetMember(m));
      if (member && CanUseAttack(*attack, *self, *member, templ)) return true;
    }
  }
  return false;
}

void CZubAggressiveAI::RunKillBlow(float dt) {
  CSarvokAvatar* a = GetFighter();
  CSarvokAvatar* victim = FindFighter(iKillBlowVictimId);
  float noted = fIntroTimer;
  // Tested before the countdown, so the call that brings the timer to zero still goes on to start
  // the clips; only a later call waits for the attacker's clip and frees the victim.
  bool ended = noted <= 0.0f;
  fIntroTimer -= dt;
  if (ended) {
    if (a && !IsFighterAnimationDone(*a)) return;
    if (victim) victim->ReleaseAnimation();
    bKillBlowActive = false;
    iKillBlowVictimId = -1;
    return;
  }
  const CSarvokWeaponInfo* weapon = a ? a->GetWeaponInfo() : nullptr;
  if (a && victim) {
    const TTransform& at = *a->GetWorldTransform();
    float distance = weapon ? weapon->fKillBlowDistance : 1.8f;
    TVector3 p = at.origin + at.rot.rows[0] * distance - at.rot.rows[1] * kKillBlowSideOffset;
    // The victim holds still for the sequence: its own step neither picks a
    // clip nor drops the steering that pulls it into place.
    victim->HoldAnimation();
    victim->MoveToward(p, dt, 0.9f, 0.1f);
    if (victim->pMeshInstance) victim->pMeshInstance->AdvanceOperations(3.0f * dt);
    // Together with the dt taken above, the timer loses 4 * dt per step while both fighters exist:
    // at dt 0.02, 0.4 drops to 0.32.
    fIntroTimer -= 3.0f * dt;
    TVector3 d = at.rot.rows[0];
    if (bVictimFacesAttacker) d = -d;
    if (fIntroTimer > 0.0f && noted != 0.0f) {
      // The two weights add up to the time noted at entry. From 0.4 at dt 0.02, the wanted
      // direction gets 0.2 and the attacker's axis 0.8, and the first share grows as time runs
      // out. If Normalize fails, d stays unblended.
      TVector3 blended = (d * (4.0f * dt) + at.rot.rows[0] * fIntroTimer) * (1.0f / noted);
      if (blended.Normalize()) d = blended;
    }
    if (victim->pMeshInstance) {
      // The turn is the mesh's offset: its placement is the body's, which
      // drawing sets again, and its pose is the clip's.
      TTransform offset;
      offset.rot.Set(d.x, d.y, d.z, -d.y, d.x, 0.0f, 0.0f, 0.0f, 1.0f);
      offset.origin.Set(0, 0, 0);
      victim->pMeshInstance->SetOffsetTransform(offset, false);
      // The body steers in the frame of its heading, and the steering
      // above is worked out from the drawn turn: the two must agree, or
      // the pull runs away from its point.
      float heading = std::atan2(d.y, d.x);
      // atan2 gives angles from -pi to pi, so a negative one is moved up a full turn: -1.57
      // becomes about 4.71.
      if (heading < 0.0f) heading += 2.0f * 3.14159265f;
      victim->fHeading = heading;
    }
  }
  if (fIntroTimer > 0.0f) return;
  const WeaponAttack* second = weapon && weapon->vAttacks.size() > 1 ? &weapon->vAttacks[1] : nullptr;
  if (a && second) PlayFighterClip(*a, FindFighterClip(*a, second->sAnimation.c_str()), 0.0f, 0.1f);
  if (victim) {
    // Both lookups go through the attacker although the clip plays on the victim; "Death" stands
    // in when the second attack yields no clip.
    const AnimationClip* clip = nullptr;
    if (a && second) clip = FindFighterClip(*a, second->sDeathAnimation.c_str());
    if (!clip && a) clip = FindFighterClip(*a, "Death");
    TVector3 own;
    victim->GetPosition(&own);
    // A move to its own position takes the place of the pull as the victim's last steering order.
    victim->MoveToward(own, dt, 0.0f, 0.1f);
    PlayFighterClip(*victim, clip, 0.0f, 0.1f);
  }
}
