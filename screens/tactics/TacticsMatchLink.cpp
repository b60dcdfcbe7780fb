/*
 * Supplies the default answers about the running match by asking the world and its session, and
 * keeps the one link the screens talk to. Get returns the registered link or the built-in record,
 * and Set swaps them without taking ownership.
 */
#include "screens/tactics/TacticsMatchLink.h"

#include "game/fighters/avatar/SarvokAvatar.h"
#include "game/fighters/nav/WorldNavGrid.h"
#include "game/match/SarvokWorld.h"
#include "screens/common/ScreenKit.h"
#include "session/Player.h"
#include "session/SessionManager.h"
#include "session/Team.h"
#include "world/GameWorld.h"

CTeam* CTacticsMatchLink::GetPlayerTeam() {
  CGameWorld* w = GetGameWorld();
  CSessionManager* s = w ? GetSessionManager(w) : nullptr;
  if (!s) return nullptr;
  if (CPlayer* p = s->GetLocalPlayer())
    if (CTeam* t = p->GetTeam()) return t;
  // Team 1 is an index, so the session must hold at least two teams.
  return s->GetTeamCount() > 1 ? s->GetTeam(1) : nullptr;
}

void CTacticsMatchLink::GetMatchFighters(std::vector<int32_t>& out) {
  out.clear();
  CGameWorld* w = GetGameWorld();
  if (!w) return;
  std::vector<int32_t> ids;
  w->GetIdTable().CollectIds(ids);
  // The cast drops ids of objects that are not fighters.
  for (int32_t id : ids)
    if (dynamic_cast<CSarvokAvatar*>(w->FindObject(id))) out.push_back(id);
}

CNavGrid* CTacticsMatchLink::GetNavGrid() { return GetWorldNavGrid(); }

bool CTacticsMatchLink::IsPaused() {
  // The world's own flag wins; the record's bPaused answers only without a CSarvokWorld.
  if (auto* w = dynamic_cast<CSarvokWorld*>(GetGameWorld())) return w->bPaused != 0;
  return bPaused;
}

void CTacticsMatchLink::SetPaused(bool paused) {
  bPaused = paused;
  if (auto* w = dynamic_cast<CSarvokWorld*>(GetGameWorld())) w->bPaused = paused ? 1 : 0;
}

void CTacticsMatchLink::AbortMatch() {
  // The results go into this record first, so they are set even when there is no world or session.
  iPlayerTeamResult = TacticsMatch::kTeamLost;
  iOpponentTeamResult = TacticsMatch::kTeamWon;
  CGameWorld* w = GetGameWorld();
  if (CSessionManager* s = w ? GetSessionManager(w) : nullptr) {
    s->iMatchResult = TacticsMatch::kResultAborted;
    // The session's teams carry the results into the recap and the
    // results screen: without them an aborted match reads as no result.
    if (CTeam* mine = s->GetTeamCount() > 1 ? s->GetTeam(1) : nullptr) mine->iTeamState = TacticsMatch::kTeamLost;
    if (CTeam* theirs = s->GetTeamCount() > 2 ? s->GetTeam(2) : nullptr) theirs->iTeamState = TacticsMatch::kTeamWon;
  }
  // A null world casts to null, so saving is simply skipped.
  auto* sw = dynamic_cast<CSarvokWorld*>(w);
  if (sw && (sw->matchSettings.uFlags & MatchFlags::SaveTeam)) ScreenKit::SaveTeam(sw);
}

namespace {
CTacticsMatchLink gBuiltIn;
CTacticsMatchLink* gLink = nullptr;
}  // namespace

namespace TacticsMatch {
CTacticsMatchLink& Get() { return gLink ? *gLink : gBuiltIn; }
void Set(CTacticsMatchLink* link) {
  gLink = link;
  // Assigning a fresh record clears the fields left by earlier use.
  if (!link) gBuiltIn = CTacticsMatchLink();
}
}  // namespace TacticsMatch
