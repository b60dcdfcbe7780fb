#pragma once
// A challenge to play headless: the combat tests' rule tables with one
// level set whose first challenge (team elimination) has one computer team
// of two fighters, a synthetic arena with start positions for teams 1 and
// 2, the game's player, team and team spawn installed, and a player's team
// of two fighters in the roster.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "game/fighters/body/FighterWorldLink.h"
#include "game/fighters/combat/HitReceiver.h"
#include "game/match/MatchStart.h"
#include "game/match/RootGameLogic.h"
#include "game/match/SarvokWorld.h"
#include "game/match/level/LevelMarkerRecords.h"
#include "game/match/logic/MatchLogicInstall.h"
#include "game/match/team/RosterFighter.h"
#include "game/rules/GameRules.h"
#include "game/rules/tables/LevelInfo.h"
#include "platform/PlatformRandom.h"
#include "scene/instance/MeshInstanceCollision.h"
#include "session/SessionManager.h"
#include "session/SessionTypes.h"
#include "support/CombatTestWorld.h"
#include "support/SyntheticLevel.h"

namespace matchtest {

// The start-up's fighter link as far as the match needs it: a fighter's
// roster record by its team's index and its slot.
class CRosterLink : public CFighterWorldLink {
public:
  FighterRecord* FindRosterMember(CGameWorld* world, int32_t teamId, int position) override {
    return FindRosterFighter(world, teamId, position);
  }
};

inline std::unique_ptr<CSarvokOpponentInfo> Opponent(const char* name, int type, int health) {
  auto o = std::make_unique<CSarvokOpponentInfo>();
  o->sName = name;
  o->iOpponentType = type;
  o->iSpeed = o->iAgility = o->iStrength = 10;
  o->iHealth = health;
  o->iWeaponSkill = 10;
  return o;
}

// One challenge in the first level set; its computer team has the given
// opponents.
inline void AddChallenge(std::vector<std::unique_ptr<CSarvokOpponentInfo>> opponents, int gameType = 0) {
  auto level = std::make_unique<LevelInfo>();
  level->sName = "Pit One";
  level->iGameType = gameType;
  level->iMaxPlayerSarvoks = 3;
  auto team = std::make_unique<LevelTeamInfo>();
  team->sTeamName = "Jackals";
  for (auto& o : opponents) team->vOpponents.push_back(std::move(o));
  level->vTeams.push_back(std::move(team));
  CGameRules::Get().vPitLevels.push_back(std::move(level));
}

inline std::vector<std::unique_ptr<CSarvokOpponentInfo>> OneJackal() {
  std::vector<std::unique_ptr<CSarvokOpponentInfo>> o;
  o.push_back(Opponent("Jackal", kOpponentSarvok, 0));
  return o;
}

class MatchTest : public ::testing::Test {
public:
  static constexpr float kDt = 1.0f / 30.0f;

  void SetUp() override {
    combattest::LoadTestRules();
    RegisterSessionObjectTypes();
    RegisterMeshInstanceCollisionHooks();
    InstallFighterHitHandler();
    InstallMatchLogic();
    SetFighterWorldLink(&rosterLink);
    plat::SRand(4321);
  }
  void TearDown() override {
    run.reset();
    SetFighterWorldLink(nullptr);
    SetCombatMatchLink(nullptr);
    SetFighterCombatHandler(nullptr);
    GetMatchLogicHooks() = MatchLogicHooks{};
    CGameRules::Get().ClearAll();
  }

  // The arena with two start positions per fighting team, a few units
  // apart so the fighters meet at once.
  void WriteArena() {
    MeshDescription terrain = leveltest::Terrain();
    const float z = combattest::CombatWorldTest::kStandHeight;
    for (float y : {-10.0f, -13.0f}) {
      terrain.vAttributes.push_back(leveltest::Marker(levelmarker::kStartPosition, leveltest::Words({1}), {-3, y, z}));
      terrain.vAttributes.push_back(leveltest::Marker(levelmarker::kStartPosition, leveltest::Words({2}), {3, y, z}));
    }
    ASSERT_TRUE(level.WriteTerrain(terrain));
    run = std::make_unique<leveltest::CSyntheticLevel::Run>(level.sFolder);
  }

  CSarvokWorld& World() { return run->world; }
  CSarvokTeamSettings& PlayerTeam() { return *World().GetPlayerTeam(); }

  // The player's team holds the fighters (health stat each) and chooses
  // them all.
  void MakePlayerTeam(std::initializer_list<int> health) {
    CSarvokTeamSettings& team = PlayerTeam();
    team.record.SetName("Ravens");
    int n = 0;
    for (int h : health) {
      char name[24];
      std::snprintf(name, sizeof name, "Raven %d", n);
      team.AddFighter(FighterRecord::Make(name, 10, 10, 10, h));
      team.SelectedFighters.push_back(n++);
    }
  }

  // The challenge against the opponents, the arena and the player's team
  // (health stat each): all a match needs before Start().
  void PrepareChallenge(std::vector<std::unique_ptr<CSarvokOpponentInfo>> opponents,
                        std::initializer_list<int> ours, int gameType = 0) {
    AddChallenge(std::move(opponents), gameType);
    WriteArena();
    MakePlayerTeam(ours);
  }

  bool Start() {
    MatchStartRequest request;
    request.iLevelSet = 0;
    request.iChallenge = 0;
    request.pTeam = &PlayerTeam();
    return StartMatch(World(), request);
  }

  CSessionManager* Session() { return GetSessionManager(&World()); }

  CRosterLink rosterLink;
  leveltest::CSyntheticLevel level;
  std::unique_ptr<leveltest::CSyntheticLevel::Run> run;
};

}  // namespace matchtest
