/*
 * Turns a team AI type into its scripted class, and supplies the lookup that leads from a team
 * object, through its index and the directory, to the wake flags of its AI.
 */
#include "game/fighters/teamai/TeamAIDirectory.h"
#include "game/fighters/teamai/scripted/ScriptedTeamAIs.h"
#include "session/Team.h"

namespace {

CTeamWakeFlags* FindWakeFlags(CGameObject* team) {
  auto* t = dynamic_cast<CTeam*>(team);
  if (!t) return nullptr;
  // The cast gives null both for a team without an AI and for an AI of another kind, so both end
  // as no flags. Only the AI currently entered in the directory is found.
  auto* idle = dynamic_cast<CIdleUntilOtherwiseInstructed*>(GetTeamAIDirectory().GetTeamAI(t->iTeamIndex));
  return idle ? &idle->GetWakeFlags() : nullptr;
}

}  // namespace

void InstallScriptedTeamWakeLookup() { SetTeamWakeLookup(&FindWakeFlags); }

std::unique_ptr<CTeamAI> CreateScriptedTeamAI(int type) {
  switch (type) {
    case 3: return std::make_unique<CTamskWithDaggerAI>();
    case 4: return std::make_unique<CHelpfulTeamAI>();
    case 5: InstallScriptedTeamWakeLookup(); return std::make_unique<CIdleUntilOtherwiseInstructed>();
    case 6: return std::make_unique<CWendoAndHisMinions>();
    case 7: return std::make_unique<CSenatorKillerAI>();
    case 8: return std::make_unique<CTagTeamAI>();
    case 9: return std::make_unique<CThunderdomeAI>();
    case 10: return std::make_unique<CStandInCircleAI>();
    case 11: return std::make_unique<CPedestalAI>();
    case 12: return std::make_unique<CBeastManAI>();
    default: return nullptr;
  }
}
