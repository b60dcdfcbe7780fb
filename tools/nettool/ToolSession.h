#pragma once
// The small session the net tool plays over the real transport: a server
// that admits joins (one player object per peer), answers with the player
// ID and the state of one shared object, echoes text lines and answers a
// view position with an unreliable state; a client that joins and reports
// each step of that exchange.
#include <cstdint>
#include <string>

#include "session/transport/SenderAuthority.h"
#include "world/GameObject.h"
#include "world/SessionService.h"

namespace nettool {

constexpr int kSharedObjectType = 7;
constexpr int kPlayerType = 2;

struct Progress {
  int32_t iPlayerId = -1;
  bool bReliableState = false;
  bool bUnreliableState = false;
  int iEchoes = 0;
};
Progress& GetProgress();
// The object every joining peer is sent the state of (server side).
void SetSharedObjectId(int32_t id);

class CToolPlayer : public CGameObject {
public:
  CToolPlayer() : CGameObject(-1, GameObjectFlags::Networked) {}
  const char* GetName() const override { return "<Player>"; }
  bool HandleMessage(int32_t sender, const GameMessage* message) override;
  int32_t iConnectionKey = -2;
};

class CToolSession : public CGameObject, public CSessionService {
public:
  CToolSession() : CGameObject(-1, GameObjectFlags::Networked) {}
  const char* GetName() const override { return "<Session Manager>"; }
  bool HandleMessage(int32_t sender, const GameMessage* message) override;
  bool IsTeamId(int32_t) const override { return false; }
  bool IsTeamObject(const CGameObject&) const override { return false; }
  bool IsPlayerObject(const CGameObject& o) const override { return dynamic_cast<const CToolPlayer*>(&o) != nullptr; }
  CGameObject* GetLocalPlayerAvatar() const override { return nullptr; }
  void OnPlayerDisconnected(int32_t key) override;
};

// The object whose state travels: a text payload.
class CSharedObject : public CGameObject {
public:
  CSharedObject() : CGameObject(-1, GameObjectFlags::Networked | GameObjectFlags::InUpdateRounds) {}
  const char* GetName() const override { return "<Shared Object>"; }
  bool HandleMessage(int32_t sender, const GameMessage* message) override;
  GameMessage* MakeStateMessage(bool full) override;
  std::string sText = "hello from the server";
};

// Which connection owns which tool player, for the server's inbound check.
class CToolAuthority : public CSenderAuthority {
public:
  bool IsPlayerOf(int32_t key, int32_t playerId) const override;
  bool ControlsObject(int32_t, int32_t) const override { return false; }
  bool IsPlayerObject(int32_t objectId) const override;
  bool IsTeamObject(int32_t) const override { return false; }
};

void RegisterToolTypes();

}  // namespace nettool
