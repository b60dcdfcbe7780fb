#pragma once
// What the engine world holds of the user interface: its resource cache and
// the one tooltip text, emptied at the start of every world step.
#include <string>

class CUIResourceCache {
public:
  CUIResourceCache() = default;
  CUIResourceCache(const CUIResourceCache&) = delete;
  CUIResourceCache& operator=(const CUIResourceCache&) = delete;
};

extern std::string SharedTooltipText;
