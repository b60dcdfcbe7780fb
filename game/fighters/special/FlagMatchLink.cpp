/*
 * Gives the flag code one replaceable place to ask about the match, with a default object that
 * answers while no link is set.
 */
#include "game/fighters/special/FlagMatchLink.h"

#include "session/Team.h"

namespace {
CFlagMatchLink g_default;
CFlagMatchLink* g_link = nullptr;
}  // namespace

bool CFlagMatchLink::GetFlagHome(CGameWorld*, const CTeam& team, TTransform& out) {
  const TVector3* base = team.GetKeyObject3Centre();
  if (!base) return false;
  out = TTransform::Identity();
  out.origin = *base;
  return true;
}

// The link is not owned: it must outlive its use here, and setting null brings the default back.
void SetFlagMatchLink(CFlagMatchLink* link) { g_link = link; }
CFlagMatchLink& GetFlagMatchLink() { return g_link ? *g_link : g_default; }
