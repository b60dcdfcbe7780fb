#pragma once
// What the flags need to know of the match they run in, answered by the
// game's world above this layer: whether the game is the gauntlet, and the
// home transform where a team's captured flag goes back. Without a link
// the game is capture the flag and a flag goes home to its team's base.
#include <cstdint>

#include "core/math/Matrix.h"

class CGameWorld;
class CTeam;

class CFlagMatchLink {
public:
  virtual ~CFlagMatchLink() = default;
  // The match settings' game type is 4.
  virtual bool IsGauntlet(CGameWorld* world) { (void)world; return false; }
  // The flag home of a team; false when the world has none for it.
  virtual bool GetFlagHome(CGameWorld* world, const CTeam& team, TTransform& out);
};

void SetFlagMatchLink(CFlagMatchLink* link);
CFlagMatchLink& GetFlagMatchLink();
