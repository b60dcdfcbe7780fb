#pragma once
// The road from the team selection into a match: the screen hands over the
// level set, the challenge and the player's team with its chosen fighters.
// The match start proper (world reset, session, level loader, match logic)
// registers itself here; until it exists MatchStartStandIn answers, which
// starts nothing, so the caller keeps the season going.
class CSarvokWorld;
class CSarvokTeamSettings;

struct MatchStartRequest {
  int iLevelSet = 0;
  int iChallenge = 0;
  CSarvokTeamSettings* pTeam = nullptr;  // SelectedFighters already filled
};

// True when a match took over the layer stack.
using MatchStarter = bool (*)(CSarvokWorld& world, const MatchStartRequest& request);

// Null brings back the stand-in.
void SetMatchStarter(MatchStarter starter);
bool StartMatch(CSarvokWorld& world, const MatchStartRequest& request);

// Logs the request and starts nothing.
bool MatchStartStandIn(CSarvokWorld& world, const MatchStartRequest& request);
