#pragma once
// The transport of the server and client modes as the world sees it. The
// session layer makes it (WorldServices::pfnCreateTransport) when the world
// enters one of those modes; the world owns it, polls it every step and
// routes its sends through it.
#include <cstdint>

struct GameMessage;
class CMessageReceiver;

// Byte counts since the transport was made, for the network-use report.
struct NetByteCounts {
  uint32_t uTcpOut = 0;
  uint32_t uTcpIn = 0;
  uint32_t uUdpOut = 0;
  uint32_t uUdpIn = 0;
};

class CNetTransport {
public:
  virtual ~CNetTransport() = default;
  // Where complete incoming messages and lost connections go.
  virtual void SetReceiver(CMessageReceiver* receiver) = 0;
  // Once per world step, with the milliseconds since the last poll.
  virtual void Poll(uint32_t elapsedMs) = 0;
  // A server sends to the connection with that key, or to all of them for
  // key 0; a client sends to its server whatever the key.
  virtual void Send(int32_t connectionKey, const GameMessage* message, bool reliable, bool critical) = 0;
  virtual NetByteCounts GetByteCounts() const = 0;
  // Closes every socket; the world calls it before deleting the transport.
  virtual void CloseAll() = 0;
};
