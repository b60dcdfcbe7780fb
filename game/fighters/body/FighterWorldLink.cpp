/*
 * Keeps the one registered link, not owned, and answers with a default otherwise.
 */
#include "game/fighters/body/FighterWorldLink.h"

namespace {
CFighterWorldLink gDefaultLink;
CFighterWorldLink* gLink = nullptr;
}  // namespace

void SetFighterWorldLink(CFighterWorldLink* link) { gLink = link; }
CFighterWorldLink& GetFighterWorldLink() { return gLink ? *gLink : gDefaultLink; }
