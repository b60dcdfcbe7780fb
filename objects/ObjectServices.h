#pragma once
// The world objects' part of start-up: their factory types and what the
// world asks of them.
struct WorldServices;

// Object types 4 to 6 (vehicle, creature, pickup item).
void RegisterEngineObjectTypes();
// The default camera and the item-type registry's reset.
void FillObjectServices(WorldServices& services);
