#pragma once
// What the level load hands to modules built above or beside it: the
// fighters' team spawn, the game's item types, the script library, the
// pickup set-up and the terrain faces of the visibility precompute. Each
// hook is filled at start-up by its owner; an empty hook is logged once per
// load and the load goes on without that part.
#include <cstdint>

class CSarvokWorld;
class CGameObject;
class CVisibilityOccluderFaces;
struct MeshAttribute;

struct PickupSetup {
  float fRespawnTime = 20.0f;
  int32_t iMode = 0;
  int32_t iItemType = 0;
  float fCountFraction = 0.5f;
  int32_t iPassedValue = -1;
};

struct LevelLoaderHooks {
  // Registers the game's item types (flags 2 to 4, the paint grenade 5)
  // after the registry was cleared.
  void (*pfnRegisterItemTypes)() = nullptr;
  // Loads the level folder's scriptlib.bin into the script library.
  void (*pfnLoadScriptLibrary)(const char* fileName) = nullptr;
  // Creates every fighter of every session team (team spawn).
  void (*pfnSpawnTeams)(CSarvokWorld& world) = nullptr;
  // After the spawn, in the local mode: the fighters' health from their
  // records and the first fighter of team 1 handed to the local player.
  void (*pfnPrepareLocalFighters)(CSarvokWorld& world) = nullptr;
  // A pickup of the level; null when none can be made.
  CGameObject* (*pfnCreatePickup)(const MeshAttribute& marker, const PickupSetup& setup) = nullptr;
  // The terrain polygons' faces for the offline visibility computation.
  CVisibilityOccluderFaces* (*pfnGetOccluderFaces)() = nullptr;
  // Switches the display to the match's mode of the settings.
  void (*pfnSetGameDisplayMode)() = nullptr;
};

LevelLoaderHooks& GetLevelLoaderHooks();

// How a precompute run ends the process once its job is done (tests catch
// it; null brings back the immediate exit).
void SetVisibilityJobExit(void (*exitProcess)(int code));
