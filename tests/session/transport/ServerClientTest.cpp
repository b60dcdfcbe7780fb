// A server and clients in one process over loopback: each end has an
// address of its own (127.0.0.x) and the tests pick free ports.
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "platform/PlatformClock.h"
#include "platform/net/Socket.h"
#include "session/transport/Announce.h"
#include "session/transport/NetClient.h"
#include "session/transport/NetServer.h"
#include "support/NetTestSupport.h"
#include "support/PeerSession.h"

using namespace plat;
using nettest::Loopback;
using nettest::Message;
using nettest::Msg;

namespace {

struct Loop : public ::testing::Test {
  nettest::Ports ports;
  CPeerSession peers;
  nettest::CRecordingReceiver serverRx;
  std::unique_ptr<CNetServer> server;

  void SetUp() override {
    server = std::make_unique<CNetServer>(nettest::Config(1, ports));
    server->SetReceiver(&serverRx);
    server->SetSenderAuthority(peers.Session());
    ASSERT_TRUE(server->StartHosting("test", nullptr, 0));
  }

  std::unique_ptr<CNetClient> Client(uint8_t octet, nettest::CRecordingReceiver* rx) {
    auto c = std::make_unique<CNetClient>(nettest::Config(octet, ports));
    c->SetReceiver(rx);
    c->Connect(Loopback(1));
    return c;
  }

  bool Pump(std::initializer_list<CNetClient*> clients, const std::function<bool()>& done) {
    return nettest::PumpUntil(
        [&] {
          server->Poll(1);
          for (CNetClient* c : clients) c->Poll(1);
        },
        done);
  }
};

}  // namespace

// Connect, a join exchange over TCP, state both ways over UDP; datagrams
// from the right address but another port are not taken.
TEST_F(Loop, ConnectJoinAndExchangeState) {
  nettest::CRecordingReceiver rx;
  auto client = Client(2, &rx);
  ASSERT_TRUE(Pump({client.get()}, [&] { return client->IsConnected() && server->GetConnectionCount() == 1; }));
  const int32_t key = static_cast<int32_t>(Loopback(2));
  ASSERT_TRUE(server->FindConnection(key));

  client->Send(Msg(Message(79, 1, 14)), true, true);
  ASSERT_TRUE(Pump({client.get()}, [&] { return serverRx.vMessages.size() == 1; }));
  EXPECT_EQ(serverRx.vMessages[0].iKey, key);

  const int32_t player = peers.AddPlayer(key);
  server->Send(key, Msg(Message(11, 1, 15)), true, true);
  std::vector<uint8_t> state = Message(52, 30, 3, 0x33);
  server->Send(0, Msg(state), false, true);
  ASSERT_TRUE(Pump({client.get()}, [&] { return rx.vMessages.size() == 2; }));
  EXPECT_EQ(rx.vMessages[0].iKey, 0);
  EXPECT_EQ(GetMessageKind(Msg(rx.vMessages[0].bytes)), 15);
  EXPECT_EQ(rx.vMessages[1].bytes, state);

  client->Send(Msg(Message(23, player, 5)), false, true);
  ASSERT_TRUE(Pump({client.get()}, [&] { return serverRx.vMessages.size() == 2; }));
  EXPECT_EQ(GetMessageKind(Msg(serverRx.vMessages[1].bytes)), 5);
  EXPECT_GT(server->GetUdpBytesIn(), 0u);
  EXPECT_EQ(client->GetUdpBytesIn(), 52u);

  // The same address from a foreign port: ignored.
  SocketHandle stranger = SocketCreate(SocketKind::Udp);
  SocketBind(stranger, NetAddress{Loopback(2), 0});
  std::vector<uint8_t> m = Message(23, player, 5);
  SocketSendTo(stranger, m.data(), m.size(), NetAddress{Loopback(1), ports.uUdp});
  SocketClose(stranger);
  for (int i = 0; i < 20; ++i) {
    server->Poll(1);
    SleepMs(1);
  }
  EXPECT_EQ(serverRx.vMessages.size(), 2u);
}

