#include "app/LevelServices.h"

#include "app/Composition.h"
#include "app/Shell.h"
#include "game/match/level/LevelHooks.h"

void InstallLevelServices() {
  LevelLoaderHooks& hooks = GetLevelLoaderHooks();
  hooks.pfnSetGameDisplayMode = [] { SetGameDisplayMode(); };
  hooks.pfnGetOccluderFaces = [] { return &GetTerrainOccluderFaces(); };
}
