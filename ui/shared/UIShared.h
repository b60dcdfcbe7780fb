#pragma once
// What the engine world holds of the user interface: its resource cache (the
// fonts) and the one tooltip text, emptied at the start of every world step.
#include <string>

#include "ui/toolkit/text/UIResourceCache.h"

// Hovered elements write it; the game's world draws it beside the cursor.
extern std::string SharedTooltipText;
