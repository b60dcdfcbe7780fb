/*
 * Hands out the combat, presentation and navigation links, using a built-in default where none is
 * set, so the getters can return references.
 */
#include "game/fighters/avatar/FighterLinks.h"

namespace {
CFighterCombatHandler gDefaultCombat;
CFighterPresentation gDefaultPresentation;
CFighterNavLink gDefaultNav;
CFighterCombatHandler* gCombat = nullptr;
CFighterPresentation* gPresentation = nullptr;
CFighterNavLink* gNav = nullptr;
}  // namespace

// Only the pointer is kept, so the handler must outlive its use here; null brings the default
// back.
void SetFighterCombatHandler(CFighterCombatHandler* handler) { gCombat = handler; }
void SetFighterPresentation(CFighterPresentation* presentation) { gPresentation = presentation; }
void SetFighterNavLink(CFighterNavLink* link) { gNav = link; }
CFighterCombatHandler& GetFighterCombatHandler() { return gCombat ? *gCombat : gDefaultCombat; }
CFighterPresentation& GetFighterPresentation() { return gPresentation ? *gPresentation : gDefaultPresentation; }
CFighterNavLink& GetFighterNavLink() { return gNav ? *gNav : gDefaultNav; }
