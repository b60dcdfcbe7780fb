#include "game/match/MatchStart.h"

#include "core/DebugLog.h"
#include "game/rules/season/TeamRecord.h"

namespace {
MatchStarter gStarter = nullptr;
}

void SetMatchStarter(MatchStarter starter) { gStarter = starter; }

bool StartMatch(CSarvokWorld& world, const MatchStartRequest& request) {
  return (gStarter ? gStarter : MatchStartStandIn)(world, request);
}

bool MatchStartStandIn(CSarvokWorld&, const MatchStartRequest& request) {
  const size_t chosen = request.pTeam ? request.pTeam->SelectedFighters.size() : 0;
  DebugPrintf("MatchStart: no match start yet; level set %d, challenge %d, %zu fighters chosen.\n",
              request.iLevelSet, request.iChallenge, chosen);
  return false;
}
