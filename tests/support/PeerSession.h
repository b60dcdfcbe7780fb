#pragma once
// A local world with a started session whose players stand for remote
// peers (each set up with a peer's connection key), so that the real
// session manager answers the transport's questions of who may send what.
#include <cstdint>
#include <memory>

#include "session/Player.h"
#include "session/SessionManager.h"
#include "session/SessionTypes.h"
#include "support/WorldTestObjects.h"

class CPeerSession {
public:
  CPeerSession() {
    RegisterSessionObjectTypes();
    world = std::make_unique<CProbeWorld>(log);
    SessionSettings s;
    s.iTeamCount = 3;
    s.iMaxPlayers = 8;
    s.bAcceptingJoins = true;
    Session()->StartSession(s);
  }
  // A player of the peer with that key, on team index 1.
  int32_t AddPlayer(int32_t key, const char* name = "Peer") {
    auto* p = new CPlayer;
    p->Setup(name, Session()->GetTeamId(1), key, 100000);
    return world->CreateObjectLocal(p, -1);
  }
  // A plain networked object in the player's controlled list.
  int32_t AddAvatar(int32_t playerId) {
    int32_t id = world->CreateObjectLocal(new CProbeObject(log, 0), -1);
    if (auto* p = dynamic_cast<CPlayer*>(world->FindObject(playerId))) p->AddControlledObject(id);
    return id;
  }
  CSessionManager* Session() const { return GetSessionManager(world.get()); }
  CPlayer* Player(int32_t id) const { return dynamic_cast<CPlayer*>(world->FindObject(id)); }

  CWorldLog log;
  std::unique_ptr<CProbeWorld> world;
};
