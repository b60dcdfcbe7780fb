/*
 * Runs one state machine per member slot of a team. Each step Update advances the slot timers,
 * then lets the kind's UpdateMember think for each living member with a control AI, and acts on
 * the state that leaves behind: 0 drops the target, 1 feeds attack commands, other states are left
 * to the kind. The static helpers give orders to one fighter, while State, SetState and
 * SetSubState work on the slot in iCurrentSlot. State belongs to the slot and not to the fighter,
 * so a change in the member list puts another fighter under the same state.
 */
#include "game/fighters/teamai/scripted/CustomTeamAI.h"

#include "core/DebugLog.h"
#include "game/fighters/ai/ZubControlAI.h"
#include "game/fighters/avatar/SarvokAvatar.h"
#include "game/fighters/combat/FighterLookup.h"
#include "game/fighters/nav/NavGrid.h"
#include "game/fighters/nav/WorldNavGrid.h"
#include "game/fighters/scripts/ZubSearchAI.h"
#include "game/fighters/teamai/TeamAIDirectory.h"
#include "game/rules/season/FighterRecord.h"
#include "game/rules/tables/ItemInfo.h"
#include "platform/PlatformRandom.h"
#include "session/SessionManager.h"
#include "session/Team.h"
#include "world/GameWorld.h"

namespace {

CTeam* FindOwnTeam(int teamNumber) {
  CSessionManager* session = GetSessionManager(GetGameWorld());
  return session ? session->GetTeam(teamNumber) : nullptr;
}

}  // namespace

CCustomTeamAI::CCustomTeamAI() = default;

void CCustomTeamAI::SetAttackParams(const float params[7]) {
  if (!params) return;
  for (int i = 0; i < kWeightCount; ++i) afWeights[i] = params[i];
}

void CCustomTeamAI::UpdateMember(CSarvokAvatar*, int) {}

bool CCustomTeamAI::SetMemberState(int state, int slot) {
  if (slot < 0 || slot >= kMaxSlots) return false;
  // The sub-state and both times restart with the state, so a kind can count on sub-state 0 and
  // time 0 after each change, even when it sets the same state again.
  aiState[slot] = state;
  aiSubState[slot] = 0;
  afStateTime[slot] = 0.0f;
  afSubStateTime[slot] = 0.0f;
  return true;
}

void CCustomTeamAI::SetSubState(int subState) {
  if (iCurrentSlot < 0 || iCurrentSlot >= kMaxSlots) return;
  // Only the sub-state's own time restarts here; afStateTime keeps counting from the last state
  // change.
  aiSubState[iCurrentSlot] = subState;
  afSubStateTime[iCurrentSlot] = 0.0f;
}

int CCustomTeamAI::GetSlotCount() const {
  CTeam* team = FindOwnTeam(iTeamNumber);
  if (!team) return 0;
  const size_t n = team->GetMemberCount();
  return n > static_cast<size_t>(kMaxSlots) ? kMaxSlots : static_cast<int>(n);
}

CSarvokAvatar* CCustomTeamAI::GetSlotFighter(int slot) const {
  if (slot < 0 || slot >= kMaxSlots) return nullptr;
  CTeam* team = FindOwnTeam(iTeamNumber);
  if (!team || static_cast<size_t>(slot) >= team->GetMemberCount()) return nullptr;
  return AsFighter(team->GetMember(static_cast<size_t>(slot)));
}

