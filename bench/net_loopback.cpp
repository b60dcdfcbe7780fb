// The transport over loopback: the round trip of a 64-byte reliable
// message and the messages per second through one connection, each beside
// a plain blocking socket pair doing the same in the same run.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "platform/net/Socket.h"
#include "session/transport/NetClient.h"
#include "session/transport/NetServer.h"
#include "support/NetTestSupport.h"

using namespace plat;

namespace {

// A server that echoes every message to its sender (or only counts them),
// and one client connected to it.
struct Pair {
  nettest::Ports ports;
  nettest::CRecordingReceiver serverRx, clientRx;
  std::unique_ptr<CNetServer> server;
  std::unique_ptr<CNetClient> client;
  bool bEcho = true;
  size_t uServerCount = 0, uClientCount = 0;

  bool Start() {
    server = std::make_unique<CNetServer>(nettest::Config(1, ports));
    if (!server->StartHosting("bench", nullptr, 0)) return false;
    server->SetReceiver(&serverRx);
    client = std::make_unique<CNetClient>(nettest::Config(2, ports));
    client->SetReceiver(&clientRx);
    // Counting, not keeping: the recording receiver would copy every one.
    serverRx.onMessage = [this](int32_t key, const GameMessage* m) {
      ++uServerCount;
      if (bEcho) server->Send(key, m, true, true);
    };
    clientRx.onMessage = [this](int32_t, const GameMessage*) { ++uClientCount; };
    client->Connect(nettest::Loopback(1));
    return nettest::PumpUntil(
        [&] {
          server->Poll(1);
          client->Poll(1);
        },
        [&] { return client->IsConnected() && server->GetConnectionCount() == 1; });
  }
  void Drain() {
    serverRx.vMessages.clear();
    clientRx.vMessages.clear();
  }
};

// A plain connected pair of blocking TCP sockets with no delay.
struct PlainPair {
  SocketHandle a = kInvalidSocket, b = kInvalidSocket;
  bool Start() {
    SocketHandle l = SocketCreate(SocketKind::Tcp);
    SocketBind(l, NetAddress{nettest::Loopback(1), 0});
    SocketListen(l, 1);
    NetAddress at;
    SocketLocalAddress(l, &at);
    a = SocketCreate(SocketKind::Tcp);
    if (SocketConnect(a, at) != 0) return false;
    NetAddress peer;
    b = SocketAccept(l, &peer);
    SocketClose(l);
    SocketSetNoDelay(a);
    SocketSetNoDelay(b);
    return b != kInvalidSocket;
  }
  ~PlainPair() {
    if (a != kInvalidSocket) SocketClose(a);
    if (b != kInvalidSocket) SocketClose(b);
  }
};

bool ReadAll(SocketHandle s, uint8_t* buf, size_t n) {
  size_t got = 0;
  while (got < n) {
    long r = SocketReceive(s, buf + got, n - got);
    if (r <= 0) return false;
    got += static_cast<size_t>(r);
  }
  return true;
}

constexpr int kBatch = 100;

void BM_TransportRoundTrip64(benchmark::State& state) {
  Pair p;
  if (!p.Start()) {
    state.SkipWithError("no loopback connection");
    return;
  }
  std::vector<uint8_t> m = nettest::Message(64, 1, 12, 0x5A);
  for (auto _ : state) {
    size_t want = p.uClientCount + 1;
    p.client->Send(nettest::Msg(m), true, true);
    while (p.uClientCount < want) {
      p.server->Poll(0);
      p.client->Poll(0);
    }
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_TransportRoundTrip64)->UseRealTime();

void BM_PlainSocketRoundTrip64(benchmark::State& state) {
  PlainPair p;
  if (!p.Start()) {
    state.SkipWithError("no loopback connection");
    return;
  }
  uint8_t buf[64] = {};
  for (auto _ : state) {
    SocketSend(p.a, buf, 64);
    ReadAll(p.b, buf, 64);
    SocketSend(p.b, buf, 64);
    ReadAll(p.a, buf, 64);
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_PlainSocketRoundTrip64)->UseRealTime();

// One way through one connection, a batch of 64-byte reliable messages at
// a time, each framed on arrival.
void BM_TransportMessagesPerSecond(benchmark::State& state) {
  Pair p;
  if (!p.Start()) {
    state.SkipWithError("no loopback connection");
    return;
  }
  p.bEcho = false;
  std::vector<uint8_t> m = nettest::Message(64, 1, 12, 0x5A);
  for (auto _ : state) {
    size_t want = p.uServerCount + kBatch;
    for (int i = 0; i < kBatch; ++i) p.client->Send(nettest::Msg(m), true, true);
    while (p.uServerCount < want) {
      p.client->Poll(0);
      p.server->Poll(0);
    }
  }
  state.SetItemsProcessed(state.iterations() * kBatch);
}
BENCHMARK(BM_TransportMessagesPerSecond)->UseRealTime();

void BM_PlainSocketMessagesPerSecond(benchmark::State& state) {
  PlainPair p;
  if (!p.Start()) {
    state.SkipWithError("no loopback connection");
    return;
  }
  uint8_t out[64] = {};
  uint8_t in[64];
  for (auto _ : state) {
    for (int i = 0; i < kBatch; ++i) SocketSend(p.a, out, 64);
    // Read message by message, as a receiver that frames them would.
    for (int i = 0; i < kBatch; ++i) ReadAll(p.b, in, 64);
  }
  state.SetItemsProcessed(state.iterations() * kBatch);
}
BENCHMARK(BM_PlainSocketMessagesPerSecond)->UseRealTime();

}  // namespace
