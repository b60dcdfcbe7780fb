// nettool: runs the transport as a server or a client on the given address
// and ports, for trying two machines' worth of networking on one (the
// transport tests start it as the far end).
//
//   nettool server --addr A --game P --udp Q --disc R [--name N]
//                  [--announce-to B] [--seconds S]
//   nettool client --addr A --server B --game P --udp Q --disc R
//                  [--seconds S]
//
// The server runs until the time is up or it is told to stop (SIGTERM,
// SIGINT) and exits 0. The client joins, waits for the reliable state,
// sends its view position, waits for the unreliable answer and a text
// echo, and exits 0 when all of it arrived, 1 otherwise.
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#include "app/Composition.h"
#include "platform/PlatformClock.h"
#include "platform/net/Socket.h"
#include "session/transport/NetClient.h"
#include "session/transport/NetServer.h"
#include "session/transport/TransportConfig.h"
#include "session/transport/TransportFactory.h"
#include "tools/nettool/ToolSession.h"
#include "world/GameMessage.h"
#include "world/GameWorld.h"

namespace {

volatile std::sig_atomic_t gStop = 0;
void OnSignal(int) { gStop = 1; }

struct Options {
  std::string sMode;
  TransportConfig config;
  uint32_t uServer = 0;
  std::string sName = "nettool";
  bool bAnnounce = false;
  double dSeconds = 30.0;
};

bool ParseAddress(const char* text, uint32_t* out) {
  if (plat::ParseIpv4(text, out)) return true;
  std::fprintf(stderr, "nettool: not an IPv4 address: %s\n", text);
  return false;
}

bool Parse(int argc, char** argv, Options& o) {
  if (argc < 2) return false;
  o.sMode = argv[1];
  if (o.sMode != "server" && o.sMode != "client") return false;
  for (int i = 2; i + 1 < argc; i += 2) {
    std::string k = argv[i];
    const char* v = argv[i + 1];
    if (k == "--addr") {
      if (!ParseAddress(v, &o.config.uBindAddress)) return false;
    } else if (k == "--server") {
      if (!ParseAddress(v, &o.uServer)) return false;
    } else if (k == "--announce-to") {
      if (!ParseAddress(v, &o.config.uAnnounceAddress)) return false;
      o.bAnnounce = true;
    } else if (k == "--game") {
      o.config.uGamePort = static_cast<uint16_t>(std::atoi(v));
    } else if (k == "--udp") {
      o.config.uUdpPort = static_cast<uint16_t>(std::atoi(v));
    } else if (k == "--disc") {
      o.config.uDiscoveryPort = static_cast<uint16_t>(std::atoi(v));
    } else if (k == "--name") {
      o.sName = v;
    } else if (k == "--seconds") {
      o.dSeconds = std::atof(v);
    } else {
      std::fprintf(stderr, "nettool: unknown option %s\n", k.c_str());
      return false;
    }
  }
  return o.sMode == "server" || o.uServer != 0;
}

// Steps the world with the real elapsed time until done or the time is up.
template <class Done>
bool Run(CGameWorld& world, double seconds, Done done) {
  uint32_t start = plat::GetTimeMs();
  uint32_t last = start;
  while (!gStop && (plat::GetTimeMs() - start) < seconds * 1000.0) {
    uint32_t now = plat::GetTimeMs();
    world.ReportNetworkUse(static_cast<float>(now - last) / 1000.0f);
    world.UpdateObjects(static_cast<float>(now - last) / 1000.0f);
    last = now;
    if (done()) return true;
    plat::SleepMs(1);
  }
  return done();
}

int RunServer(const Options& o) {
  static nettool::CToolAuthority authority;
  SetSenderAuthority(&authority);
  CGameWorld world(nullptr, nullptr);
  nettool::SetSharedObjectId(world.CreateObjectLocal(new nettool::CSharedObject, -1));
  world.SetNetworkMode(NetworkMode::Server);
  auto* server = dynamic_cast<CNetServer*>(world.GetNetTransport());
  if (!server || !server->StartHosting(o.sName.c_str(), nullptr, 0)) {
    std::printf("nettool: could not host\n");
    return 1;
  }
  server->SetAnnouncing(o.bAnnounce);
  std::printf("nettool: hosting on port %u\n", server->GetListenPort());
  std::fflush(stdout);
  Run(world, o.dSeconds, [] { return false; });
  std::printf("nettool: server stopping, %zu connections, %u refused\n", server->GetConnectionCount(),
              server->GetRefusedCount());
  std::fflush(stdout);
  return 0;
}

GameMessage* Build(CGameWorld& w, uint16_t size, int32_t target, uint8_t kind) {
  GameMessage* m = w.AllocMessage(size);
  std::memset(MessageBytes(m), 0, size);
  SetMessageSize(m, size);
  SetMessageTarget(m, target);
  SetMessageKind(m, kind);
  return m;
}

int RunClient(const Options& o) {
  CGameWorld world(nullptr, nullptr);
  world.SetNetworkMode(NetworkMode::Client);
  auto* client = dynamic_cast<CNetClient*>(world.GetNetTransport());
  if (!client) return 1;
  client->Connect(o.uServer);
  nettool::Progress& p = nettool::GetProgress();
  if (!Run(world, o.dSeconds, [&] { return client->IsConnected(); })) {
    std::printf("nettool: could not connect\n");
    return 1;
  }
  GameMessage* join = Build(world, 79, 1, 14);
  std::memcpy(MessageBytes(join) + 15, "nettool", 7);
  world.SendMessage(-1, join, true, true);
  if (!Run(world, o.dSeconds, [&] { return p.iPlayerId > 0 && p.bReliableState; })) {
    std::printf("nettool: no player id or state\n");
    return 1;
  }
  bool got = Run(world, o.dSeconds, [&] {
    // Datagrams may be lost: the view position goes again until answered.
    static uint32_t lastSent = 0;
    if (plat::GetTimeMs() - lastSent > 50) {
      world.SendMessage(-1, Build(world, 23, p.iPlayerId, 5), false, true);
      lastSent = plat::GetTimeMs();
    }
    return p.bUnreliableState;
  });
  if (!got) {
    std::printf("nettool: no answer to the view position\n");
    return 1;
  }
  GameMessage* text = Build(world, 15, 1, 12);
  std::memcpy(MessageBytes(text) + 12, "hi", 3);
  world.SendMessage(-1, text, true, true);
  if (!Run(world, o.dSeconds, [&] { return p.iEchoes > 0; })) {
    std::printf("nettool: no echo\n");
    return 1;
  }
  std::printf("nettool: exchange complete\n");
  std::fflush(stdout);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  Options o;
  if (!Parse(argc, argv, o)) {
    std::fprintf(stderr,
                 "usage: nettool server --addr A --game P --udp Q --disc R [--name N] [--announce-to B] "
                 "[--seconds S]\n"
                 "       nettool client --addr A --server B --game P --udp Q --disc R [--seconds S]\n");
    return 2;
  }
  std::signal(SIGTERM, OnSignal);
  std::signal(SIGINT, OnSignal);
  InstallServices();
  nettool::RegisterToolTypes();
  SetTransportConfig(o.config);
  return o.sMode == "server" ? RunServer(o) : RunClient(o);
}