void CCustomTeamAI::Update(float dt) {
  // Every slot's times advance, used or not, and also while the opening camera flies, since this
  // stands before the early return below.
  for (int i = 0; i < kMaxSlots; ++i) {
    afStateTime[i] += dt;
    afSubStateTime[i] += dt;
  }
  fReplanTimer -= dt;
  if (fReplanTimer < 0.0f) {
    Replan();
    // For Rand() from 0 to 32767 the next replan comes after 0.5 to 0.6: a draw of 16384 adds
    // about 0.05. The varying part keeps several teams from replanning in step.
    fReplanTimer = 0.5f + static_cast<float>(plat::Rand()) / 32767.0f * 0.1f;
  }
  if (GetTeamAIDirectory().IsOpeningCameraRunning()) {
    PlayPreFightAnimations();
    return;
  }
  CTeam* team = FindOwnTeam(iTeamNumber);
  if (!team) return;
  const size_t count = team->GetMemberCount();
  if (count > static_cast<size_t>(kMaxSlots) && !bWarnedTooMany) {
    // Slots are fixed arrays: the members past them get no orders.
    DebugPrintf("Team AI of team %d: %zu members, only the first %d are driven\n", iTeamNumber, count, kMaxSlots);
    bWarnedTooMany = true;
  }
  // The think step may change the member list (a death, a tag): the count
  // is read again on every pass.
  for (size_t i = 0; i < team->GetMemberCount() && i < static_cast<size_t>(kMaxSlots); ++i) {
    CSarvokAvatar* f = AsFighter(team->GetMember(i));
    if (!IsAliveFighter(f)) continue;
    CZubControlAI* ai = GetControlAI(*f);
    if (!ai) continue;
    const int slot = static_cast<int>(i);
    // Must be set before the think step: State, SetState and SetSubState reach their slot through
    // it, and would otherwise change the previous member's state.
    iCurrentSlot = slot;
    UpdateMember(f, slot);
    // The think step may have killed it (a resting partner's damage).
    if (!IsAliveFighter(f)) continue;
    // The state is read after the think step, so a member that has just set out walking gets no
    // attack command in this same pass.
    if (aiState[slot] == 0)
      ai->SetAttackTarget(-1);
    else if (aiState[slot] == 1)
      FeedCommands(f, slot);
  }
}

void CCustomTeamAI::FeedCommands(CSarvokAvatar* f, int slot) {
  // UpdateMember has already run in this pass, so a command it queued takes precedence over the
  // choices below.
  if (!f->lCommandQueue.empty()) return;
  const CSarvokWeaponInfo* weapon = f->GetWeaponInfo();
  CSarvokAvatar* target = GetTarget(f);
  const bool melee = !(weapon && weapon->bRanged);
  // A fighter without weapon info counts as melee. The finishing command needs a target under 15%
  // health and a one in five draw: 90 damage of 100 leaves 0.1 and qualifies, 80 leaves 0.2 and
  // does not.
  if (melee && target && HealthFraction(target) < 0.15f && plat::Rand() % 5 == 0) {
    f->QueueCommand(1);
  } else if (bUseSpecials) {
    // Command 3 goes with the first meter and 4 with the second; each is open only while its meter
    // is at or below 0. With both open, the lowest bit of the draw decides.
    const bool first = f->fSpecialMeter1 <= 0.0f;
    const bool second = f->fSpecialMeter2 <= 0.0f;
    if (first && second)
      f->QueueCommand((plat::Rand() & 1) ? 3 : 4);
    else if (first)
      f->QueueCommand(3);
    else if (second)
      f->QueueCommand(4);
  }
  // Reached with an empty queue when neither the finisher nor a special was chosen. Slots whose
  // default no kind has set use command 0.
  if (f->lCommandQueue.empty()) f->QueueCommand(aiDefaultCommand[slot]);
}

CSarvokAvatar* CCustomTeamAI::FindAttackerBehind(CSarvokAvatar* member) {
  if (!member) return nullptr;
  GetTeamAIDirectory().CollectFighters(vScratch);
  const TVector3& forward = member->transform.rot.rows[0];
  for (CSarvokAvatar* a : vScratch) {
    if (a == member || GetCurrentTarget(a) != member->GetObjectId()) continue;
    // The vector runs from the attacker to the member, so a positive product means the attacker is
    // behind. A member at x = 0 facing +x with an attacker at x = -2 gives +2; an attacker at x =
    // 2 gives -2.
    if (forward.Dot(member->transform.origin - a->transform.origin) > 0.0f) return a;
  }
  return nullptr;
}

void CCustomTeamAI::WalkTo(CSarvokAvatar* f, int node) {
  CZubControlAI* ai = f ? GetControlAI(*f) : nullptr;
  CZubSearchAI* search = ai ? ai->GetSearchScript() : nullptr;
  // A fighter that does not move over the grid could never finish the
  // route: it would wait for its end for ever.
  if (!search) return;
  ai->GiveMoveOrder(false);
  search->AddRoutePoint(node);
}

bool CCustomTeamAI::IsRouteDone(CSarvokAvatar* f) {
  CZubControlAI* ai = f ? GetControlAI(*f) : nullptr;
  // A missing control AI counts as finished, so a state that waits for the route's end cannot wait
  // for ever on it.
  return !ai || ai->GetSearch().GetMode() == 0;
}

