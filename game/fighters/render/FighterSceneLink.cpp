/*
 * Answers the drawing code's questions about the match through a registered link, or through a
 * built-in default when none is set.
 */
#include "game/fighters/render/FighterSceneLink.h"

#include "game/fighters/teamai/TeamAIDirectory.h"
#include "session/Team.h"

namespace {
CFighterSceneLink gDefaultLink;
CFighterSceneLink* gLink = nullptr;
}  // namespace

bool CFighterSceneLink::HasPlayerTruce(CTeam* team) {
  return team && GetTeamAIDirectory().HasPlayerTruce(team->iTeamIndex);
}

// Only the pointer is kept, so the link must outlive its registration.
void SetFighterSceneLink(CFighterSceneLink* link) { gLink = link; }
CFighterSceneLink& GetFighterSceneLink() { return gLink ? *gLink : gDefaultLink; }
