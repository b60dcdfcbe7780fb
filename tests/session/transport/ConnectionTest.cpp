#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <vector>

#include "platform/PlatformClock.h"
#include "platform/net/Socket.h"
#include "session/transport/Connection.h"
#include "session/transport/TcpFramer.h"
#include "session/transport/UdpChannel.h"
#include "support/NetTestSupport.h"

using namespace plat;
using nettest::Message;
using nettest::Msg;

namespace {

// A connected TCP pair on loopback: `ours` goes to the connection under
// test, `peer` is read and written raw.
struct SocketPair {
  SocketHandle ours = kInvalidSocket;
  SocketHandle peer = kInvalidSocket;
  SocketPair() {
    SocketHandle l = SocketCreate(SocketKind::Tcp);
    SocketBind(l, NetAddress{nettest::Loopback(1), 0});
    SocketListen(l, 1);
    NetAddress at;
    SocketLocalAddress(l, &at);
    peer = SocketCreate(SocketKind::Tcp);
    SocketConnect(peer, at);
    NetAddress from;
    ours = SocketAccept(l, &from);
    SocketClose(l);
    SocketSetNonBlocking(ours);
    SocketSetNonBlocking(peer);
  }
  ~SocketPair() {
    if (peer != kInvalidSocket) SocketClose(peer);
  }
  void Write(const std::vector<uint8_t>& b) const { ASSERT_EQ(SocketSend(peer, b.data(), b.size()), static_cast<long>(b.size())); }
};

long ReadPeer(void* ctx, uint8_t* buf, size_t len) {
  long n = SocketReceive(*static_cast<SocketHandle*>(ctx), buf, len);
  return n > 0 ? n : 0;
}

std::vector<uint8_t> Numbered(uint16_t size, uint32_t seq, uint8_t kind) {
  std::vector<uint8_t> m = Message(size, static_cast<int32_t>(seq), kind, static_cast<uint8_t>(seq));
  return m;
}

std::unique_ptr<CConnection> MakeConnection(SocketPair& p, CUdpChannel* udp) {
  auto c = std::make_unique<CConnection>(NetAddress{nettest::Loopback(1), 9}, p.ours, udp);
  p.ours = kInvalidSocket;  // the connection owns it now
  return c;
}

}  // namespace

// Over a real stream, a message written one byte per frame is handed out
// once, on the frame its last byte arrives; two written together come out
// one per call.
TEST(Connection, FramesTheStreamByteByByteAndBackToBack) {
  SocketPair p;
  CUdpChannel udp;
  auto c = MakeConnection(p, &udp);
  std::vector<uint8_t> m = Message(9, 77, 1, 0xEE);
  int got = 0;
  for (size_t i = 0; i < m.size(); ++i) {
    p.Write({m[i]});
    SleepMs(1);
    const GameMessage* r = c->ReceiveTcp();
    if (r) {
      ++got;
      EXPECT_EQ(i, m.size() - 1);
      EXPECT_EQ(GetMessageTarget(r), 77);
    }
  }
  EXPECT_EQ(got, 1);

  std::vector<uint8_t> both = Message(7, 1, 20);
  std::vector<uint8_t> second = Message(40, 2, 12);
  both.insert(both.end(), second.begin(), second.end());
  p.Write(both);
  SleepMs(5);
  const GameMessage* a = c->ReceiveTcp();
  ASSERT_TRUE(a);
  EXPECT_EQ(GetMessageTarget(a), 1);
  const GameMessage* b = c->ReceiveTcp();
  ASSERT_TRUE(b);
  EXPECT_EQ(GetMessageTarget(b), 2);
  EXPECT_EQ(c->GetTcpBytesIn(), 9u + 47u);
  EXPECT_EQ(c->GetState(), CConnection::Open);
}

// An oversized or undersized frame fails the connection; the next service
// closes it. So does the peer closing its end.
TEST(Connection, BadFrameOrPeerCloseFailsTheConnection) {
  for (std::vector<uint8_t> bytes : {std::vector<uint8_t>{0x01, 0x09, 0, 0}, std::vector<uint8_t>{3, 0, 0, 0}}) {
    SocketPair p;
    CUdpChannel udp;
    auto c = MakeConnection(p, &udp);
    p.Write(bytes);
    SleepMs(5);
    EXPECT_EQ(c->ReceiveTcp(), nullptr);
    EXPECT_EQ(c->GetState(), CConnection::Failed);
    c->Service();
    EXPECT_EQ(c->GetState(), CConnection::Closed);
    EXPECT_EQ(c->GetSocket(), kInvalidSocket);
  }
  SocketPair p;
  CUdpChannel udp;
  auto c = MakeConnection(p, &udp);
  SocketClose(p.peer);
  p.peer = kInvalidSocket;
  SleepMs(5);
  EXPECT_EQ(c->ReceiveTcp(), nullptr);
  EXPECT_EQ(c->GetState(), CConnection::Failed);
}

