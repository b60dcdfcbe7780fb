/*
 * Keeps one fighter of team 1 in play while a living partner waits and recovers, on top of the
 * base class's elimination rules. OnAdded benches member 1 of the teams from index 1 on. Update
 * runs the base first, advances the tag clock and then steps team 1, so StepTeam works with a
 * clock that already includes the current step.
 */
#include "game/match/modes/TagTeamGameLogic.h"

#include <algorithm>

#include "game/fighters/avatar/SarvokAvatar.h"
#include "game/match/modes/ModeSupport.h"
#include "session/SessionManager.h"
#include "session/Team.h"
#include "world/GameWorld.h"

void CTagTeamGameLogic::BenchSecondMembers(CSessionManager& session) {
  for (size_t i = 1; i < session.GetTeamCount(); ++i) {
    CTeam* team = session.GetTeam(static_cast<int>(i));
    if (!team || team->GetMemberCount() < 2) continue;
    if (auto* second = dynamic_cast<CSarvokAvatar*>(team->GetMember(1))) second->bInPlay = false;
  }
}

void CTagTeamGameLogic::OnAdded(bool created) {
  CTeamEliminationGameLogic::OnAdded(created);
  fTagClock = 0.0f;
  fHealTarget = 0.0f;
  if (CSessionManager* session = GetSessionManager(GetGameWorld())) BenchSecondMembers(*session);
}

void CTagTeamGameLogic::StepTeam(CTeam& team, float dt) {
  CSarvokAvatar *fighter = nullptr, *partner = nullptr;
  for (size_t m = 0; m < team.GetMemberCount(); ++m) {
    auto* a = dynamic_cast<CSarvokAvatar*>(team.GetMember(m));
    if (!a || !a->IsAlive()) continue;
    (a->bInPlay ? fighter : partner) = a;
  }
  // Dead members were skipped above, so either pointer can be null; without a living partner there
  // is neither a tag nor a recovery.
  if (!partner) return;
  if (fighter) {
    const TVector3 d = modes::PositionOf(*fighter) - modes::PositionOf(*partner);
    if (fTagClock > kTagSeconds && d.Length() < kTagDistance) {
      fTagClock = 0.0f;
      // With fMaxDamage 100 and fDamage 60 the target is 60 - 0.25 * 100 = 35; with fDamage 10 it
      // is held at 0.
      fHealTarget = std::max(0.0f, fighter->fDamage - kTagHealShare * fighter->fMaxDamage);
      fighter->bInPlay = false;
      // A fighter under the player's direct control has no control AI: it
      // leaves the fight where it stands.
      modes::WalkToward(*fighter, fighter->vHomePosition);
      partner->bInPlay = true;
    }
  } else {
    partner->bInPlay = true;
  }
  const float before = partner->fDamage;
  // Closes a small part of the gap per step: from 60 towards 35 with dt 0.1 it gives 60 + 0.1 *
  // -25 * 0.02 = 59.95.
  partner->fDamage = before + dt * (fHealTarget - before) * kRecoveryRate;
  if (before < partner->fMaxDamage && partner->fDamage >= partner->fMaxDamage) partner->OnDestroyed();
}

void CTagTeamGameLogic::Update(float seconds) {
  CTeamEliminationGameLogic::Update(seconds);
  fTagClock += seconds;
  CSessionManager* session = GetSessionManager(GetGameWorld());
  CTeam* team = session ? modes::TeamAt(*session, 1) : nullptr;
  if (team && team->GetMemberCount() > 0) StepTeam(*team, seconds);
}
