/*
 * Turns a finished fight into a snapshot and applies its lasting effects to the player's team.
 * ReadMatchOutcome has to run before LeaveMatchWorld ends the session, since counters and members
 * come from there. The marks in vKilledByKillBlow link the steps: the results screen counts them,
 * the resurrection screen clears those bought back, and RemoveKillBlowVictims deletes the rest
 * before the team is saved.
 */
#include "screens/match/MatchOutcome.h"

#include <algorithm>

#include "core/DebugLog.h"
#include "game/fighters/avatar/SarvokAvatar.h"
#include "game/match/SarvokWorld.h"
#include "game/match/audience/Audience.h"
#include "game/match/team/SarvokTeam.h"
#include "screens/common/ScreenKit.h"
#include "screens/match/ResultsScreen.h"
#include "session/SessionManager.h"
#include "spatial/octree/Octree.h"
#include "ui/toolkit/layer/UIActionLayer.h"

float MatchOutcome::AudienceFavour() const { return pAudience ? pAudience->GetFavourTotal() : 0.0f; }

MatchOutcome ReadMatchOutcome(CSarvokWorld& world) {
  MatchOutcome outcome;
  CSarvokTeamSettings* player = world.GetPlayerTeam();
  outcome.iTeamResult = player ? player->record.uLastResult : 0;
  outcome.pAudience = world.GetAudience();
  CSessionManager* session = GetSessionManager(&world);
  auto* team = dynamic_cast<CSarvokTeam*>(session ? session->GetTeam(TeamRoster::kPlayerTeam) : nullptr);
  // Without the session's team the counters stay zero and the mark list stays empty, so no fighter
  // counts as fallen.
  if (!team) return outcome;
  outcome.iHits = team->iMatchCounters[TeamCounter::HitsLanded];
  outcome.iSpecialHits = team->iMatchCounters[TeamCounter::SpecialsLanded];
  outcome.iLionDeaths = team->iMatchCounters[TeamCounter::LionDeaths];
  outcome.iKillBlows = team->iMatchCounters[TeamCounter::KillBlows];
  outcome.iKnockOuts = team->iMatchCounters[TeamCounter::KnockOuts];
  // Every member gets an entry, marked or not, so that an index here can be used on
  // SelectedFighters.
  outcome.vKilledByKillBlow.assign(team->GetMemberCount(), 0);
  for (size_t n = 0; n < team->GetMemberCount(); ++n) {
    const auto* fighter = dynamic_cast<const CSarvokAvatar*>(team->GetMember(n));
    if (fighter && fighter->bSlainByKillingBlow && !fighter->IsAlive()) outcome.vKilledByKillBlow[n] = 1;
  }
  return outcome;
}

bool ShowMatchResults(const MatchOutcome& outcome) {
  CSarvokWorld* w = ScreenKit::World();
  if (!w) return false;
  if (CSarvokTeamSettings* team = w->GetPlayerTeam())
    team->record.uLastResult = static_cast<uint8_t>(outcome.iTeamResult);
  w->PushLayer(new CResultsScreen(outcome));
  return true;
}

// The team serves only as a null check. All marks are counted, even one whose member has no
// selected fighter.
int CountKillBlowVictims(const MatchOutcome& outcome, CSarvokTeamSettings* team) {
  if (!team) return 0;
  return static_cast<int>(std::count_if(outcome.vKilledByKillBlow.begin(), outcome.vKilledByKillBlow.end(),
                                        [](uint8_t k) { return k != 0; }));
}

void RemoveKillBlowVictims(const MatchOutcome& outcome, CSarvokTeamSettings* team) {
  if (!team) return;
  // Removing closes the gap behind each fighter: the highest go first, so
  // every index still names the fighter it was chosen for whatever the
  // order of the selection.
  std::vector<int32_t> doomed;
  // With SelectedFighters 4, 1, 6 and marks on members 0 and 2, the list becomes 4, 6; fighter 6
  // is removed first, then 4.
  for (size_t n = 0; n < outcome.vKilledByKillBlow.size(); ++n) {
    if (!outcome.vKilledByKillBlow[n]) continue;
    if (n >= team->SelectedFighters.size()) {
      DebugPrintf("Results: member %d has no selected fighter; nothing removed for it.\n", static_cast<int>(n));
      continue;
    }
    doomed.push_back(team->SelectedFighters[n]);
  }
  std::sort(doomed.begin(), doomed.end());
  // A fighter selected twice must be removed once, or the second call would hit whichever fighter
  // moved into its place.
  doomed.erase(std::unique(doomed.begin(), doomed.end()), doomed.end());
  for (auto it = doomed.rbegin(); it != doomed.rend(); ++it) team->RemoveFighter(*it);
}

// Both results screens use local pointers alone after this call, as their own layer is dead and
// removed by then. They save the team and push the next screen afterwards.
void LeaveMatchWorld(CUIActionLayer* caller) {
  if (caller) caller->Kill();
  CSarvokWorld* w = ScreenKit::World();
  if (!w) return;
  if (auto* session = dynamic_cast<CSessionManager*>(w->GetSessionManager())) session->EndSession();
  w->RemoveAllLayers();
  w->EnvironmentNuke();
  if (COctree* octree = w->GetOctree()) octree->QueryAll(nullptr, 0);
  ScreenKit::SetFrontEndDisplayMode();
}
