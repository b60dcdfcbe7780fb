/*
 * Keeps one slot per team number with the team's AI and its relations to other teams, and answers
 * the team AIs' questions about them. EnterTeam fills a slot and LeaveTeam takes the AI out again.
 * Two optional hooks can replace the source of the fighter list and report the opening camera.
 */
#include "game/fighters/teamai/TeamAIDirectory.h"

#include <algorithm>

#include "game/fighters/combat/FighterLookup.h"
#include "game/rules/tables/LevelInfo.h"
#include "session/SessionManager.h"
#include "world/GameWorld.h"

TeamAISlot* CTeamAIDirectory::GetSlot(int teamNumber) {
  if (teamNumber < 0) return nullptr;
  // Growing may move the slots, so pointers from GetSlot, FindSlot or GetAlliances do not outlast
  // the entry of a higher team number.
  if (static_cast<size_t>(teamNumber) >= vSlots.size()) vSlots.resize(static_cast<size_t>(teamNumber) + 1);
  return &vSlots[static_cast<size_t>(teamNumber)];
}

const TeamAISlot* CTeamAIDirectory::FindSlot(int teamNumber) const {
  if (teamNumber < 0 || static_cast<size_t>(teamNumber) >= vSlots.size()) return nullptr;
  return &vSlots[static_cast<size_t>(teamNumber)];
}

void CTeamAIDirectory::EnterTeam(int teamNumber, CTeamAI* ai, const LevelTeamInfo* info) {
  TeamAISlot* slot = GetSlot(teamNumber);
  if (!slot) return;
  slot->pAI = ai;
  // Without level info the team is not avoided, has no truce and no alliances, whatever an earlier
  // entry had set.
  slot->bAvoidTeam = info && info->bAvoidTeam;
  slot->bPlayerTruce = info && info->bPlayerTruce;
  slot->viAlliances.clear();
  if (info) slot->viAlliances = info->viTeamAlliances;
}

// Only the AI pointer goes, and the AI is not deleted; the flags and alliances stay readable.
void CTeamAIDirectory::LeaveTeam(int teamNumber) {
  if (teamNumber >= 0 && static_cast<size_t>(teamNumber) < vSlots.size())
    vSlots[static_cast<size_t>(teamNumber)].pAI = nullptr;
}

void CTeamAIDirectory::Clear() {
  vSlots.clear();
  // The hooks go too and must be set again after a clear.
  pfnOpeningCameraRunning = nullptr;
  pfnCollectFighters = nullptr;
}

int CTeamAIDirectory::GetRosterSize() const {
  int n = static_cast<int>(vSlots.size());
  if (CSessionManager* session = GetSessionManager(GetGameWorld()))
    n = std::max(n, static_cast<int>(session->GetTeamCount()));
  return n;
}

CTeamAI* CTeamAIDirectory::GetTeamAI(int teamNumber) const {
  const TeamAISlot* s = FindSlot(teamNumber);
  return s ? s->pAI : nullptr;
}

bool CTeamAIDirectory::IsAvoided(int teamNumber) const {
  const TeamAISlot* s = FindSlot(teamNumber);
  return s && s->bAvoidTeam;
}

bool CTeamAIDirectory::HasPlayerTruce(int teamNumber) const {
  const TeamAISlot* s = FindSlot(teamNumber);
  return s && s->bPlayerTruce;
}

static bool Names(const TeamAISlot* s, int team) {
  return s && std::find(s->viAlliances.begin(), s->viAlliances.end(), team) != s->viAlliances.end();
}

bool CTeamAIDirectory::IsAllied(int team, int other) const {
  if (team == other) return true;
  // For the player's team the other side's list decides. Between computer teams it is one-way: if
  // only 2 lists 3, then IsAllied(2, 3) is true and IsAllied(3, 2) is false.
  if (team == 1) return Names(FindSlot(other), 1);
  return Names(FindSlot(team), other);
}

const std::vector<int>* CTeamAIDirectory::GetAlliances(int teamNumber) const {
  const TeamAISlot* s = FindSlot(teamNumber);
  return s ? &s->viAlliances : nullptr;
}

void CTeamAIDirectory::CollectFighters(std::vector<CSarvokAvatar*>& out) const {
  if (pfnCollectFighters)
    pfnCollectFighters(out);
  else
    ::CollectFighters(out);
}

bool CTeamAIDirectory::IsOpeningCameraRunning() const {
  // Without a hook the camera counts as finished, so team AIs start at once.
  return pfnOpeningCameraRunning && pfnOpeningCameraRunning(GetGameWorld());
}

CTeamAIDirectory& GetTeamAIDirectory() {
  static CTeamAIDirectory directory;
  return directory;
}
