/*
 * Ends a match by counting the teams that still have living members. DecideByElimination writes
 * the results straight into the teams and the session; IsMatchDecided calls it only in a local
 * world and after the abort check. The circle mode uses the same rule.
 */
#include "game/match/logic/TeamEliminationGameLogic.h"

#include "game/match/team/SarvokTeam.h"
#include "session/SessionManager.h"
#include "world/GameWorld.h"

bool DecideByElimination(CSessionManager& session) {
  const int count = static_cast<int>(session.GetTeamCount());
  int firstLiving = -1, living = 0;
  bool playerLiving = false;
  for (int i = 1; i < count; ++i) {
    CTeam* team = session.GetTeam(i);
    if (!team) continue;
    auto* sarvok = dynamic_cast<CSarvokTeam*>(team);
    // An avoiding team isn't counted as living, yet the loops below still give it a result.
    if (sarvok && sarvok->bAvoidTeam) continue;
    if (team->CountLivingMembers() <= 0) continue;
    if (firstLiving < 0) firstLiving = i;
    ++living;
    if (i == 1) playerLiving = true;
  }
  if (living == 0) {
    for (int i = 1; i < count; ++i)
      if (CTeam* team = session.GetTeam(i)) team->iTeamState = SessionResult::Draw;
    session.iMatchResult = SessionResult::Draw;
    return true;
  }
  // With team 1 down and teams 2 and 3 standing, firstLiving is 2: team 2 becomes Victorious, team
  // 3 Defeated.
  if (living == 1 || !playerLiving) {
    for (int i = 1; i < count; ++i)
      if (CTeam* team = session.GetTeam(i))
        team->iTeamState = i == firstLiving ? TeamState::Victorious : TeamState::Defeated;
    session.iMatchResult = SessionResult::Decided;
    return true;
  }
  return false;
}

bool CTeamEliminationGameLogic::IsMatchDecided() {
  CSessionManager* session = GetSessionManager(GetGameWorld());
  if (!session) return false;
  // Tested first so that the elimination rule can't overwrite an abort result.
  if (session->iMatchResult == SessionResult::AbortedServer || session->iMatchResult == SessionResult::AbortedPlayer) {
    bDecided = 1;
    return true;
  }
  if (GetGameWorld()->GetNetworkMode() != NetworkMode::Local) return CRootGameLogic::IsMatchDecided();
  if (DecideByElimination(*session)) {
    bDecided = 1;
    return true;
  }
  return CRootGameLogic::IsMatchDecided();
}
