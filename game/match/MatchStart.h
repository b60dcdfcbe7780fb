#pragma once
// The road from the team selection into a match: the screen hands over the
// level set, the challenge and the player's team with its chosen fighters.
// StartMatch resets the world to a local session of the challenge's teams,
// loads the level (which spawns the teams) and puts the match logic of the
// challenge's game type at the bottom of the layer stack. It needs no
// screen: tests and headless runs call it directly.
class CSarvokWorld;
class CSarvokTeamSettings;

struct MatchStartRequest {
  int iLevelSet = 0;
  int iChallenge = 0;
  CSarvokTeamSettings* pTeam = nullptr;  // SelectedFighters already filled
};

// True when a match took over the layer stack.
using MatchStarter = bool (*)(CSarvokWorld& world, const MatchStartRequest& request);

// Null brings back the local match start.
void SetMatchStarter(MatchStarter starter);
bool StartMatch(CSarvokWorld& world, const MatchStartRequest& request);

// The local match start. False, with a log line, when the challenge does
// not exist, has a game type without a match logic, or its level does not
// load; the last two are kept in the world's refusal (lastRefusal), and
// after a refused load the caller takes the world back from the half-made
// level.
bool StartLocalMatch(CSarvokWorld& world, const MatchStartRequest& request);

