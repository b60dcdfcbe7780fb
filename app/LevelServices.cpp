#include "app/LevelServices.h"

#include <memory>

#include "app/Composition.h"
#include "app/Shell.h"
#include "core/resource/ResourceCache.h"
#include "game/fighters/avatar/SarvokAvatar.h"
#include "game/fighters/special/Flag.h"
#include "game/fighters/special/PaintGrenadeItem.h"
#include "game/fighters/nav/NavGrid.h"
#include "game/fighters/nav/WorldNavGrid.h"
#include "game/fighters/scripts/ScriptLibrary.h"
#include "game/match/SarvokWorld.h"
#include "game/match/level/LevelHooks.h"
#include "game/match/world/ArenaNavGrid.h"
#include "game/match/world/GameObjectFactory.h"
#include "objects/pickup/PickupItem.h"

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

// The arena's item types: the flags show the flag mesh when the level's
// cache has it.
void RegisterArenaItemTypes() {
  CGameWorld* world = GetGameWorld();
  CResourceCache* cache = world ? world->GetResourceCache() : nullptr;
  RegisterSpecialItemTypes(cache ? cache->GetIndex(CInventoryFlag::kMesh) : -1);
}

CGameObject* CreateLevelPickup(const MeshAttribute& marker, const PickupSetup&) {
  auto* pickup = new CPickupItem;
  pickup->SetupFromLevelRecord(marker);
  return pickup;
}

}  // namespace

void InstallLevelServices() {
  LevelLoaderHooks& hooks = GetLevelLoaderHooks();
  hooks.pfnSetGameDisplayMode = [] { SetGameDisplayMode(); };
  hooks.pfnGetOccluderFaces = [] { return &GetTerrainOccluderFaces(); };
  hooks.pfnLoadScriptLibrary = [](const char* fileName) { GetScriptLibrary().Load(fileName); };
  hooks.pfnRegisterItemTypes = RegisterArenaItemTypes;
  hooks.pfnCreatePickup = CreateLevelPickup;
  SetArenaNavGridFactory(MakeWorldNavGrid);
  // The arena's creatures are the game's (its teams and players come with
  // the match logic).
  SetGameObjectMaker(GameObjectType::Avatar, [] { return static_cast<CGameObject*>(new CSarvokAvatar()); });
}
