#pragma once
// The game's team: the session team with the challenge's rules for it
// (AvoidTeam, PlayerTruce and the teams the truce depends on) and the
// team's match counters. A fallen member keeps its team standing while it
// plays its death, but never for longer than kDeathWaitSeconds: a looping
// or missing death clip cannot hold a match open.
#include <cstdint>
#include <vector>

#include "session/Team.h"

class CSarvokAvatar;

namespace TeamCounter {
constexpr int HitsLanded = 0;
constexpr int SpecialsLanded = 1;
constexpr int LionDeaths = 2;
constexpr int KillBlows = 3;
constexpr int KnockOuts = 4;
constexpr int Count = 5;
}  // namespace TeamCounter

class CSarvokTeam : public CTeam {
public:
  static constexpr float kDeathWaitSeconds = 6.0f;

  CSarvokTeam() = default;
  void OnAdded(bool created) override;
  void Update(float seconds) override;
  const char* GetName() const override { return "<Team>"; }
  int CountLivingMembers() override;

  // The member whose fighter slot (its record's slot in the team) is the
  // slot, or null.
  CSarvokAvatar* GetMemberByFighterSlot(int slot) const;

  uint8_t bAvoidTeam = 0;
  uint8_t bPlayerTruce = 0;
  int32_t iMatchCounters[TeamCounter::Count] = {};
  // Team indices whose fall ends the truce (from the challenge).
  std::vector<int32_t> viTruceBreakTeams;

private:
  void ReadChallengeRules();
  bool IsStillFalling(int32_t memberId) const;

  struct FallTimer {
    int32_t iId;
    float fSeconds;
  };
  std::vector<FallTimer> vFalling;
};
