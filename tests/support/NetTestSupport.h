#pragma once
// Helpers for the transport tests: loopback configurations on free ports,
// a receiver that keeps copies of what arrives, and message building.
#include <cstdint>
#include <cstring>
#include <functional>
#include <utility>
#include <vector>

#include "platform/PlatformClock.h"
#include "platform/net/Socket.h"
#include "session/transport/TransportConfig.h"
#include "world/GameMessage.h"
#include "world/MessageReceiver.h"

namespace nettest {

inline uint32_t Loopback(uint8_t last) { return plat::MakeAddress(127, 0, 0, last); }

// A port that is free for TCP and UDP on 127.0.0.1 and the other loopback
// addresses the tests use (bound with port 0, read back, released).
inline uint16_t FreePort() {
  for (int attempt = 0; attempt < 50; ++attempt) {
    plat::SocketHandle t = plat::SocketCreate(plat::SocketKind::Tcp);
    plat::NetAddress a;
    a.uAddress = plat::kAnyAddress;
    plat::SocketBind(t, a);
    plat::NetAddress got;
    plat::SocketLocalAddress(t, &got);
    plat::SocketHandle u = plat::SocketCreate(plat::SocketKind::Udp);
    a.uPort = got.uPort;
    bool ok = plat::SocketBind(u, a) == 0;
    plat::SocketClose(u);
    plat::SocketClose(t);
    if (ok && got.uPort != 0) return got.uPort;
  }
  return 0;
}

// Game, datagram and discovery ports, all free.
struct Ports {
  uint16_t uGame = FreePort();
  uint16_t uUdp = FreePort();
  uint16_t uDiscovery = FreePort();
};

inline TransportConfig Config(uint8_t lastOctet, const Ports& ports) {
  TransportConfig c;
  c.uBindAddress = Loopback(lastOctet);
  c.uGamePort = ports.uGame;
  c.uUdpPort = ports.uUdp;
  c.uDiscoveryPort = ports.uDiscovery;
  return c;
}

inline std::vector<uint8_t> Message(uint16_t size, int32_t target, uint8_t kind, uint8_t fill = 0) {
  std::vector<uint8_t> m(size, fill);
  if (size >= 2) {
    m[0] = static_cast<uint8_t>(size);
    m[1] = static_cast<uint8_t>(size >> 8);
  }
  if (size >= 7) {
    SetMessageTarget(AsMessage(m.data()), target);
    SetMessageKind(AsMessage(m.data()), kind);
  }
  return m;
}

inline const GameMessage* Msg(const std::vector<uint8_t>& bytes) { return AsMessage(bytes.data()); }

class CRecordingReceiver : public CMessageReceiver {
public:
  struct Received {
    int32_t iKey;
    std::vector<uint8_t> bytes;
  };
  void ReceiveMessage(int32_t key, const GameMessage* m) override {
    const uint8_t* b = MessageBytes(m);
    vMessages.push_back({key, std::vector<uint8_t>(b, b + GetMessageSize(m))});
    if (onMessage) onMessage(key, m);
  }
  void OnConnectionEvent(const ConnectionEvent& e) override { vEvents.push_back({e.iKind, e.iConnectionId}); }
  std::vector<Received> vMessages;
  std::vector<std::pair<int32_t, int32_t>> vEvents;
  std::function<void(int32_t, const GameMessage*)> onMessage;
};

// Polls until the condition holds or about two seconds pass.
template <class Poll, class Done>
bool PumpUntil(Poll poll, Done done, int maxRounds = 2000) {
  for (int i = 0; i < maxRounds; ++i) {
    poll();
    if (done()) return true;
    plat::SleepMs(1);
  }
  return done();
}

}  // namespace nettest
