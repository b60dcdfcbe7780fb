// Sends arbitrary bytes as one datagram to the shared datagram socket over
// loopback and takes it in as a server or client does: only a whole
// message of bounded size may come out, and it goes through the check of
// client messages.
#include <cstdint>
#include <cstdlib>

#include "platform/net/Socket.h"
#include "session/transport/InboundFilter.h"
#include "session/transport/UdpChannel.h"
#include "tests/support/NetTestSupport.h"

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
  static nettest::CStandInSenderAuthority authority = [] {
    nettest::CStandInSenderAuthority a;
    a.AddPlayer(0x0100007F, 5);
    a.AddControlled(0x0100007F, 6);
    a.AddTeam(3);
    return a;
  }();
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
    CheckClientMessage(static_cast<int32_t>(from.uAddress), AsMessage(m), &authority);
  }
  return 0;
}
