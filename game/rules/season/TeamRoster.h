#pragma once
// The game world's list of teams: index 1 the player's team for the whole
// season, 2 and up the computer teams of the current challenge (challenge
// team t at t + 2), 0 a default team that takes part in nothing. The roster
// grows on demand so that any index asked for exists.
#include <memory>
#include <vector>

#include "game/rules/season/TeamRecord.h"

class TeamRoster {
public:
  static constexpr int kPlayerTeam = 1;
  static constexpr int kFirstChallengeTeam = 2;
  static constexpr int kMaxBots = 5;
  // No challenge has near this many teams; an index above it is refused
  // rather than grown into.
  static constexpr int kMaxTeams = 4096;

  TeamRoster() = default;
  TeamRoster(const TeamRoster&) = delete;
  TeamRoster& operator=(const TeamRoster&) = delete;

  void EnsureSlot(int index);
  // Null only for an index below 0 or above kMaxTeams.
  CSarvokTeamSettings* GetTeam(int index);
  // The team at an index without growing the roster, or null.
  CSarvokTeamSettings* FindTeam(int index) const;
  // Takes ownership; the team held there is deleted unless it is the same
  // object. Returns the stored team (null, with the team deleted, for a
  // refused index).
  CSarvokTeamSettings* SetTeam(int index, CSarvokTeamSettings* team);
  CSarvokTeamSettings* SetTeam(int index, std::unique_ptr<CSarvokTeamSettings> team) {
    return SetTeam(index, team.release());
  }
  int Count() const { return static_cast<int>(vTeams.size()); }

  void Clear();
  // Clear and release the storage (world teardown and reset).
  void Destroy();

  // The computer teams of the player's next challenge, at 2 and up. False,
  // with nothing changed, when the next challenge lies outside its set.
  bool MakeChallengeTeams();
  // Empties the roster and builds "Network Blue" (index 1) and "Network Red"
  // (index 2) from the first blue and red bots (at most 5 each).
  void MakeNetworkTeams(int blueCount, int redCount);
  // After a match: match counters into career totals and the season step.
  // True when a league was completed.
  bool RollUpMatchStats();
  void ResetLeagueCounters();

private:
  std::vector<std::unique_ptr<CSarvokTeamSettings>> vTeams;
};
