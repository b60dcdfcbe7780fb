#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "platform/PlatformClock.h"
#include "platform/net/Socket.h"

using namespace plat;

TEST(SocketErrorText, KnownUnknownAndWouldBlock) {
  EXPECT_STREQ(GetSocketErrorText(10061), "The attempt to connect was forcefully rejected. ");
  EXPECT_STREQ(GetSocketErrorText(12345), "Unknown Error");
  EXPECT_STREQ(GetSocketErrorText(10035), "The socket is marked as nonblocking and the receive operation would block. ");
  // The one text that begins with a blank and the one with quotes in it.
  EXPECT_EQ(std::string(GetSocketErrorText(10048)).rfind(" A process on the machine", 0), 0u);
  EXPECT_NE(std::string(GetSocketErrorText(10054)).find("\"hard\""), std::string::npos);
  EXPECT_FALSE(IsSocketFailure(SocketError::kWouldBlock));
  EXPECT_TRUE(IsSocketFailure(SocketError::kRefused));
}

TEST(SocketAddress, ParsesAndSplitsInNetworkOrder) {
  uint32_t a = 0;
  ASSERT_TRUE(ParseIpv4("127.0.0.2", &a));
  EXPECT_EQ(a, MakeAddress(127, 0, 0, 2));
  uint8_t b[4];
  AddressBytes(a, b);
  EXPECT_EQ(b[0], 127);
  EXPECT_EQ(b[3], 2);
  EXPECT_FALSE(ParseIpv4("127.0.0", &a));
  EXPECT_FALSE(ParseIpv4("localhost", &a));
}

namespace {
uint16_t BoundPort(SocketHandle s) {
  NetAddress a;
  SocketLocalAddress(s, &a);
  return a.uPort;
}
}  // namespace

// A non-blocking connect is would-block while in progress; to a port with
// no listener it ends refused, which only the pending error tells.
TEST(SocketConnect, RefusedShowsInThePendingError) {
  SocketHandle probe = SocketCreate(SocketKind::Tcp);
  NetAddress local{MakeAddress(127, 0, 0, 1), 0};
  ASSERT_EQ(SocketBind(probe, local), 0);
  uint16_t port = BoundPort(probe);
  SocketClose(probe);  // nobody listens there now

  SocketHandle s = SocketCreate(SocketKind::Tcp);
  ASSERT_EQ(SocketSetNonBlocking(s), 0);
  int rc = SocketConnect(s, NetAddress{MakeAddress(127, 0, 0, 1), port});
  if (rc != 0) {
    int code = GetSocketError();
    if (code == SocketError::kWouldBlock) {
      ASSERT_EQ(SocketWait(s, WaitMode::Writable, 1000000), 1);
      EXPECT_EQ(SocketPendingError(s), SocketError::kRefused);
    } else {
      EXPECT_EQ(code, SocketError::kRefused);
    }
  }
  SocketClose(s);
}

// An oversized datagram is taken off the socket whole; its real length is
// reported and the next one arrives.
TEST(SocketDatagram, OversizedIsTruncatedAndReported) {
  SocketHandle rx = SocketCreate(SocketKind::Udp);
  ASSERT_EQ(SocketBind(rx, NetAddress{MakeAddress(127, 0, 0, 1), 0}), 0);
  SocketSetNonBlocking(rx);
  NetAddress to{MakeAddress(127, 0, 0, 1), BoundPort(rx)};
  SocketHandle tx = SocketCreate(SocketKind::Udp);
  uint8_t big[3000];
  std::memset(big, 7, sizeof big);
  ASSERT_EQ(SocketSendTo(tx, big, sizeof big, to), 3000);
  ASSERT_EQ(SocketSendTo(tx, big, 10, to), 10);
  uint8_t buf[1000];
  size_t full = 0;
  NetAddress from;
  ASSERT_EQ(SocketWait(rx, WaitMode::Readable, 1000000), 1);
  EXPECT_EQ(SocketReceiveFrom(rx, buf, sizeof buf, &from, &full), 1000);
  EXPECT_EQ(full, 3000u);
  EXPECT_EQ(from.uAddress, MakeAddress(127, 0, 0, 1));
  SocketWait(rx, WaitMode::Readable, 1000000);
  EXPECT_EQ(SocketReceiveFrom(rx, buf, sizeof buf, &from, &full), 10);
  EXPECT_EQ(full, 10u);
  EXPECT_EQ(SocketReceiveFrom(rx, buf, sizeof buf, &from, &full), -1);
  EXPECT_EQ(GetSocketError(), SocketError::kWouldBlock);
  SocketClose(rx);
  SocketClose(tx);
}

// Sending to a peer that has gone raises no signal (the test would die)
// and fails with a code.
TEST(SocketSend, ToAClosedPeerFailsWithoutSignal) {
  SocketHandle l = SocketCreate(SocketKind::Tcp);
  ASSERT_EQ(SocketBind(l, NetAddress{MakeAddress(127, 0, 0, 1), 0}), 0);
  ASSERT_EQ(SocketListen(l, 1), 0);
  SocketHandle c = SocketCreate(SocketKind::Tcp);
  ASSERT_EQ(SocketConnect(c, NetAddress{MakeAddress(127, 0, 0, 1), BoundPort(l)}), 0);
  NetAddress peer;
  SocketHandle a = SocketAccept(l, &peer);
  ASSERT_NE(a, kInvalidSocket);
  SocketClose(a);
  uint8_t b[512] = {};
  long last = 0;
  for (int i = 0; i < 50 && last >= 0; ++i) {
    last = SocketSend(c, b, sizeof b);
    SleepMs(1);
  }
  EXPECT_EQ(last, -1);
  EXPECT_TRUE(IsSocketFailure(GetSocketError()));
  SocketClose(c);
  SocketClose(l);
}
