#include "app/LevelServices.h"

#include "app/Composition.h"
#include "app/Shell.h"
#include "game/match/level/LevelHooks.h"
#include "game/match/world/GameObjectFactory.h"
#include "game/match/world/SarvokTeam.h"

void InstallLevelServices() {
  LevelLoaderHooks& hooks = GetLevelLoaderHooks();
  hooks.pfnSetGameDisplayMode = [] { SetGameDisplayMode(); };
  hooks.pfnGetOccluderFaces = [] { return &GetTerrainOccluderFaces(); };
  // The session's teams are the game's.
  SetGameObjectMaker(GameObjectType::Team, [] { return static_cast<CGameObject*>(new CSarvokTeam); });
}