// Client-sent kinds that only a server may send never reach the receiver.
TEST_F(Loop, RefusedKindsFromAClientAreDropped) {
  nettest::CRecordingReceiver rx;
  auto client = Client(2, &rx);
  ASSERT_TRUE(Pump({client.get()}, [&] { return client->IsConnected() && server->GetConnectionCount() == 1; }));
  for (uint8_t kind : {19, 20, 21, 22, 25, 15, 9, 10, 8, 2, 3}) client->Send(Msg(Message(23, 1, kind)), true, true);
  client->Send(Msg(Message(15, 1, 12)), true, true);
  ASSERT_TRUE(Pump({client.get()}, [&] { return serverRx.vMessages.size() == 1; }));
  EXPECT_EQ(GetMessageKind(Msg(serverRx.vMessages[0].bytes)), 12);
  EXPECT_EQ(server->GetRefusedCount(), 11u);
  EXPECT_EQ(server->GetConnectionCount(), 1u);
}

// A second connection from an address that already has one is closed; the
// first stays. Two losses are reported on two polls, with their keys.
TEST_F(Loop, DuplicateAddressRefusedAndLossesReportedOnePerPoll) {
  nettest::CRecordingReceiver rxA, rxB, rxDup;
  auto a = Client(2, &rxA);
  auto b = Client(3, &rxB);
  ASSERT_TRUE(Pump({a.get(), b.get()}, [&] { return server->GetConnectionCount() == 2 && a->IsConnected() && b->IsConnected(); }));
  TransportConfig dupConfig = nettest::Config(2, ports);
  dupConfig.uUdpPort = nettest::FreePort();
  CNetClient dup(dupConfig);
  dup.SetReceiver(&rxDup);
  dup.Connect(Loopback(1));
  testing::internal::CaptureStderr();
  const bool refused = Pump({a.get(), b.get(), &dup}, [&] { return !rxDup.vEvents.empty(); });
  const std::string log = testing::internal::GetCapturedStderr();
  ASSERT_TRUE(refused);
  EXPECT_NE(log.find("Refused a second connection from 127.0.0.2"), std::string::npos) << log;
  EXPECT_EQ(server->GetConnectionCount(), 2u);
  EXPECT_TRUE(a->IsConnected());

  a->Close();
  b->Close();
  SleepMs(20);
  // One poll may see neither loss yet; it never reports both at once.
  for (int i = 0; i < 200 && serverRx.vEvents.size() < 2; ++i) {
    size_t before = serverRx.vEvents.size();
    server->Poll(1);
    EXPECT_LE(serverRx.vEvents.size(), before + 1);
    SleepMs(1);
  }
  ASSERT_EQ(serverRx.vEvents.size(), 2u);
  std::set<int32_t> keys = {serverRx.vEvents[0].second, serverRx.vEvents[1].second};
  EXPECT_TRUE(keys.count(static_cast<int32_t>(Loopback(2))));
  EXPECT_TRUE(keys.count(static_cast<int32_t>(Loopback(3))));
  EXPECT_EQ(server->GetConnectionCount(), 0u);
}

// A client that closes and connects again at once from the same address
// is taken: the poll sees the old stream end and erases it before it reads
// the listen socket.
TEST_F(Loop, AQuickReconnectFromTheSameAddressIsTaken) {
  nettest::CRecordingReceiver rxOld, rxNew;
  auto old = Client(2, &rxOld);
  ASSERT_TRUE(Pump({old.get()}, [&] { return old->IsConnected() && server->GetConnectionCount() == 1; }));
  old->Close();
  auto again = Client(2, &rxNew);
  ASSERT_TRUE(Pump({again.get()}, [&] { return again->IsConnected() && serverRx.vEvents.size() == 1; }));
  again->Send(Msg(Message(15, 1, 12)), true, true);
  ASSERT_TRUE(Pump({again.get()}, [&] { return !serverRx.vMessages.empty() || !rxNew.vEvents.empty(); }));
  EXPECT_TRUE(rxNew.vEvents.empty()) << "the new connection was refused";
  ASSERT_EQ(serverRx.vMessages.size(), 1u);
  EXPECT_EQ(serverRx.vMessages[0].iKey, static_cast<int32_t>(Loopback(2)));
  EXPECT_EQ(server->GetConnectionCount(), 1u);
}

