#pragma once
// What the engine world holds of the user interface: its resource cache (the
// fonts) and the one tooltip text, emptied at the start of every world step.
#include <string>

#include "ui/toolkit/text/UIResourceCache.h"
#include "world/WorldServices.h"

class CGameWorld;

// Hovered elements write it; the game's world draws it beside the cursor.
extern std::string SharedTooltipText;

// The world's UI resource cache, or null without a world.
CUIResourceCache* GetUIResourceCache(const CGameWorld* world);

// The user interface's part of start-up: what the world asks of it.
void FillUIServices(WorldServices& services);
