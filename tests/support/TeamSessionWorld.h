#pragma once
// A fighter world whose session knows the teams: every CTeam object in the
// world counts as a team, and nobody is a player.
#include <cstdint>

#include "session/Team.h"
#include "support/FighterTestWorld.h"
#include "support/WorldTestObjects.h"
#include "world/GameObject.h"
#include "world/GameWorld.h"
#include "world/SessionService.h"

class CTeamSession : public CGameObject, public CSessionService {
public:
  CTeamSession() : CGameObject(-1, GameObjectFlags::Networked) {}
  bool IsTeamId(int32_t id) const override {
    CGameWorld* w = GetGameWorld();
    return w && dynamic_cast<CTeam*>(w->FindObject(id)) != nullptr;
  }
  bool IsTeamObject(const CGameObject& o) const override { return dynamic_cast<const CTeam*>(&o) != nullptr; }
  bool IsPlayerObject(const CGameObject&) const override { return false; }
  CGameObject* GetLocalPlayerAvatar() const override { return nullptr; }
  void OnPlayerDisconnected(int32_t) override {}
};

// Puts the stub session back afterwards so later tests see the usual one.
class TeamSessionWorldTest : public FighterWorldTest {
public:
  void RegisterSession() override {
    RegisterObjectType(CGameWorld::kSessionManagerType, []() -> CGameObject* { return new CTeamSession; });
  }
  void TearDown() override {
    FighterWorldTest::TearDown();
    RegisterObjectType(CGameWorld::kSessionManagerType, []() -> CGameObject* { return new CStubSessionManager; });
  }
};
