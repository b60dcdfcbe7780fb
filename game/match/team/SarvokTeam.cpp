/*
 * Copies a team's challenge rules and decides how long the team counts as standing. The rules are
 * read once, when the team is added. Each update then ages the timers of fallen members, ends the
 * truce if a team it depends on is down, and runs the plain team AI last, so the AI sees the truce
 * as it is now. The living count reads the same timers, so its answer depends on updates having
 * run.
 */
#include "game/match/team/SarvokTeam.h"

#include <algorithm>

#include "game/fighters/avatar/SarvokAvatar.h"
#include "game/match/SarvokWorld.h"
#include "game/match/team/PlainTeamAI.h"
#include "game/rules/GameRules.h"
#include "game/rules/tables/LevelInfo.h"
#include "scene/instance/MeshInstance.h"
#include "session/SessionManager.h"
#include "world/interfaces/DamageInfo.h"

void CSarvokTeam::OnAdded(bool created) {
  CTeam::OnAdded(created);
  bAvoidTeam = 0;
  ReadChallengeRules();
}

// The player's league and next challenge select the level, and this team's index less the first
// challenge index selects its entry there. If any step finds nothing, the method returns and the
// rules keep the values they had.
void CSarvokTeam::ReadChallengeRules() {
  if (iTeamIndex < TeamRoster::kFirstChallengeTeam) return;
  auto* w = dynamic_cast<CSarvokWorld*>(GetGameWorld());
  CSarvokTeamSettings* player = w ? w->roster.FindTeam(TeamRoster::kPlayerTeam) : nullptr;
  if (!player) return;
  const LevelInfo* level = CGameRules::Get().GetLevel(player->record.uLeague, player->record.uNextChallenge);
  const size_t position = static_cast<size_t>(iTeamIndex - TeamRoster::kFirstChallengeTeam);
  if (!level || position >= level->vTeams.size() || !level->vTeams[position]) return;
  const LevelTeamInfo& info = *level->vTeams[position];
  bAvoidTeam = info.bAvoidTeam ? 1 : 0;
  bPlayerTruce = info.bPlayerTruce ? 1 : 0;
  viTruceBreakTeams.assign(info.viTruceBreaksIfTeamDies.begin(), info.viTruceBreaksIfTeamDies.end());
}

void CSarvokTeam::Update(float seconds) {
  CTeam::Update(seconds);
  CGameWorld* w = GetGameWorld();
  // Fallen members' time on the ground, for the bounded death wait.
  for (int32_t id : viMembers) {
    auto* d = dynamic_cast<CDamageInfo*>(w ? w->FindObject(id) : nullptr);
    auto it = std::find_if(vFalling.begin(), vFalling.end(), [id](const FallTimer& f) { return f.iId == id; });
    // An ID that no longer resolves is handled like a living member: its timer is dropped, so a
    // later fall starts again from 0.
    if (!d || d->IsAlive()) {
      if (it != vFalling.end()) vFalling.erase(it);
      continue;
    }
    if (it == vFalling.end()) {
      vFalling.push_back({id, 0.0f});
    } else {
      it->fSeconds += seconds;
    }
  }
  if (bPlayerTruce) {
    CSessionManager* session = GetSessionManager(w);
    for (int32_t index : viTruceBreakTeams) {
      CTeam* t = session ? session->GetTeam(index) : nullptr;
      // A team that does not exist counts as fallen. Since the count includes members still
      // playing their death, the truce can outlast the last death blow.
      if (!t || t->CountLivingMembers() <= 0) {
        bPlayerTruce = 0;
        break;
      }
    }
  }
  UpdatePlainTeamAI(*this);
}

bool CSarvokTeam::IsStillFalling(int32_t memberId) const {
  auto it = std::find_if(vFalling.begin(), vFalling.end(), [memberId](const FallTimer& f) { return f.iId == memberId; });
  if (it != vFalling.end() && it->fSeconds >= kDeathWaitSeconds) return false;
  CGameWorld* w = GetGameWorld();
  auto* fighter = dynamic_cast<CSarvokCreature*>(w ? w->FindObject(memberId) : nullptr);
  if (!fighter) return false;
  // A clip still pending counts as falling whatever the mesh reports about its current one.
  if (fighter->pendingClip.pClip) return true;
  return fighter->pMeshInstance && !fighter->pMeshInstance->operations.IsClipFinished();
}

int CSarvokTeam::CountLivingMembers() {
  CGameWorld* w = GetGameWorld();
  if (!w) return 0;
  int n = 0;
  for (int32_t id : viMembers) {
    auto* d = dynamic_cast<CDamageInfo*>(w->FindObject(id));
    if (!d) continue;
    if (d->IsAlive() || IsStillFalling(id)) ++n;
  }
  return n;
}

CSarvokAvatar* CSarvokTeam::GetMemberByFighterSlot(int slot) const {
  CGameWorld* w = GetGameWorld();
  if (!w) return nullptr;
  for (int32_t id : viMembers)
    if (auto* a = dynamic_cast<CSarvokAvatar*>(w->FindObject(id)); a && a->record.iSlotIndex == slot) return a;
  return nullptr;
}
