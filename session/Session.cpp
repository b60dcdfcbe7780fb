/*
 * Creates the session's teams, tracks which objects a player controls and answers lookups for the
 * local player, its avatar and the session manager. Teams, players and avatars are held as object
 * IDs, so each use looks the object up in the world and has to accept null for one that is gone.
 */
#include <algorithm>
#include <string>

#include "core/DebugLog.h"
#include "world/GameWorld.h"
#include "session/Player.h"
#include "session/SessionManager.h"
#include "session/Team.h"

CTeam::CTeam() : CGameObject(-1, GameObjectFlags::Networked | GameObjectFlags::CreateToAll) {}
const char* CTeam::GetName() const { return "CTeam"; }

CPlayer::CPlayer() : CGameObject(-1, GameObjectFlags::Networked | GameObjectFlags::CreateToAll) {}
const char* CPlayer::GetName() const { return "CPlayer"; }

// The ID leaves the list even when its object is no longer in the world; the flag is cleared only
// when the object is still found.
void CPlayer::RemoveControlledObject(int32_t objectId) {
  viControlledObjects.erase(std::remove(viControlledObjects.begin(), viControlledObjects.end(), objectId),
                            viControlledObjects.end());
  // No other avatar is chosen here: with -1, GetCurrentAvatar answers null until another one is
  // set.
  if (iCurrentAvatarId == objectId) iCurrentAvatarId = -1;
  if (CGameWorld* w = GetGameWorld())
    if (CGameObject* o = w->FindObject(objectId)) o->uFlags &= ~GameObjectFlags::PlayerControlled;
}

void CPlayer::AddControlledObject(int32_t objectId) {
  // An ID already listed is not added twice, but its object still gets the flag again.
  if (std::find(viControlledObjects.begin(), viControlledObjects.end(), objectId) == viControlledObjects.end())
    viControlledObjects.push_back(objectId);
  if (CGameWorld* w = GetGameWorld())
    if (CGameObject* o = w->FindObject(objectId)) o->uFlags |= GameObjectFlags::PlayerControlled;
}

CGameObject* CPlayer::GetCurrentAvatar() const {
  CGameWorld* w = GetGameWorld();
  return (w && iCurrentAvatarId >= 0) ? w->FindObject(iCurrentAvatarId) : nullptr;
}

CSessionManager::CSessionManager() : CGameObject(-1, GameObjectFlags::Networked) {}
const char* CSessionManager::GetName() const { return "CSessionManager"; }

void CSessionManager::StartSession(SessionSettings s) {
  DebugPrintf("SessionManager: Starting Session.\n");
  settings = std::move(s);
  CGameWorld* w = GetGameWorld();
  if (w) {
    // The old teams are marked before the list is cleared, because the list is what leads to them.
    for (int32_t id : viTeams)
      if (CGameObject* t = w->FindObject(id)) t->MarkForDeletion();
  }
  viTeams.clear();
  for (int i = 0; w && i < settings.iTeamCount; ++i) {
    CGameObject* o = w->CreateObjectByType(CTeam::kObjectType);
    CTeam* team = dynamic_cast<CTeam*>(o);
    // A null or an object of another type ends the loop, so fewer teams than the setting asks for
    // may exist afterwards. Deleting null does nothing.
    if (!team) {
      delete o;
      break;
    }
    // A team count of 3 gives Neutral, Team 1 and Team 2.
    team->sTeamName = i == 0 ? "Neutral" : "Team " + std::to_string(i);
    int32_t id = w->CreateObjectLocal(team, -1);
    if (id > 0) viTeams.push_back(id);
  }
  // Waiting wins when both start flags are set.
  state = settings.bStartWaiting ? State::Waiting : settings.bStartPaused ? State::Paused : State::Running;
}

CPlayer* CSessionManager::GetLocalPlayer() const {
  CGameWorld* w = GetGameWorld();
  return (w && iLocalPlayerId >= 0) ? dynamic_cast<CPlayer*>(w->FindObject(iLocalPlayerId)) : nullptr;
}

bool CSessionManager::IsTeamId(int32_t objectId) const {
  return std::find(viTeams.begin(), viTeams.end(), objectId) != viTeams.end();
}

bool CSessionManager::IsTeamObject(const CGameObject& object) const { return dynamic_cast<const CTeam*>(&object); }
bool CSessionManager::IsPlayerObject(const CGameObject& object) const {
  return dynamic_cast<const CPlayer*>(&object);
}

CGameObject* CSessionManager::GetLocalPlayerAvatar() const {
  CPlayer* p = GetLocalPlayer();
  return p ? p->GetCurrentAvatar() : nullptr;
}

CSessionManager* GetSessionManager(const CGameWorld* world) {
  return world ? dynamic_cast<CSessionManager*>(world->FindObject(CGameWorld::kSessionManagerId)) : nullptr;
}

void CSessionManager::OnPlayerDisconnected(int32_t connectionId) {
  CGameWorld* w = GetGameWorld();
  if (!w) return;
  // Every player on the connection is marked, so the loop does not stop at the first match. The
  // players stay in the list.
  for (int32_t id : viPlayers) {
    CPlayer* p = dynamic_cast<CPlayer*>(w->FindObject(id));
    if (p && p->iConnectionId == connectionId) {
      p->bDisconnected = 1;
      DebugPrintf("Player %s has left the game.\n", p->GetName());
    }
  }
}
