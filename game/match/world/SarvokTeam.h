#pragma once
// The game's team on the session's: the team AI its challenge asks for,
// the truce it keeps while the teams it depends on stand, and the counters
// of the current match. The team AIs belong to the fighters' AI; their
// owner registers how one is made, ticked and released.
#include <cstdint>

#include "game/rules/tables/LevelInfo.h"
#include "session/Team.h"

class CSarvokTeam;

// A team AI handle as its owner hands it out.
struct TeamAIHooks {
  // The team AI of the type (player's team: type -1), or null for a type
  // it does not know.
  void* (*pfnCreate)(int type, CSarvokTeam& team, const float attackParams[kAttackParamCount]) = nullptr;
  void (*pfnUpdate)(void* ai, float seconds) = nullptr;
  void (*pfnDestroy)(void* ai) = nullptr;
};
TeamAIHooks& GetTeamAIHooks();

namespace TeamAIType {
constexpr int PlayerTeam = -1;
constexpr int Plain = 42;
}  // namespace TeamAIType

class CSarvokTeam : public CTeam {
public:
  enum Counter { kHits, kSpecialHits, kLionDeaths, kKillingBlows, kKnockOuts, kCounterCount };

  ~CSarvokTeam() override;
  void OnAdded(bool created) override;
  void Update(float seconds) override;
  void HandleInput(const InputEvent&) override {}

  // The challenge's record of this team, or null (the player's and the
  // neutral team, or a challenge without it).
  const LevelTeamInfo* FindChallengeTeam() const;

  void* pTeamAI = nullptr;
  int32_t iTeamAIType = 0;
  uint8_t bAvoidTeam = 0;
  int32_t aiCounters[kCounterCount] = {};
  uint8_t bPlayerTruce = 0;
};
