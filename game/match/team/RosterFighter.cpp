/*
 * Turns a session team id into a team index and looks up that roster team's record, giving null
 * when a step on the way fails.
 */
#include "game/match/team/RosterFighter.h"

#include "game/match/SarvokWorld.h"
#include "session/SessionManager.h"

FighterRecord* FindRosterFighter(CGameWorld* world, int32_t teamId, int position) {
  auto* w = dynamic_cast<CSarvokWorld*>(world);
  CSessionManager* sm = GetSessionManager(world);
  if (!w || !sm) return nullptr;
  const int index = sm->GetTeamIndex(teamId);
  CSarvokTeamSettings* team = index >= 0 ? w->GetRoster().FindTeam(index) : nullptr;
  return team ? team->GetFighter(position) : nullptr;
}
