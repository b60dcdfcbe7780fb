#pragma once
// What a decided match hands to the screens after it: the player's team's
// result and match counters, which of its fighters fell to a killing blow,
// and the crowd's favour. ShowMatchResults is the entry the match's end
// calls once its exit camera has played.
#include <cstdint>
#include <vector>

class CUIActionLayer;
class CSarvokTeamSettings;

// The crowd's favour over a match: the sum of its positive happiness.
class IAudienceFavour {
public:
  virtual ~IAudienceFavour() = default;
  virtual float GetFavourTotal() const = 0;
};

// The crowd is not built yet: the match's end passes a figure of its own
// here, or nothing and the favour is 0.
class CAudienceFavourStandIn : public IAudienceFavour {
public:
  explicit CAudienceFavourStandIn(float total = 0.0f) : fTotal(total) {}
  float GetFavourTotal() const override { return fTotal; }
  float fTotal;
};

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
  // Null reads as a crowd without favour. Must outlive ShowMatchResults
  // only; the results screen takes the total at once.
  const IAudienceFavour* pAudience = nullptr;

  float AudienceFavour() const { return pAudience ? pAudience->GetFavourTotal() : CAudienceFavourStandIn().GetFavourTotal(); }
};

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
