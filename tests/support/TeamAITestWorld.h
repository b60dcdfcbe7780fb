#pragma once
// The combat test world with five teams (none, the player's, three
// computer teams) and a team AI directory cleared around every test; the
// grid variant lays a navigation grid over the floor.
#include <gtest/gtest.h>

#include <memory>

#include "game/fighters/ai/GridMovementScripts.h"
#include "game/fighters/ai/MovementScripts.h"
#include "game/fighters/nav/NavGrid.h"
#include "game/fighters/nav/WorldNavGrid.h"
#include "game/fighters/teamai/TeamAIDirectory.h"
#include "support/CombatTestWorld.h"

namespace teamaitest {

class TeamAIWorldTest : public combattest::CombatWorldTest {
public:
  static constexpr int kTeams = 5;

  void SetUp() override {
    combattest::LoadTestRules();
    RegisterSessionObjectTypes();
    RegisterMeshInstanceCollisionHooks();
    InstallFighterHitHandler();
    SetCombatMatchLink(&link);
    GetTeamAIDirectory().Clear();
    plat::SRand(1234);
    world = std::make_unique<CGameWorld>(nullptr, nullptr);
    world->SetNetworkMode(NetworkMode::Local);
    floorMesh = phystest::Build(phystest::Floor(20, 4.0f));
    floor = std::make_unique<CMeshInstance>();
    floor->InitFromMesh(floorMesh.get(), false, false, false, 0, 0, nullptr, false, nullptr);
    world->GetOctree()->CreateRoot(TAabb{{-100, -100, -100}, {100, 100, 100}});
    BuildTerrainPolygons(world->GetOctree(), floor.get(), set, 7, nullptr, false, false);
    SessionSettings s;
    s.iTeamCount = kTeams;
    s.iMaxPlayers = 1;
    s.bAcceptingJoins = true;
    s.bAutoTeam = true;
    GetSessionManager(world.get())->StartSession(s);
  }
  void TearDown() override {
    GetTeamAIDirectory().Clear();
    ClearWorldNavGrid();
    SetMovementScriptFactory(MovementScriptFactory());
    combattest::CombatWorldTest::TearDown();
  }
  // Install before the fighters are made: their control AIs take the
  // grid's scripts at construction.
  void UseGrid() {
    InstallGridMovementScripts();
    auto grid = std::make_unique<CNavGrid>(world.get());
    ASSERT_TRUE(grid->SetLayout({-20, -20, 0}, 40, 40));
    ASSERT_TRUE(grid->AllocateNodes());
    grid->FloodFromPoint({0, 0, 0});
    SetWorldNavGrid(std::move(grid));
  }
  int32_t Target(CSarvokAvatar* f) { return AI(f)->GetAttackTarget(); }
};

}  // namespace teamaitest
