// Arbitrary messages into the world's receiver, as they would arrive over
// the transport: the first byte picks the sender (a client of a server,
// through the session's check of client messages, or the server of a
// client); the size field is made to fit, as the framing guarantees. The
// world runs with the program's object types in the server mode, with a
// session that takes joins, so every handler that exists is reached by kind
// and a client may join and then speak for its player.
#include <cstdint>
#include <cstring>
#include <vector>

#include "app/Composition.h"
#include "session/SessionManager.h"
#include "session/transport/InboundFilter.h"
#include "world/GameMessage.h"
#include "world/GameWorld.h"

namespace {
// A hosting session that takes joins; no socket is opened.
void StartHosting(CGameWorld* world) {
  world->SetNetworkMode(NetworkMode::Server);
  SessionSettings s;
  s.iTeamCount = 3;
  s.iMaxPlayers = 8;
  s.bAcceptingJoins = true;
  s.bAutoTeam = true;
  if (CSessionManager* sm = GetSessionManager(world)) sm->StartSession(s);
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static CGameWorld* world = [] {
    InstallServices();
    auto* w = new CGameWorld(nullptr, nullptr);
    StartHosting(w);
    return w;
  }();
  static int inputs = 0;
  // Objects made from state messages pile up; a reset now and then keeps
  // the world small.
  if (++inputs % 256 == 0) {
    world->Reset();
    StartHosting(world);
  }
  if (size < 1 + 7) return 0;
  const bool fromClient = (data[0] & 1) != 0;
  ++data;
  --size;
  if (size > 2048) size = 2048;
  std::vector<uint8_t> m(data, data + size);
  m[0] = static_cast<uint8_t>(size);
  m[1] = static_cast<uint8_t>(size >> 8);
  const GameMessage* msg = AsMessage(m.data());
  if (fromClient) {
    if (CheckClientMessage(0x0200007F, msg, GetSessionManager(world)) != InboundVerdict::Accept) return 0;
    world->ReceiveMessage(0x0200007F, msg);
  } else {
    world->ReceiveMessage(0, msg);
  }
  world->UpdateObjects(0.033f);
  return 0;
}
