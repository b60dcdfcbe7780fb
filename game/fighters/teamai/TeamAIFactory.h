#pragma once
// The team AI a team makes when it enters the world: by team number and,
// for the computer's teams, the challenge's team record (null: none).
#include <memory>

#include "game/fighters/teamai/TeamAI.h"

struct LevelTeamInfo;

// Null for team 0 and for AI types without an AI of this kind. The AI
// knows its team and has the record's attack parameters (the player's
// team gets none). Types 3 to 12 make the scripted kinds.
std::unique_ptr<CTeamAI> CreateTeamAI(int teamNumber, const LevelTeamInfo* info);
