#pragma once
// Which messages a server accepts from its clients. Messages that only a
// server may send (session state, player IDs, creation, state, destruction,
// defeat and victory) are refused outright; a message to a player must come
// from that player's own connection, and one to any other object from the
// connection whose player controls it.
#include <cstdint>

struct GameMessage;
class CSenderAuthority;

enum class InboundVerdict {
  Accept,
  ServerOnlyKind,    // a kind only a server sends
  NotSendersPlayer,  // addressed to (or naming) a player of another peer
  NotControlled,     // an object the sender's player does not control
  KindNotAccepted,   // a kind the target takes from nobody remote
  Malformed,         // too short for the fields the check reads
};

const char* InboundVerdictText(InboundVerdict verdict);

// Kinds a client may send to an object its player controls: the control
// (motion) message and the item-use request. The session layer adds the
// game's own kinds here.
bool AllowObjectKind(uint8_t kind);
void ClearObjectKinds();

// The verdict on one message from a client. authority may be null.
InboundVerdict CheckClientMessage(int32_t connectionKey, const GameMessage* message,
                                  const CSenderAuthority* authority);
