#pragma once
// The world objects' part of start-up: their factory types and what the
// world asks of them.
//
// What the layers and modules around the objects register for them at
// start-up (each has a stand-in until then; items read mesh instances
// directly, CMeshInstanceItemMeshes in objects/items/ItemMeshes.h):
// - path graphs: SetPathGraphAccess (objects/ai/PathGraphAccess.h;
//   stand-in CNoPathGraphs: no graph is found);
// - the level loader: RegisterItemType for each of its item types
//   (objects/types/ItemTypeRegistry.h).
struct WorldServices;

// Object types 4 to 6 (vehicle, creature, pickup item) and the behaviour
// script types "Patrol", "Attack" and "Pursuit".
void RegisterEngineObjectTypes();
// The default camera and the item-type registry's reset.
void FillObjectServices(WorldServices& services);
