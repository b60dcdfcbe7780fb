/*
 * Picks the AI class by team number first and by the record's type second, then gives it its
 * attack weights and its team number before the caller takes ownership.
 */
#include "game/fighters/teamai/TeamAIFactory.h"

#include "game/fighters/teamai/StandardTeamAIs.h"
#include "game/fighters/teamai/scripted/ScriptedTeamAIs.h"
#include "game/rules/tables/LevelInfo.h"

std::unique_ptr<CTeamAI> CreateTeamAI(int teamNumber, const LevelTeamInfo* info) {
  std::unique_ptr<CTeamAI> ai;
  if (teamNumber <= 0) return ai;
  if (teamNumber == 1) {
    ai = std::make_unique<CPlayerTeamAI>();
    ai->SetTeam(1);
    return ai;
  }
  const int type = info ? info->iTeamAIType : 0;
  switch (type) {
    case 0: ai = std::make_unique<CSarvokTeamAI>(); break;
    case 1: ai = std::make_unique<CAnimalTeamAI>(); break;
    case 2: ai = std::make_unique<CSenatorTeamAI>(); break;
    case 42: ai = std::make_unique<CTeamAI>(); break;
    default:
      // The scripted team AIs (3 to 12); other types make none.
      ai = CreateScriptedTeamAI(type);
      break;
  }
  if (!ai) return ai;
  static const float kDefault[kAttackParamCount] = {1.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f};
  // Without a record the type counts as 0, so the team gets a CSarvokTeamAI that weighs the first
  // parameter alone.
  ai->SetAttackParams(info ? info->fAttackParams : kDefault);
  ai->SetTeam(teamNumber);
  return ai;
}
