/*
 * Helpers that the mode logics call from their set-up, clock and decision steps. They hold no
 * state of their own: each works on the session, world or fighter passed in, and the team helpers
 * go through TeamAt, so a bad index ends as null or false and not as an access out of range. The
 * two that write a result or add an object, DecideForPlayer and PlaceStructure, change the session
 * or the world only once their own checks have passed.
 */
#include "game/match/modes/ModeSupport.h"

#include <strings.h>

#include <string>

#include "game/fighters/ai/ZubControlAI.h"
#include "game/fighters/avatar/SarvokAvatar.h"
#include "game/fighters/nav/NavGrid.h"
#include "game/fighters/nav/WorldNavGrid.h"
#include "game/fighters/scripts/ZubSearchAI.h"
#include "core/DebugLog.h"
#include "core/resource/ResourceCache.h"
#include "game/match/RootGameLogic.h"
#include "game/match/SarvokWorld.h"
#include "objects/structure/StructureBody.h"
#include "scene/instance/MeshInstance.h"
#include "scene/mesh/MeshFlags.h"
#include "scene/mesh/ShadedMesh.h"
#include "session/SessionManager.h"
#include "session/Team.h"
#include "world/GameWorld.h"

namespace modes {

bool IsAborted(const CSessionManager& session) {
  return session.iMatchResult == SessionResult::AbortedServer || session.iMatchResult == SessionResult::AbortedPlayer;
}

CTeam* TeamAt(CSessionManager& session, int index) {
  if (index < 0 || static_cast<size_t>(index) >= session.GetTeamCount()) return nullptr;
  return session.GetTeam(index);
}

CSarvokAvatar* FirstFighter(CSessionManager& session, int teamIndex) {
  CTeam* team = TeamAt(session, teamIndex);
  if (!team || team->GetMemberCount() == 0) return nullptr;
  // Member 0 may be something other than a fighter, such as a switch; the cast then gives null, as
  // for an empty team.
  return dynamic_cast<CSarvokAvatar*>(team->GetMember(0));
}

bool HasLiving(CSessionManager& session, int teamIndex) {
  CTeam* team = TeamAt(session, teamIndex);
  return team && team->CountLivingMembers() > 0;
}

bool DecideForPlayer(CSessionManager& session, CTeam& player, bool goalReached) {
  // A reached goal is tested first, so a player whose last fighter falls in the same step as the
  // goal still wins. Neither state nor result is written while the match goes on.
  if (!goalReached && player.CountLivingMembers() > 0) return false;
  player.iTeamState = goalReached ? TeamState::Victorious : TeamState::Defeated;
  session.iMatchResult = SessionResult::Decided;
  return true;
}

bool FindTerrainMarker(CGameWorld& world, const char* name, TTransform& out) {
  for (CMeshInstance* instance : world.GetStaticMeshes()) {
    ShadedMesh* mesh = instance ? instance->GetMesh() : nullptr;
    // The mesh test sits in the loop condition, so an empty instance slot or one without a mesh is
    // passed over.
    for (uint32_t i = 0; mesh && i < mesh->GetAttributeCount(); ++i) {
      const MeshAttribute& a = mesh->vAttributes[i];
      if (a.iType != meshattr::kTextMarker) continue;
      const std::string text(a.GetText());
      if (strcasecmp(text.c_str(), name) != 0) continue;
      // The whole transform is copied first and then only its origin is replaced; in the other
      // order the copy would overwrite the world position. The rotation stays the one stored in
      // the attribute.
      out = a.transform;
      instance->GetAttributePosition(static_cast<int>(i), out.origin);
      return true;
    }
  }
  return false;
}

bool WalkToward(CSarvokAvatar& fighter, const TVector3& point) {
  CNavGrid* grid = GetWorldNavGrid();
  const int node = grid ? grid->FindNearestNode(point) : -1;
  CZubControlAI* control = GetControlAI(fighter);
  // Both conditions are checked before anything is changed, so a false return leaves the fighter's
  // orders as they were.
  if (node < 0 || !control) return false;
  if (CZubSearchAI* search = control->GetSearchScript()) {
    search->SetMode(1);
    search->AddRoutePoint(node);
  }
  // Also done when the control AI has no search script: the result is then still true, although no
  // route point was added.
  control->SetAttackTarget(-1);
  return true;
}

CStructureBody* PlaceStructure(CGameWorld& world, const char* meshFile, const TTransform& at) {
  CResourceCache* cache = world.GetResourceCache();
  auto* mesh = cache ? static_cast<ShadedMesh*>(cache->GetResourceByName(meshFile)) : nullptr;
  if (!mesh) {
    DebugPrintf("Modes: no mesh \"%s\"; the structure is left out.\n", meshFile);
    return nullptr;
  }
  auto* body = new CStructureBody;
  if (!body->SetupFromMesh(at, mesh, true, true, true, true, false)) {
    DebugPrintf("Modes: structure \"%s\" did not set up.\n", meshFile);
    // The body has not been given to the world yet, so it has to be freed here.
    delete body;
    return nullptr;
  }
  body->SetNetworkFlags(true, true, true, false, false, true, false);
  world.CreateObjectLocal(body, -1);
  return body;
}

bool ClocksHeld(CGameWorld& world) {
  auto* w = dynamic_cast<CSarvokWorld*>(&world);
  // A world of another type has no match state to ask, so its clocks count as held.
  if (!w) return true;
  if (w->bMatchNotStarted || w->bPaused) return true;
  const MatchLogicHooks& hooks = GetMatchLogicHooks();
  if (hooks.pfnIsEscapeMenuOpen && hooks.pfnIsEscapeMenuOpen(*w)) return true;
  CRootGameLogic* logic = w->GetCurrentGameLogic();
  if (logic && logic->bMatchOver) return true;
  CSessionManager* session = GetSessionManager(w);
  // Without a session nothing is left to hold the clocks, and they run.
  return session && (session->GetState() == SessionState::GameOver || session->GetState() == SessionState::Ending);
}

TVector3 PositionOf(CSarvokAvatar& fighter) {
  TVector3 p{0, 0, 0};
  fighter.GetPosition(&p);
  return p;
}

}  // namespace modes
