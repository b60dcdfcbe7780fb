#pragma once
// What a decided match hands to the screens after it: the player's team's
// result and match counters, which of its fighters fell to a killing blow,
// and the crowd's favour. ReadMatchOutcome takes it from the finished match
// world; ShowMatchResults is the entry the match's end calls once its exit
// camera has played.
#include <cstdint>
#include <vector>

class CAudience;
class CSarvokTeamSettings;
class CSarvokWorld;
class CUIActionLayer;

struct MatchOutcome {
  // The player's team: 3 won, 4 lost, 5 draw, 6 aborted.
  int32_t iTeamResult = 0;
  int32_t iHits = 0;
  int32_t iSpecialHits = 0;
  int32_t iLionDeaths = 0;
  int32_t iKillBlows = 0;
  int32_t iKnockOuts = 0;
  // One entry per member of the player's team in spawn order: member n is
  // the fighter of the team's n-th SelectedFighters entry.
  std::vector<uint8_t> vKilledByKillBlow;
  // The match's crowd; null reads as a crowd without favour. Must outlive
  // ShowMatchResults only; the results screen takes the total at once.
  const CAudience* pAudience = nullptr;

  // The crowd's favour total over the match (its positive happiness summed).
  float AudienceFavour() const;
};

// The player's team's side of a decided match in the world: the result of
// roster entry 1, the counters of session team 1, its crowd, and per member
// of session team 1 (in member order) whether that fighter is down and was
// slain by a killing blow. A fighter with the mark that is still up (an
// invulnerable one) is not lost.
MatchOutcome ReadMatchOutcome(CSarvokWorld& world);

// Writes the team's result into the player's record as the match's end
// does, and pushes the results screen on top. False without a world.
bool ShowMatchResults(const MatchOutcome& outcome);

// The members marked in the outcome, on the player's team.
int CountKillBlowVictims(const MatchOutcome& outcome, CSarvokTeamSettings* team);
// Removes the fighters of the marked members from the team for good.
void RemoveKillBlowVictims(const MatchOutcome& outcome, CSarvokTeamSettings* team);
// The caller marks itself dead, the session ends, every layer goes, the
// world's objects are nuked and the display returns to the front end's.
void LeaveMatchWorld(CUIActionLayer* caller);
