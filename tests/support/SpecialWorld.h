#pragma once
// The fighter test world with the real session manager and four teams
// (index 0 neutral, 1 the player's blue team, 2 red, 3 green), and members
// of any fighter class placed on the floor.
#include <gtest/gtest.h>

#include <vector>

#include "session/SessionManager.h"
#include "session/Team.h"
#include "support/FighterTestWorld.h"
#include "support/WorldTestObjects.h"

class SpecialWorldTest : public FighterWorldTest {
public:
  void SetUp() override {
    RegisterObjectType(CGameWorld::kSessionManagerType, []() -> CGameObject* { return new CSessionManager; });
    FighterWorldTest::SetUp();
    RegisterObjectType(CGameWorld::kSessionManagerType, []() -> CGameObject* { return new CStubSessionManager; });
    sessions = dynamic_cast<CSessionManager*>(world->GetSessionManager());
    ASSERT_NE(sessions, nullptr);
    for (int i = 0; i < 4; ++i) {
      auto* team = new CTeam;
      world->CreateObjectLocal(team, -1);
      sessions->AddTeam(team->GetObjectId());
      teams.push_back(team);
    }
  }

  // Spawns f (any fighter class) at the point and makes it a member of the
  // team.
  template <class T>
  T* Member(T* f, int teamIndex, const TVector3& at, bool sword = false) {
    FighterRecord r = fightertest::Record(10, sword);
    f->ApplyFighterRecord(&r, false);
    TTransform start = TTransform::Identity();
    start.origin = at;
    f->SpawnWithBodyMesh(fighterMesh.get(), start);
    world->CreateObjectLocal(f, -1);
    f->SetOwnerId(teams[static_cast<size_t>(teamIndex)]->GetObjectId());
    teams[static_cast<size_t>(teamIndex)]->AddMember(f->GetObjectId());
    return f;
  }
  CSarvokAvatar* Fighter(int teamIndex, const TVector3& at, bool sword = false) {
    return Member(new CSarvokAvatar, teamIndex, at, sword);
  }

  CSessionManager* sessions = nullptr;
  std::vector<CTeam*> teams;
};
