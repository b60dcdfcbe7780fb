/*
 * Ties a team to its challenge record and to a team AI it holds only as an opaque handle. Adding
 * the team reads the record and creates the AI through the hooks; updates check the truce before
 * ticking the AI, and the destructor hands it back.
 */
#include "game/match/world/SarvokTeam.h"

#include "game/match/SarvokWorld.h"
#include "game/rules/GameRules.h"
#include "session/SessionManager.h"

// A function-local static is built on first use, so hooks can be registered even during static
// initialisation.
TeamAIHooks& GetTeamAIHooks() {
  static TeamAIHooks hooks;
  return hooks;
}

CSarvokTeam::~CSarvokTeam() {
  if (pTeamAI && GetTeamAIHooks().pfnDestroy) GetTeamAIHooks().pfnDestroy(pTeamAI);
}

// Challenge entries start at team index 2, so team 4 reads entry 2. The result points into the
// level's own table and is not the caller's to free.
const LevelTeamInfo* CSarvokTeam::FindChallengeTeam() const {
  auto* world = dynamic_cast<CSarvokWorld*>(GetGameWorld());
  if (!world || iTeamIndex < 2) return nullptr;
  const CSarvokTeamSettings* player = world->roster.FindTeam(TeamRoster::kPlayerTeam);
  if (!player) return nullptr;
  const LevelInfo* level = CGameRules::Get().GetLevel(player->record.uLeague, player->record.uNextChallenge);
  const size_t at = static_cast<size_t>(iTeamIndex - 2);
  return level && at < level->vTeams.size() ? level->vTeams[at].get() : nullptr;
}

void CSarvokTeam::OnAdded(bool created) {
  CTeam::OnAdded(created);
  bAvoidTeam = 0;
  // Team 0 gets no AI: pTeamAI stays null, which the update and the destructor both check for.
  if (iTeamIndex == 0) return;
  // These values reach the AI only when the team has no challenge record; otherwise all of them
  // are overwritten below.
  float params[kAttackParamCount] = {1.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f};
  iTeamAIType = iTeamIndex == 1 ? TeamAIType::PlayerTeam : 0;
  if (const LevelTeamInfo* info = FindChallengeTeam()) {
    iTeamAIType = info->iTeamAIType;
    bAvoidTeam = info->bAvoidTeam ? 1 : 0;
    bPlayerTruce = info->bPlayerTruce ? 1 : 0;
    for (int i = 0; i < kAttackParamCount; ++i) params[i] = info->fAttackParams[i];
  }
  if (GetTeamAIHooks().pfnCreate) pTeamAI = GetTeamAIHooks().pfnCreate(iTeamAIType, *this, params);
}

void CSarvokTeam::Update(float seconds) {
  CTeam::Update(seconds);
  if (bPlayerTruce) {
    const LevelTeamInfo* info = FindChallengeTeam();
    auto* session = dynamic_cast<CSessionManager*>(GetGameWorld() ? GetGameWorld()->GetSessionManager() : nullptr);
    // Without a challenge record the list is empty and the truce stands.
    for (int index : info ? info->viTruceBreaksIfTeamDies : std::vector<int>{}) {
      CTeam* other = session ? session->GetTeam(index) : nullptr;
      // A team the truce depends on that is gone or wiped out ends it for
      // the rest of the match.
      if (!other || other->CountLivingMembers() == 0) {
        bPlayerTruce = 0;
        break;
      }
    }
  }
  if (pTeamAI && GetTeamAIHooks().pfnUpdate) GetTeamAIHooks().pfnUpdate(pTeamAI, seconds);
}
