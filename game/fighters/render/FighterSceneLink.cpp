#include "game/fighters/render/FighterSceneLink.h"

namespace {
CFighterSceneLink gDefaultLink;
CFighterSceneLink* gLink = nullptr;
}  // namespace

void SetFighterSceneLink(CFighterSceneLink* link) { gLink = link; }
CFighterSceneLink& GetFighterSceneLink() { return gLink ? *gLink : gDefaultLink; }