namespace {
// A bare stream from one loopback address to the server, as a peer that is
// no client of ours would open it.
SocketHandle RawPeer(uint8_t octet, uint16_t port) {
  SocketHandle s = SocketCreate(SocketKind::Tcp);
  SocketBind(s, NetAddress{Loopback(octet), 0});
  if (SocketConnect(s, NetAddress{Loopback(1), port}) != 0) {
    SocketClose(s);
    return kInvalidSocket;
  }
  return s;
}
}  // namespace

// A peer that sends two bytes of a header and no more is dropped after the
// handshake time, one that sends nothing after the idle time; a client that
// has nothing to say keeps its slot on its keep-alives, and the address of
// a dropped peer may connect again. The times are the server's poll times,
// shortened for the test.
TEST_F(Loop, HalfOpenAndSilentPeersAreDroppedAndAQuietClientStays) {
  TransportConfig config = nettest::Config(1, ports);
  config.uHandshakeTimeoutMs = 1000;
  config.uIdleTimeoutMs = 3000;
  config.uKeepAliveMs = 500;
  server = std::make_unique<CNetServer>(config);
  server->SetReceiver(&serverRx);
  server->SetSenderAuthority(peers.Session());
  ASSERT_TRUE(server->StartHosting("test", nullptr, 0));
  const uint16_t port = server->GetListenPort();
  SocketHandle half = RawPeer(2, port);
  SocketHandle silent = RawPeer(3, port);
  ASSERT_NE(half, kInvalidSocket);
  ASSERT_NE(silent, kInvalidSocket);
  const uint8_t header[2] = {32, 0};
  ASSERT_EQ(SocketSend(half, header, 2), 2);
  nettest::CRecordingReceiver rx;
  TransportConfig clientConfig = nettest::Config(4, ports);
  clientConfig.uKeepAliveMs = 500;
  auto client = std::make_unique<CNetClient>(clientConfig);
  client->SetReceiver(&rx);
  client->Connect(Loopback(1));
  ASSERT_TRUE(nettest::PumpUntil(
      [&] {
        server->Poll(0);
        client->Poll(0);
      },
      [&] { return client->IsConnected() && server->GetConnectionCount() == 3; }));

  // Poll time in steps of 100 ms; which peers are left at a given time.
  uint32_t now = 0;
  auto runTo = [&](uint32_t until) {
    for (; now < until; now += 100) {
      server->Poll(100);
      client->Poll(100);
      SleepMs(1);
    }
  };
  testing::internal::CaptureStderr();
  runTo(900);
  EXPECT_EQ(server->GetConnectionCount(), 3u) << "nobody is overdue yet";
  runTo(1500);
  EXPECT_FALSE(server->HasConnection(NetAddress{Loopback(2), 0}));
  EXPECT_TRUE(server->HasConnection(NetAddress{Loopback(3), 0}));
  runTo(3500);
  EXPECT_FALSE(server->HasConnection(NetAddress{Loopback(3), 0}));
  runTo(8000);
  const std::string log = testing::internal::GetCapturedStderr();
  EXPECT_TRUE(server->HasConnection(NetAddress{Loopback(4), 0}));
  EXPECT_TRUE(client->IsConnected());
  EXPECT_TRUE(rx.vEvents.empty());
  EXPECT_TRUE(serverRx.vMessages.empty()) << "keep-alives are not handed on";
  EXPECT_EQ(server->GetRefusedCount(), 0u);
  EXPECT_NE(log.find("Dropping 127.0.0.2: a message begun"), std::string::npos) << log;
  EXPECT_NE(log.find("Dropping 127.0.0.3: nothing heard"), std::string::npos) << log;
  EXPECT_EQ(serverRx.vEvents.size(), 2u);

  SocketClose(half);
  SocketClose(silent);
  SocketHandle back = RawPeer(2, port);
  ASSERT_NE(back, kInvalidSocket);
  ASSERT_TRUE(nettest::PumpUntil([&] { server->Poll(0); }, [&] { return server->GetConnectionCount() == 2; }));
  SocketClose(back);
}