void CCustomTeamAI::Sprint(CSarvokAvatar* f) {
  if (!f) return;
  f->fSprintMeter = 1.0f;
  // Speed 9 gives a sprint time of 2, while 7 or less gives none: speed 5 comes out at -2 and
  // returns below with only the meter filled.
  const float bonus = static_cast<float>(f->record.uStats[kStatSpeed]) - 7.0f;
  // Run mode ends only when the sprint time runs out past 0: a slow
  // fighter with no time to sprint would otherwise run for ever.
  if (!(bonus > 0.0f)) return;
  f->fSprintTimeLeft = bonus;
  f->SetMovementMode1();
}

bool CCustomTeamAI::Target(CSarvokAvatar* f, const float weights[7], float pointWeight, const TVector3& point) {
  CZubControlAI* ai = f ? GetControlAI(*f) : nullptr;
  if (!ai) return false;
  float w[8];
  for (int i = 0; i < 7; ++i) w[i] = weights[i];
  w[7] = pointWeight;
  CSarvokAvatar* chosen = nullptr;
  f->ChooseTargetByWeights(chosen, nullptr, w, point);
  // Without a choice SetAttackTarget is not called. EngageFirstTarget then stays in state 0 and
  // tries again on the next pass.
  if (!chosen) return false;
  ai->SetAttackTarget(chosen->GetObjectId());
  return true;
}

CSarvokAvatar* CCustomTeamAI::GetTarget(CSarvokAvatar* f) {
  const int32_t id = GetCurrentTarget(f);
  return id == -1 ? nullptr : FindFighter(id);
}

float CCustomTeamAI::HealthFraction(const CSarvokAvatar* f) {
  // 30 damage of 100 gives 0.7. A missing fighter or a maximum that is not positive gives 0, which
  // also avoids the division by zero.
  return f && f->fMaxDamage > 0.0f ? 1.0f - f->fDamage / f->fMaxDamage : 0.0f;
}

bool CCustomTeamAI::IsAliveFighter(const CSarvokAvatar* f) { return IsLiving(f) && !f->IsDead(); }

bool CCustomTeamAI::IsLosing(CSarvokAvatar* f) {
  // Without a hit landed or taken since the counters were cleared, nobody is losing. Callers rely
  // on this to stop one fight from setting off retreat after retreat.
  if (f->iHitsLanded <= 0 && f->iHitsTaken <= 0) return false;
  CSarvokAvatar* t = GetTarget(f);
  if (!t) return false;
  const float mine = HealthFraction(f);
  // With 0.25 left against 0.5 the member is losing, as 0.6 * 0.5 = 0.3 is more than 0.25. Against
  // 0.4 it is not, as that gives 0.24.
  return mine < 0.3f && 0.6f * HealthFraction(t) > mine;
}

void CCustomTeamAI::ResetCounters(CSarvokAvatar* f) {
  f->iAttacksMade = 0;
  f->iHitsLanded = 0;
  f->iHitsTaken = 0;
}

void CCustomTeamAI::QueueIfIdle(CSarvokAvatar* f, int command) {
  if (f->lCommandQueue.empty()) f->QueueCommand(command);
}

void CCustomTeamAI::DropCommands(CSarvokAvatar* f) { f->DropCommands(); }

void CCustomTeamAI::SetMayAttack(CSarvokAvatar* f, bool mayAttack) {
  if (CZubControlAI* ai = f ? GetControlAI(*f) : nullptr) ai->GetCombat().bMayAttack = mayAttack;
}

int CCustomTeamAI::NearestNode(const TVector3& point) {
  CNavGrid* grid = GetWorldNavGrid();
  return grid ? grid->FindNearestNode(point) : -1;
}

void CCustomTeamAI::EngageFirstTarget(CSarvokAvatar* f) {
  if (TargetByTeamWeights(f)) {
    SetState(1);
    f->iAttacksMade = 0;
  }
}

void CCustomTeamAI::ReturnFromRoute(CSarvokAvatar* f) {
  if (!IsRouteDone(f)) return;
  // Read before retargeting: SetState overwrites it.
  const bool retreated = State() == 4;
  if (TargetByTeamWeights(f)) {
    SetState(1);
    ResetCounters(f);
  }
  if (retreated) SetMayAttack(f, false);
}
