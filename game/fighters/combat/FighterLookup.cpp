/*
 * Turns object IDs into fighters through the current world and wraps clip lookup and playback in
 * null checks. CollectFighters prefers the session's teams and falls back to a scan of the world's
 * ID table. The functions keep no state except that scan's static ID buffer, which successive
 * calls share.
 */
#include "game/fighters/combat/FighterLookup.h"

#include "game/fighters/avatar/SarvokAvatar.h"
#include "scene/anim/AnimationClip.h"
#include "scene/instance/MeshInstance.h"
#include "session/SessionManager.h"
#include "session/Team.h"
#include "world/GameWorld.h"

CSarvokAvatar* AsFighter(CGameObject* object) { return dynamic_cast<CSarvokAvatar*>(object); }

CSarvokAvatar* FindFighter(int32_t id) {
  CGameWorld* world = GetGameWorld();
  // The ID -1 stands for no fighter and is turned away before the world is searched.
  if (!world || id == -1) return nullptr;
  return AsFighter(world->FindObject(id));
}

int32_t GetFighterTeamIndex(const CSarvokAvatar& fighter) {
  const CTeam* team = dynamic_cast<const CTeam*>(fighter.GetOwnerTeam());
  return team ? team->iTeamIndex : 0;
}

void CollectFighters(std::vector<CSarvokAvatar*>& out) {
  out.clear();
  CGameWorld* world = GetGameWorld();
  if (!world) return;
  auto* session = dynamic_cast<CSessionManager*>(world->FindObject(CGameWorld::kSessionManagerId));
  if (session) {
    for (size_t t = 0; t < session->GetTeamCount(); ++t) {
      CTeam* team = session->GetTeam(static_cast<int>(t));
      if (!team) continue;
      for (size_t m = 0; m < team->GetMemberCount(); ++m)
        if (CSarvokAvatar* f = AsFighter(team->GetMember(m))) out.push_back(f);
    }
    // A session ends the search here even when its teams gave no fighters; the table scan is only
    // for a world without one.
    return;
  }
  static std::vector<int32_t> ids;
  ids.clear();
  world->GetIdTable().CollectIds(ids);
  for (int32_t id : ids)
    if (CSarvokAvatar* f = AsFighter(world->FindObject(id))) out.push_back(f);
}

const AnimationClip* FindFighterClip(const CSarvokAvatar& fighter, const char* name) {
  if (!name || !*name || !fighter.pMeshInstance) return nullptr;
  const AnimationClipTable* table = fighter.pMeshInstance->pClipTable;
  return table ? table->FindClip(name) : nullptr;
}

float GetClipLength(const AnimationClip* clip) { return clip ? clip->fLength : 0.0f; }

bool IsFighterAnimationDone(const CSarvokAvatar& fighter) {
  // A waiting clip means not done, even if the current one has ended. A fighter without a mesh
  // counts as done, so a caller waiting for the end is not held up.
  if (fighter.pendingClip.pClip) return false;
  if (!fighter.pMeshInstance) return true;
  return fighter.pMeshInstance->operations.IsClipFinished();
}

void PlayFighterClip(CSarvokAvatar& fighter, const AnimationClip* clip, float start, float blend) {
  if (!clip || !fighter.pMeshInstance) return;
  fighter.pMeshInstance->PlayAnimation(clip, start, blend, true, nullptr, 1.0f);
}