// A peer that does not read: reliable critical messages queue up and keep
// their order (a later one never overtakes the queue), others are dropped
// while the queue waits, and a message the stream took only in part is
// finished before anything else. Once the peer reads, everything critical
// arrives whole and in order.
TEST(Connection, CriticalMessagesKeepTheirOrderUnderBackpressure) {
  SocketPair p;
  CUdpChannel udp;
  auto c = MakeConnection(p, &udp);
  c->SetQueueLimits(100000, 64 * 1024 * 1024);
  uint32_t seq = 0;
  size_t maxQueue = 0;
  // Sizes that do not divide the socket buffers, so some sends are cut.
  const uint16_t sizes[] = {2048, 1500, 777, 13, 2001};
  while (seq < 3000) {
    std::vector<uint8_t> m = Numbered(sizes[seq % 5], seq, 12);
    c->Send(Msg(m), true, true);
    ++seq;
    std::vector<uint8_t> junk = Message(100, -1, 99);
    c->Send(Msg(junk), true, false);  // dropped whenever the queue waits
    maxQueue = std::max(maxQueue, c->GetQueueLength());
  }
  ASSERT_EQ(c->GetState(), CConnection::Open);
  ASSERT_GT(maxQueue, 0u) << "the socket never pushed back";

  CTcpFramer framer;
  ByteReader reader{&ReadPeer, &p.peer};
  uint32_t expect = 0;
  for (int spin = 0; spin < 200000 && expect < seq; ++spin) {
    c->Service();
    while (framer.Receive(reader) == CTcpFramer::Result::Message) {
      const GameMessage* m = AsMessage(framer.Message());
      if (GetMessageKind(m) == 99) continue;
      ASSERT_EQ(static_cast<uint32_t>(GetMessageTarget(m)), expect);
      ASSERT_EQ(framer.MessageSize(), sizes[expect % 5]);
      ASSERT_EQ(framer.Message()[framer.MessageSize() - 1], static_cast<uint8_t>(expect));
      ++expect;
    }
  }
  EXPECT_EQ(expect, seq);
  EXPECT_EQ(c->GetQueueLength(), 0u);
}

// The queue is bounded: a peer that stops reading is dropped, not kept
// growing without end.
TEST(Connection, APeerThatStopsReadingIsDropped) {
  SocketPair p;
  CUdpChannel udp;
  auto c = MakeConnection(p, &udp);
  c->SetQueueLimits(16, 1 << 20);
  std::vector<uint8_t> m = Message(2048, 5, 12);
  for (int i = 0; i < 10000 && c->GetState() == CConnection::Open; ++i) c->Send(Msg(m), true, true);
  EXPECT_EQ(c->GetState(), CConnection::Failed);
  EXPECT_LE(c->GetQueueLength(), 16u);
}

// Suspended: only reliable critical messages pass. Init on a new stream
// forgets what waited for the old one.
TEST(Connection, SuspendedPassesOnlyReliableCriticalAndInitClearsTheQueue) {
  SocketPair p;
  CUdpChannel udp;
  udp.Open(nettest::Loopback(1), 0);
  auto c = MakeConnection(p, &udp);
  c->SetSuspended(true);
  std::vector<uint8_t> m = Message(18, 1, 18);
  c->Send(Msg(m), false, true);
  c->Send(Msg(m), true, false);
  EXPECT_EQ(c->GetUdpBytesOut(), 0u);
  EXPECT_EQ(c->GetTcpBytesOut(), 0u);
  c->Send(Msg(m), true, true);
  EXPECT_EQ(c->GetTcpBytesOut(), 18u);

  c->SetSuspended(false);
  std::vector<uint8_t> big = Message(2048, 1, 12);
  for (int i = 0; i < 5000 && c->GetQueueLength() == 0; ++i) c->Send(Msg(big), true, true);
  ASSERT_GT(c->GetQueueLength(), 0u);
  SocketPair fresh;
  c->Init(NetAddress{nettest::Loopback(1), 9}, fresh.ours, &udp);
  fresh.ours = kInvalidSocket;
  EXPECT_EQ(c->GetQueueLength(), 0u);
  EXPECT_EQ(c->GetTcpBytesOut(), 0u);
  EXPECT_FALSE(c->IsSuspended());
}
