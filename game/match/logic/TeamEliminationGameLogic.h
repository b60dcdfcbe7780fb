#pragma once
// GameType 0: the last team with a fighter standing wins. Teams that avoid
// the fight never count; the player's team falling ends the match at once.
#include "game/match/RootGameLogic.h"

class CSessionManager;

class CTeamEliminationGameLogic : public CRootGameLogic {
public:
  bool IsMatchDecided() override;
  const char* GetName() const override { return "CTeamEliminationGameLogic"; }
};

// The elimination rule on a session, without the world-mode check; true
// when it decided (team and session results written).
bool DecideByElimination(CSessionManager& session);
