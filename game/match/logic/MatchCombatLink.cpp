/*
 * Carries combat's reports and questions over to the match's records, teams and roster. The single
 * link object holds no state of its own: each call looks up the current world or session afresh,
 * so the same object serves one match after another. When a lookup fails, reports to the match are
 * dropped and questions get a fixed answer.
 */
#include "game/match/logic/MatchCombatLink.h"

#include <algorithm>

#include "game/fighters/avatar/SarvokAvatar.h"
#include "game/fighters/combat/CombatLinks.h"
#include "game/match/RootGameLogic.h"
#include "game/match/SarvokWorld.h"
#include "game/match/team/SarvokTeam.h"
#include "session/SessionManager.h"

namespace {

CSarvokWorld* World() { return dynamic_cast<CSarvokWorld*>(GetGameWorld()); }

CSarvokTeam* TeamAt(int32_t index) {
  CSessionManager* session = GetSessionManager(GetGameWorld());
  return session ? dynamic_cast<CSarvokTeam*>(session->GetTeam(index)) : nullptr;
}

// The sum is made as an int, so 255 + 1 is 256 and gets capped at 255; in eight bits it would wrap
// to 0.
uint8_t Raised(uint8_t count) { return static_cast<uint8_t>(std::min(255, count + 1)); }

class CMatchCombatLink : public CCombatMatchLink {
public:
  void OnKill(CSarvokAvatar& killer, CSarvokAvatar& victim) override {
    killer.record.uMatchKills = Raised(killer.record.uMatchKills);
    victim.record.uMatchDeaths = Raised(victim.record.uMatchDeaths);
    // The counts are raised before the hook runs, so a logic that copies and reapplies the whole
    // record, as the weapon hand-over does, carries this kill along.
    if (CSarvokWorld* w = World())
      if (CRootGameLogic* logic = w->GetCurrentGameLogic()) logic->OnFighterKilled(&killer, &victim);
  }
  void CountTeamStrike(StrikeKind kind) override {
    CSarvokTeam* team = TeamAt(TeamRoster::kPlayerTeam);
    if (!team) return;
    // Any kind other than Hit or SpecialHit counts as a kill blow, so a new StrikeKind would land
    // there too.
    const int counter = kind == StrikeKind::Hit          ? TeamCounter::HitsLanded
                        : kind == StrikeKind::SpecialHit ? TeamCounter::SpecialsLanded
                                                         : TeamCounter::KillBlows;
    ++team->iMatchCounters[counter];
  }
  void BreakTruce(int32_t targetTeamIndex) override {
    if (CSarvokTeam* team = TeamAt(targetTeamIndex)) team->bPlayerTruce = 0;
  }
  bool IsAllied(int32_t teamIndex, int32_t otherTeamIndex) override {
    // A team is its own ally even without a world. Otherwise only the first team's settings are
    // asked, so the order of the arguments matters unless both teams list each other.
    if (teamIndex == otherTeamIndex) return true;
    CSarvokWorld* w = World();
    const CSarvokTeamSettings* team = w ? w->roster.FindTeam(teamIndex) : nullptr;
    return team && team->IsAllied(otherTeamIndex);
  }
  int GetPlayerTeamDifficulty() override {
    CSarvokWorld* w = World();
    const CSarvokTeamSettings* team = w ? w->roster.FindTeam(TeamRoster::kPlayerTeam) : nullptr;
    return team ? team->record.uDifficulty : 1;
  }
};

CMatchCombatLink gLink;

}  // namespace

CCombatMatchLink& GetMatchCombatLink() { return gLink; }