// The client reports the loss of its server under the server's key, and a
// refused connect the same way.
TEST_F(Loop, ClientReportsTheServersKeyOnLoss) {
  nettest::CRecordingReceiver rx;
  auto client = Client(2, &rx);
  ASSERT_TRUE(Pump({client.get()}, [&] { return client->IsConnected() && server->GetConnectionCount() == 1; }));
  server->CloseAll();
  ASSERT_TRUE(nettest::PumpUntil([&] { client->Poll(1); }, [&] { return !rx.vEvents.empty(); }));
  EXPECT_EQ(rx.vEvents[0], std::make_pair(0, static_cast<int32_t>(Loopback(1))));
  EXPECT_FALSE(client->IsConnected());

  nettest::CRecordingReceiver rx2;
  auto refused = Client(3, &rx2);
  ASSERT_TRUE(nettest::PumpUntil([&] { refused->Poll(1); }, [&] { return !rx2.vEvents.empty(); }));
  EXPECT_EQ(rx2.vEvents[0].second, static_cast<int32_t>(Loopback(1)));
  EXPECT_FALSE(refused->IsConnected());
  EXPECT_FALSE(refused->IsConnecting());
}

// A connect the server never answers fails after the configured time.
TEST(NetClient, ConnectTimesOut) {
  // A listener with a full backlog drops further connection requests, so
  // the second connect stays in progress.
  SocketHandle l = SocketCreate(SocketKind::Tcp);
  SocketBind(l, NetAddress{Loopback(1), 0});
  SocketListen(l, 0);
  NetAddress at;
  SocketLocalAddress(l, &at);
  std::vector<SocketHandle> fillers;
  for (int i = 0; i < 4; ++i) {
    SocketHandle f = SocketCreate(SocketKind::Tcp);
    SocketSetNonBlocking(f);
    SocketConnect(f, at);
    fillers.push_back(f);
  }
  SleepMs(20);
  TransportConfig config = nettest::Config(5, nettest::Ports{});
  config.uGamePort = at.uPort;
  config.uConnectTimeoutMs = 300;
  nettest::CRecordingReceiver rx;
  CNetClient client(config);
  client.SetReceiver(&rx);
  client.Connect(Loopback(1));
  int polls = 0;
  while (rx.vEvents.empty() && polls < 10 && !client.IsConnected()) {
    client.Poll(100);
    ++polls;
  }
  for (SocketHandle f : fillers) SocketClose(f);
  SocketClose(l);
  if (client.IsConnected()) GTEST_SKIP() << "this system accepted past the backlog";
  ASSERT_EQ(rx.vEvents.size(), 1u);
  EXPECT_EQ(polls, 3);
  EXPECT_FALSE(client.IsConnecting());
}

// Discovery: the first announce only makes the socket; after that one a
// second goes out and the client keeps it under the server's address.
TEST_F(Loop, AnAnnouncementIsDiscovered) {
  TransportConfig cfg = nettest::Config(1, ports);
  cfg.uAnnounceAddress = Loopback(2);
  CNetServer host(cfg);
  host.BuildAnnounce("arena", "\x01\x02", 2);
  host.SetAnnouncing(true);
  CNetClient client(nettest::Config(2, ports));
  client.SetListeningForServers(true);
  client.Poll(0);  // makes the discovery socket
  host.Poll(600);
  host.Poll(600);  // past a second: the announce socket is made
  EXPECT_TRUE(client.GetServerList().empty());
  host.Poll(600);
  host.Poll(600);  // the first announcement goes out
  ASSERT_TRUE(nettest::PumpUntil([&] { client.Poll(1); }, [&] { return !client.GetServerList().empty(); }));
  auto it = client.GetServerList().find(Loopback(1));
  ASSERT_NE(it, client.GetServerList().end());
  ASSERT_EQ(it->second.size(), 74u);
  EXPECT_EQ(it->second[72], 1);
  EXPECT_STREQ(reinterpret_cast<const char*>(it->second.data() + 8), "arena");

  // A datagram of the right shape but not ours removes the entry; junk
  // does not, and the list stays bounded.
  SocketHandle s = SocketCreate(SocketKind::Udp);
  SocketBind(s, NetAddress{Loopback(1), 0});
  std::vector<uint8_t> junk(500, 0xFF);
  SocketSendTo(s, junk.data(), junk.size(), NetAddress{Loopback(2), ports.uDiscovery});
  std::vector<uint8_t> wrong = it->second;
  wrong[2] ^= 0xFF;
  SocketSendTo(s, wrong.data(), wrong.size(), NetAddress{Loopback(2), ports.uDiscovery});
  SocketClose(s);
  ASSERT_TRUE(nettest::PumpUntil([&] { client.Poll(1); }, [&] { return client.GetServerList().empty(); }));
}

