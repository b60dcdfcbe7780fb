#include "app/LevelServices.h"

#include <memory>

#include "app/Composition.h"
#include "app/Shell.h"
#include "core/DebugLog.h"
#include "game/fighters/ai/ZubControlAI.h"
#include "game/fighters/avatar/SarvokAvatar.h"
#include "game/fighters/nav/NavGrid.h"
#include "game/fighters/scripts/ZubSearchAI.h"
#include "game/rules/tables/LevelInfo.h"
#include "session/Team.h"
#include "game/fighters/nav/WorldNavGrid.h"
#include "game/fighters/scripts/ScriptLibrary.h"
#include "game/match/SarvokWorld.h"
#include "game/match/level/LevelHooks.h"
#include "game/match/world/ArenaNavGrid.h"
#include "game/match/world/GameObjectFactory.h"
#include "game/match/world/SarvokTeam.h"
#include "game/match/world/TeamSpawn.h"

namespace {

// The world's hold on the fighters' grid: the grid itself is the
// navigation's (GetWorldNavGrid); the world's handle carries the stamp and
// takes the grid away with it, unless a newer level's grid replaced it.
class CWorldNavGridHandle : public CArenaNavGrid {
public:
  explicit CWorldNavGridHandle(CNavGrid* grid) : pGrid(grid) {}
  ~CWorldNavGridHandle() override {
    if (GetWorldNavGrid() == pGrid) ClearWorldNavGrid();
  }
  uint32_t* GetStampWords() override { return uStamp; }

private:
  CNavGrid* pGrid;
  uint32_t uStamp[4] = {};
};

std::unique_ptr<CArenaNavGrid> MakeWorldNavGrid(CSarvokWorld& world) {
  auto grid = std::make_unique<CNavGrid>(&world);
  grid->InitFromLevel();
  if (!grid->AllocateNodes()) return nullptr;
  CNavGrid* installed = grid.get();
  SetWorldNavGrid(std::move(grid));
  return std::make_unique<CWorldNavGridHandle>(installed);
}

// One fighter of the team spawn: its record, distances, visuals at the
// start position, owner and control AI. The lion, the minotaur and the
// switch are not built yet: their opponent types make ordinary fighters.
CGameObject* MakeSpawnedFighter(const FighterSpawnRequest& request) {
  const CSarvokOpponentInfo* o = request.pOpponent;
  const int type = o ? o->iOpponentType : 0;
  if (type >= 10 && type <= 12) DebugPrintf("Team spawn: opponent type %d spawns as a fighter for now.\n", type);
  auto* fighter = new CSarvokAvatar();
  fighter->iOpponentType = type;
  fighter->ApplyFighterRecord(request.pRecord, false);
  fighter->fTetherDistance = o ? o->fTeatherDistance : -1.0f;
  fighter->fReactionDistance = o ? o->fReactionDistance : -1.0f;
  fighter->SpawnVisuals(fighter->GetBodyMesh(), request.pStart->transform);
  if (request.pTeam) fighter->SetOwnerId(request.pTeam->GetObjectId());
  if (!o || !o->bNoAI) {
    auto* ai = new CZubControlAI();
    ai->SetFighterRecord(fighter);
    fighter->SetBehaviour(ai);
    if (CZubSearchAI* search = ai->GetSearchScript()) search->SetMode(0);
  }
  return fighter;
}

}  // namespace

void InstallLevelServices() {
  LevelLoaderHooks& hooks = GetLevelLoaderHooks();
  hooks.pfnSetGameDisplayMode = [] { SetGameDisplayMode(); };
  hooks.pfnGetOccluderFaces = [] { return &GetTerrainOccluderFaces(); };
  hooks.pfnLoadScriptLibrary = [](const char* fileName) { GetScriptLibrary().Load(fileName); };
  GetTeamSpawnHooks().pfnPickRoute = [](int difficulty) { GetScriptLibrary().PickRouteForLevel(difficulty); };
  SetArenaNavGridFactory(MakeWorldNavGrid);
  GetTeamSpawnHooks().pfnMakeFighter = MakeSpawnedFighter;
  // The session's teams and the arena's creatures are the game's.
  SetGameObjectMaker(GameObjectType::Team, [] { return static_cast<CGameObject*>(new CSarvokTeam); });
  SetGameObjectMaker(GameObjectType::Avatar, [] { return static_cast<CGameObject*>(new CSarvokAvatar()); });
}
