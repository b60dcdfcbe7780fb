#pragma once
// A local world whose started session has a given number of teams (index
// 0 the neutral one) and headless fighters placed by hand: the synthetic
// team states the match modes decide on.
#include <gtest/gtest.h>

#include <memory>

#include "game/fighters/avatar/SarvokAvatar.h"
#include "game/rules/GameRules.h"
#include "platform/PlatformRandom.h"
#include "session/SessionManager.h"
#include "session/SessionSettings.h"
#include "session/SessionTypes.h"
#include "session/Team.h"
#include "support/CombatTestWorld.h"
#include "world/GameWorld.h"

namespace modetest {

class ModeWorld {
public:
  explicit ModeWorld(int teams) {
    combattest::LoadTestRules();
    RegisterSessionObjectTypes();
    plat::SRand(99);
    world = std::make_unique<CGameWorld>(nullptr, nullptr);
    world->SetNetworkMode(NetworkMode::Local);
    SessionSettings s;
    s.iTeamCount = teams;
    s.iMaxPlayers = 1;
    GetSessionManager(world.get())->StartSession(s);
  }
  ~ModeWorld() {
    world.reset();
    CGameRules::Get().ClearAll();
  }

  CSessionManager& Session() { return *GetSessionManager(world.get()); }
  CTeam* Team(int index) { return Session().GetTeam(index); }

  // A fighter of the team at the point; dead ones have taken their limit.
  CSarvokAvatar* AddFighter(int team, const TVector3& at = {0, 0, 0}, bool alive = true) {
    auto* f = new CSarvokAvatar();
    FighterRecord r = FighterRecord::Make("Fighter", 10, 10, 10, 0);
    f->ApplyFighterRecord(&r, false);
    world->AddObject(f, -1);
    CTeam* t = Team(team);
    f->SetOwnerId(t->GetObjectId());
    t->AddMember(f->GetObjectId());
    TTransform start = TTransform::Identity();
    start.origin = at;
    f->SpawnWithBodyMesh(nullptr, start);
    if (!alive) f->fDamage = f->fMaxDamage;
    return f;
  }
  // Each team from index 1 gets that many fighters standing (and one
  // fallen one where the count is 0, so the team has a first member).
  void Populate(std::initializer_list<int> living) {
    int team = 1;
    for (int n : living) {
      if (n == 0) AddFighter(team, {0, 0, 0}, false);
      for (int i = 0; i < n; ++i) AddFighter(team);
      ++team;
    }
  }
  void Kill(CSarvokAvatar* f) { f->fDamage = f->fMaxDamage; }
  int32_t State(int team) { return Team(team)->iTeamState; }

  std::unique_ptr<CGameWorld> world;
};

}  // namespace modetest
