/*
 * Connects the match code to the world's object factory, the level loader and combat.
 * InstallMatchLogic only registers makers, a hook and the link; the registered code runs later,
 * when those systems call it. The makers have to be in place before the world creates its first
 * player or team.
 */
#include "game/match/logic/MatchLogicInstall.h"

#include "game/fighters/avatar/SarvokAvatar.h"
#include "game/fighters/combat/CombatLinks.h"
#include "game/match/SarvokWorld.h"
#include "game/match/logic/MatchCombatLink.h"
#include "game/match/level/LevelHooks.h"
#include "game/match/team/SarvokPlayer.h"
#include "game/match/team/SarvokTeam.h"
#include "game/match/team/TeamSpawn.h"
#include "game/match/world/GameObjectFactory.h"
#include "session/SessionManager.h"

namespace {

// The local player takes its team's first fighter under direct control;
// the tactics screen (or StartLocalFighters) hands it back to its AI.
void PrepareLocalFighters(CSarvokWorld& world) {
  CSessionManager* session = GetSessionManager(&world);
  CPlayer* player = session ? session->GetLocalPlayer() : nullptr;
  CTeam* team = session ? session->GetTeam(TeamRoster::kPlayerTeam) : nullptr;
  if (!player || !team) return;
  // When the first member is no CSarvokAvatar, nothing is handed over and the player controls no
  // fighter from here.
  auto* first = dynamic_cast<CSarvokAvatar*>(team->GetMember(0));
  if (!first) return;
  first->SetBehaviour(nullptr);
  player->AddControlledObject(first->GetObjectId());
}

}  // namespace

void InstallMatchLogic() {
  SetGameObjectMaker(GameObjectType::Player, []() -> CGameObject* { return new CSarvokPlayer; });
  SetGameObjectMaker(GameObjectType::Team, []() -> CGameObject* { return new CSarvokTeam; });
  LevelLoaderHooks& hooks = GetLevelLoaderHooks();
  hooks.pfnPrepareLocalFighters = PrepareLocalFighters;
  // The link is a static object, so the address stays valid for as long as the program runs.
  SetCombatMatchLink(&GetMatchCombatLink());
}
