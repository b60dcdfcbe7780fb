#pragma once
// The sink of delivered messages and of the transport's connection events.
#include <cstdint>

struct GameMessage;

struct ConnectionEvent {
  int32_t iKind = 0;  // 0: the peer was lost
  int32_t iConnectionId = 0;
};

class CMessageReceiver {
public:
  virtual ~CMessageReceiver() = default;
  virtual void ReceiveMessage(int32_t senderConnection, const GameMessage* message) = 0;
  virtual void OnConnectionEvent(const ConnectionEvent& event) = 0;
};
