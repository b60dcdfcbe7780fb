#pragma once
// What the engine world holds of the user interface: its resource cache and
// the one tooltip text, emptied at the start of every world step.
#include <string>

#include "world/WorldServices.h"

class CUIResourceCache : public CWorldPart {
public:
  CUIResourceCache() = default;
  CUIResourceCache(const CUIResourceCache&) = delete;
  CUIResourceCache& operator=(const CUIResourceCache&) = delete;
};

extern std::string SharedTooltipText;

// The user interface's part of start-up: what the world asks of it.
void FillUIServices(WorldServices& services);