TEST(NetClient, ServerListIsBounded) {
  nettest::Ports ports;
  TransportConfig cfg = nettest::Config(2, ports);
  cfg.uMaxServers = 3;
  CNetClient client(cfg);
  client.SetListeningForServers(true);
  client.Poll(0);
  std::vector<uint8_t> a;
  BuildAnnounce(a, "s", nullptr, 0);
  for (uint8_t octet = 10; octet < 16; ++octet) {
    SocketHandle s = SocketCreate(SocketKind::Udp);
    SocketBind(s, NetAddress{Loopback(octet), 0});
    SocketSendTo(s, a.data(), a.size(), NetAddress{Loopback(2), ports.uDiscovery});
    SocketClose(s);
  }
  for (int i = 0; i < 50; ++i) {
    client.Poll(1);
    SleepMs(1);
  }
  EXPECT_EQ(client.GetServerList().size(), 3u);
}

// A full server (the cap made small for the test) leaves a newcomer waiting
// in the listen backlog and says so, as throttled as its other refusals; a
// freed slot takes the waiting peer at the next poll.
TEST(NetServer, ANewcomerAtTheCapWaitsAndIsSaid) {
  nettest::Ports ports;
  TransportConfig cfg = nettest::Config(1, ports);
  cfg.uMaxConnections = 2;
  CNetServer server(cfg);
  nettest::CRecordingReceiver rx;
  server.SetReceiver(&rx);
  ASSERT_TRUE(server.StartHosting("full", nullptr, 0));
  SocketHandle a = RawPeer(2, ports.uGame), b = RawPeer(3, ports.uGame);
  ASSERT_NE(a, kInvalidSocket);
  ASSERT_NE(b, kInvalidSocket);
  ASSERT_TRUE(nettest::PumpUntil([&] { server.Poll(1); }, [&] { return server.GetConnectionCount() == 2; }));
  testing::internal::CaptureStderr();
  server.Poll(1);  // nobody waits: nothing to say
  EXPECT_EQ(server.GetFullRefusalCount(), 0u);
  SocketHandle c = RawPeer(4, ports.uGame);  // the backlog completes its connect
  ASSERT_NE(c, kInvalidSocket);
  for (int i = 0; i < 100; ++i) server.Poll(1);
  const std::string log = testing::internal::GetCapturedStderr();
  EXPECT_EQ(server.GetConnectionCount(), 2u);
  EXPECT_EQ(server.GetFullRefusalCount(), 100u);
  size_t lines = 0;
  for (size_t at = 0; (at = log.find("Refused a new peer: full at 2 connections", at)) != std::string::npos; ++at)
    ++lines;
  EXPECT_EQ(lines, 32u) << log;

  SocketClose(a);
  ASSERT_TRUE(nettest::PumpUntil([&] { server.Poll(1); },
                                 [&] { return server.FindConnection(int32_t(Loopback(4))) != nullptr; }));
  EXPECT_EQ(server.GetConnectionCount(), 2u);
  EXPECT_EQ(server.FindConnection(int32_t(Loopback(2))), nullptr);
  SocketClose(b);
  SocketClose(c);
}
