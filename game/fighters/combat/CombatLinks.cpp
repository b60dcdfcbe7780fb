/*
 * Holds the registered link without owning it; passing null brings back the built-in default.
 */
#include "game/fighters/combat/CombatLinks.h"

namespace {
CCombatMatchLink gDefaultLink;
CCombatMatchLink* gLink = nullptr;
}  // namespace

void SetCombatMatchLink(CCombatMatchLink* link) { gLink = link; }
CCombatMatchLink& GetCombatMatchLink() { return gLink ? *gLink : gDefaultLink; }
