// Sends arbitrary bytes as one datagram to the shared datagram socket over
// loopback and takes it in as a server or client does: only a whole
// message of bounded size may come out, and it goes through the check of
// client messages.
#include <cstdint>
#include <cstdlib>

#include "platform/net/Socket.h"
#include "session/Player.h"
#include "session/SessionManager.h"
#include "session/SessionTypes.h"
#include "session/transport/InboundFilter.h"
#include "session/transport/NetLimits.h"
#include "session/transport/UdpChannel.h"
#include "world/GameMessage.h"
#include "world/GameWorld.h"

namespace {
// A local session with the sender's player, steering one object.
CSessionManager* MakeSession() {
  RegisterSessionObjectTypes();
  auto* world = new CGameWorld(nullptr, nullptr);
  CSessionManager* sm = GetSessionManager(world);
  SessionSettings s;
  s.iTeamCount = 3;
  s.iMaxPlayers = 8;
  s.bAcceptingJoins = true;
  sm->StartSession(s);
  auto* player = new CPlayer;
  player->Setup("peer", sm->GetTeamId(1), 0x0100007F, 100000);
  world->CreateObjectLocal(player, -1);
  player->AddControlledObject(world->CreateObjectLocal(new CGameObject(-1, GameObjectFlags::Networked), -1));
  return sm;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static CUdpChannel* channel = [] {
    auto* c = new CUdpChannel;
    c->Open(plat::MakeAddress(127, 0, 0, 1), 0);
    return c;
  }();
  static plat::SocketHandle sender = plat::SocketCreate(plat::SocketKind::Udp);
  static plat::NetAddress to = [] {
    plat::NetAddress a;
    plat::SocketLocalAddress(channel->Handle(), &a);
    return a;
  }();
  static CSessionManager* session = MakeSession();
  if (size > 60000) return 0;
  if (plat::SocketSendTo(sender, data, size, to) < 0) return 0;
  plat::SocketWait(channel->Handle(), plat::WaitMode::Readable, 100000);
  for (;;) {
    plat::NetAddress from;
    CUdpChannel::Result r = channel->Receive(&from);
    if (r == CUdpChannel::Result::None) break;
    if (r == CUdpChannel::Result::Discarded) continue;
    const uint8_t* m = channel->Data();
    size_t declared = m[0] | m[1] << 8;
    if (declared != size || declared < NetLimits::kMinMessage || declared > NetLimits::kMaxMessage) std::abort();
    CheckClientMessage(static_cast<int32_t>(from.uAddress), AsMessage(m), session);
  }
  return 0;
}
