#include "ui/shared/UIShared.h"

std::string SharedTooltipText;
