#include "screens/match/MatchOutcome.h"

#include <algorithm>

#include "core/DebugLog.h"
#include "game/match/SarvokWorld.h"
#include "screens/common/ScreenKit.h"
#include "screens/match/ResultsScreen.h"
#include "session/SessionManager.h"
#include "spatial/octree/Octree.h"
#include "ui/toolkit/layer/UIActionLayer.h"

bool ShowMatchResults(const MatchOutcome& outcome) {
  CSarvokWorld* w = ScreenKit::World();
  if (!w) return false;
  if (CSarvokTeamSettings* team = w->GetPlayerTeam())
    team->record.uLastResult = static_cast<uint8_t>(outcome.iTeamResult);
  w->PushLayer(new CResultsScreen(outcome));
  return true;
}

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
  for (size_t n = 0; n < outcome.vKilledByKillBlow.size(); ++n) {
    if (!outcome.vKilledByKillBlow[n]) continue;
    if (n >= team->SelectedFighters.size()) {
      DebugPrintf("Results: member %d has no selected fighter; nothing removed for it.\n", static_cast<int>(n));
      continue;
    }
    doomed.push_back(team->SelectedFighters[n]);
  }
  std::sort(doomed.begin(), doomed.end());
  doomed.erase(std::unique(doomed.begin(), doomed.end()), doomed.end());
  for (auto it = doomed.rbegin(); it != doomed.rend(); ++it) team->RemoveFighter(*it);
}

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
