/*
 * Turns a chosen challenge into a running local match, or hands the request to an installed
 * replacement starter. The local path checks the challenge first, then resets the world, opens a
 * session sized for the level's teams, loads the level and finally installs the game logic. The
 * order matters: the loader works on a world whose session already exists, and the logic goes in
 * only after the level is there. Refusals return false, and two of them are also recorded in the
 * world.
 */
#include "game/match/MatchStart.h"

#include "core/DebugLog.h"
#include "game/match/RootGameLogic.h"
#include "game/match/SarvokWorld.h"
#include "game/match/level/LevelLoader.h"
#include "game/rules/GameRules.h"
#include "game/rules/season/TeamRecord.h"
#include "game/rules/tables/LevelInfo.h"
#include "scene/render/RenderManager.h"
#include "session/SessionManager.h"
#include "session/SessionSettings.h"

namespace {
MatchStarter gStarter = nullptr;
constexpr uint16_t kLoadedFlag = 0x4000;
}  // namespace

void SetMatchStarter(MatchStarter starter) { gStarter = starter; }

bool StartMatch(CSarvokWorld& world, const MatchStartRequest& request) {
  return (gStarter ? gStarter : StartLocalMatch)(world, request);
}

bool StartLocalMatch(CSarvokWorld& world, const MatchStartRequest& request) {
  world.roster.EnsureSlot(TeamRoster::kPlayerTeam);
  CSarvokTeamSettings* player = world.roster.GetTeam(TeamRoster::kPlayerTeam);
  // A request that carries no team, or the roster's own, keeps the selection already there.
  if (request.pTeam && request.pTeam != player) player->SelectedFighters = request.pTeam->SelectedFighters;
  const LevelInfo* level = CGameRules::Get().GetLevel(request.iLevelSet, request.iChallenge);
  if (!level) {
    DebugPrintf("MatchStart: no challenge %d in level set %d; no match.\n", request.iChallenge, request.iLevelSet);
    return false;
  }
  world.lastRefusal = ChallengeRefusal{};
  // A game type without a match logic would load the level and then start
  // nothing: the challenge is refused before anything is changed.
  if (!IsKnownGameType(level->iGameType)) {
    DebugPrintf("MatchStart: challenge %d '%s' ([%s] of %s) has GameType %d, which no match logic plays; the "
                "challenge is refused.\n",
                request.iChallenge, level->sName.c_str(), LevelSectionName(request.iLevelSet, request.iChallenge).c_str(),
                LevelSetFile(request.iLevelSet), level->iGameType);
    world.lastRefusal = {request.iLevelSet, request.iChallenge, ChallengeRefusal::kUnknownGameType};
    return false;
  }
  world.dGameTime = 0.0;
  world.bMatchNotStarted = 1;
  MatchSettings& settings = world.matchSettings;
  settings.uLevelSet = static_cast<uint8_t>(request.iLevelSet);
  settings.uTimeB = 20;
  // A direct level start gets 60 here instead of 15; the flag is read from settings kept from
  // before this call.
  settings.uTimeA = (settings.uFlags & MatchFlags::DirectLevel) ? 60 : 15;

  world.Reset();
  world.LayoutMessageLines();
  world.SetNetworkMode(NetworkMode::Local);
  CSessionManager* session = GetSessionManager(&world);
  if (!session) {
    DebugPrintf("MatchStart: the world has no session manager; no match.\n");
    return false;
  }
  SessionSettings s;
  // Two more than the level lists, so a level with one team in vTeams opens three.
  s.iTeamCount = static_cast<int32_t>(level->vTeams.size()) + 2;
  s.iMaxPlayers = 1;
  s.bAcceptingJoins = true;
  s.bAutoTeam = true;
  session->StartSession(s);

  {
    // The block destroys the loader before the flags are touched and the logic is created.
    CSarvokLevelLoader loader(world);
    if (!loader.Load(settings)) {
      DebugPrintf("MatchStart: the level of challenge %d '%s' of level set %d did not load; the challenge is "
                  "refused.\n",
                  request.iChallenge, level->sName.c_str(), request.iLevelSet);
      world.lastRefusal = {request.iLevelSet, request.iChallenge, ChallengeRefusal::kLevelNotLoaded};
      return false;
    }
  }
  // Clears just this bit; the other flags carry over into the match.
  settings.uFlags = static_cast<uint16_t>(settings.uFlags & ~kLoadedFlag);

  if (CRootGameLogic* logic = CreateGameLogic(level->iGameType)) {
    world.SetCurrentGameLogic(logic);
    world.InsertLayerAtBottom(logic);
  }
  static constexpr int kHeadingSteps[3] = {-2, -1, 1};
  // Sets 0, 1 and 2 give -2, -1 and 1; for any other set the index would leave the table, so the
  // old step stays.
  if (request.iLevelSet >= 0 && request.iLevelSet < 3) world.iHeadingStep = kHeadingSteps[request.iLevelSet];
  world.dGameTime = 1.0;
  // One empty pass settles the device after the load; the load itself must
  // not count as one long step.
  if (CRenderManager* rm = world.GetRenderManager())
    if (rm->BeginScene(nullptr, nullptr, true)) rm->EndScene();
  if (GetMatchLogicHooks().pfnResetFrameClock) GetMatchLogicHooks().pfnResetFrameClock();
  return true;
}
