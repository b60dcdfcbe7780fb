#pragma once
// The fighters' link to the navigation grid: every tick a fighter's cell
// registration follows its position on the world's grid, and at spawn the
// search script of its control AI takes a library route when its route-set
// row is set; a fighter that leaves the match leaves its cell. Registered
// at start-up (app/NavServices).
#include "game/fighters/avatar/FighterLinks.h"

class CFighterNavGridLink : public CFighterNavLink {
public:
  int RefreshGridNode(CSarvokAvatar& fighter, const TVector3& position, int previousNode, bool byPosition) override;
  void OnSpawnControlAI(CSarvokAvatar& fighter, int difficulty) override;
  void LeaveGrid(CSarvokAvatar& fighter, int node) override;
};
