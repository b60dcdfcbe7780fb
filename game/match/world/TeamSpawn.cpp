/*
 * Spawns the fighters of each session team by turning roster entries into requests for a
 * registered maker. For each fighter it picks a start, fills the request, has the object made,
 * adds it to the world, and only then enters its ID in the team and the world's fighter list.
 */
#include "game/match/world/TeamSpawn.h"

#include <algorithm>

#include "core/DebugLog.h"
#include "game/match/SarvokWorld.h"
#include "game/rules/tables/LevelInfo.h"
#include "session/SessionManager.h"
#include "session/Team.h"

namespace {
constexpr int kExpectedStartPositions = 20;
}

TeamSpawnHooks& GetTeamSpawnHooks() {
  static TeamSpawnHooks hooks;
  return hooks;
}

void CSarvokWorld::SpawnTeams() {
  auto* session = dynamic_cast<CSessionManager*>(GetSessionManager());
  if (!session) return;
  TeamSpawnHooks& hooks = GetTeamSpawnHooks();
  if (!hooks.pfnMakeFighter) DebugPrintf("SarvokWorld: no fighter maker registered; no fighter is spawned.\n");
  const bool direct = GetNetworkMode() == NetworkMode::Local && (matchSettings.uFlags & MatchFlags::DirectLevel);
  int teams = static_cast<int>(session->GetTeamCount());
  if (direct) teams = std::min(teams, 2);
  for (int t = 0; t < teams; ++t) {
    CTeam* team = session->GetTeam(t);
    roster.EnsureSlot(t);
    CSarvokTeamSettings* entry = roster.FindTeam(t);
    if (!team || !entry) continue;
    int count = entry->record.uLiveFighters;
    if (direct) count = std::min(count, 1);
    // Called once per team, before its fighters are made, with the difficulty held to 0..2: a
    // setting of 5 is passed as 2.
    if (hooks.pfnPickRoute) hooks.pfnPickRoute(std::clamp<int>(matchSettings.uDifficulty, 0, 2));
    const bool chosen = !entry->SelectedFighters.empty();
    if (chosen) count = static_cast<int>(entry->SelectedFighters.size());
    for (int k = 0; k < count; ++k) {
      const TeamStartPosition* start = team->PickStartPosition();
      if (!start) {
        DebugPrintf("Missing or Conflicting Start Positions for Team %d, expecting to find %d.\n", t,
                    kExpectedStartPositions);
        // Ends only this team's spawn; fighters already placed stay and the next team is still
        // tried.
        break;
      }
      // With a chosen list of {4, 1} the fighters asked for are 4, then 1; without a list they are
      // simply 0, 1, 2 and so on.
      const int slot = chosen ? entry->SelectedFighters[static_cast<size_t>(k)] : k;
      FighterSpawnRequest request;
      request.iTeamIndex = t;
      request.iFighterSlot = slot;
      request.pRecord = entry->GetNthFighter(slot);
      request.pStart = start;
      request.pTeam = team;
      if (t >= 2 && entry->pLevelTeam && slot >= 0 &&
          static_cast<size_t>(slot) < entry->pLevelTeam->vOpponents.size()) {
        const COpponentInfo* o = entry->pLevelTeam->vOpponents[static_cast<size_t>(slot)].get();
        // The cast down relies on HasStats; an entry without stats leaves the request with no
        // opponent record.
        if (o && o->HasStats()) request.pOpponent = static_cast<const CSarvokOpponentInfo*>(o);
      }
      if (!request.pRecord || !hooks.pfnMakeFighter) continue;
      CGameObject* fighter = hooks.pfnMakeFighter(request);
      if (!fighter) continue;
      const int32_t id = CreateObjectLocal(fighter, -1);
      // An ID of 0 means there is no object to refer to, so neither the team nor the fighter list
      // may receive it.
      if (id == 0) continue;
      team->AddMember(id);
      AddFighterId(id);
    }
  }
}
