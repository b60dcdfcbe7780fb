#include "ui/shared/UIShared.h"

std::string SharedTooltipText;

void FillUIServices(WorldServices& services) {
  services.pfnCreateUIResourceCache = []() -> CWorldPart* { return new CUIResourceCache; };
  services.pfnClearTooltip = [] { SharedTooltipText.clear(); };
}
