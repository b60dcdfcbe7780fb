// Arbitrary messages into the world's receiver, as they would arrive over
// the transport: the first byte picks the sender (a client of a server,
// through the check of client messages, or the server of a client); the
// size field is made to fit, as the framing guarantees. The world runs
// with the program's object types, so every handler that exists is
// reached by kind.
#include <cstdint>
#include <cstring>
#include <vector>

#include "app/Composition.h"
#include "session/transport/InboundFilter.h"
#include "tests/support/NetTestSupport.h"
#include "world/GameMessage.h"
#include "world/GameWorld.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static CGameWorld* world = [] {
    InstallServices();
    return new CGameWorld(nullptr, nullptr);
  }();
  static nettest::CStandInSenderAuthority authority = [] {
    nettest::CStandInSenderAuthority a;
    a.AddPlayer(0x0200007F, 2);
    a.AddControlled(0x0200007F, 4);
    a.AddTeam(3);
    return a;
  }();
  static int inputs = 0;
  // Objects made from state messages pile up; a reset now and then keeps
  // the world small.
  if (++inputs % 256 == 0) world->Reset();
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
    if (CheckClientMessage(0x0200007F, msg, &authority) != InboundVerdict::Accept) return 0;
    world->ReceiveMessage(0x0200007F, msg);
  } else {
    world->ReceiveMessage(0, msg);
  }
  world->UpdateObjects(0.033f);
  return 0;
}
