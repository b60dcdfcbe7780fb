/*
 * Decides whether a server takes a client's message, by kind, then target, then sender.
 * CheckClientMessage refuses server-only kinds first, then applies separate rules to the session
 * manager, players, teams and other objects, asking the authority who owns or controls the target.
 * The kinds allowed for other objects sit in one process-wide set, which AllowObjectKind and
 * ClearObjectKinds change.
 */
#include "session/transport/InboundFilter.h"

#include <bitset>

#include "session/transport/SenderAuthority.h"
#include "world/GameMessage.h"

namespace {

constexpr int32_t kSessionManagerId = 1;

// Session manager kinds a client sends: text line, join request, team switch.
constexpr uint8_t kText = 12;
constexpr uint8_t kJoin = 14;
constexpr uint8_t kTeamSwitch = 24;
// Player kinds a client sends: view position, avatar request, switch and
// destroy avatar, client ready.
constexpr uint8_t kPlayerKinds[] = {5, 14, 16, 17, 18};

bool IsServerOnlyKind(uint8_t kind) {
  switch (kind) {
    case 2: case 3:                       // create, full state
    case 8:                               // destroy
    case 9: case 10:                      // defeated, victorious
    case 15:                              // player ID, new avatar
    case 19: case 20: case 21: case 22: case 25:  // session states
      return true;
    default:
      return false;
  }
}

// The function-local static is built on first use, so kinds can be added even while other static
// objects are being initialized.
std::bitset<256>& ObjectKinds() {
  static std::bitset<256> kinds = [] {
    std::bitset<256> b;
    b.set(5);  // control message
    b.set(6);  // item-use request
    return b;
  }();
  return kinds;
}

uint32_t ReadWord(const GameMessage* m, size_t offset) {
  const uint8_t* p = MessageBytes(m) + offset;
  return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 | static_cast<uint32_t>(p[2]) << 16 |
         static_cast<uint32_t>(p[3]) << 24;
}

}  // namespace

const char* InboundVerdictText(InboundVerdict verdict) {
  switch (verdict) {
    case InboundVerdict::Accept: return "accepted";
    case InboundVerdict::ServerOnlyKind: return "a kind only the server sends";
    case InboundVerdict::NotSendersPlayer: return "not the sender's player";
    case InboundVerdict::NotControlled: return "not controlled by the sender";
    case InboundVerdict::KindNotAccepted: return "a kind not taken from clients";
    case InboundVerdict::Malformed: return "too short";
  }
  return "refused";
}

// Server-only kinds cannot be added: 8 returns false and leaves the set as it was.
bool AllowObjectKind(uint8_t kind) {
  if (IsServerOnlyKind(kind)) return false;
  ObjectKinds().set(kind);
  return true;
}

// Removes the built-in kinds 5 and 6 as well; until kinds are added again, objects other than
// players accept nothing from clients.
void ClearObjectKinds() { ObjectKinds().reset(); }

InboundVerdict CheckClientMessage(int32_t key, const GameMessage* message, const CSenderAuthority* authority) {
  if (!message || GetMessageSize(message) < 7) return InboundVerdict::Malformed;
  const uint8_t kind = GetMessageKind(message);
  const int32_t target = GetMessageTarget(message);
  if (IsServerOnlyKind(kind)) return InboundVerdict::ServerOnlyKind;

  if (target == kSessionManagerId) {
    // The target decides what a kind means: 14 is a join request here and needs no ownership
    // check, whereas sent to a player it must come from that player's connection.
    if (kind == kText || kind == kJoin) return InboundVerdict::Accept;
    if (kind == kTeamSwitch) {
      // The size is tested before the read below, which takes bytes 7 to 10, just past the 7-byte
      // header.
      if (GetMessageSize(message) < 15) return InboundVerdict::Malformed;
      int32_t player = static_cast<int32_t>(ReadWord(message, 7));
      return authority && authority->IsPlayerOf(key, player) ? InboundVerdict::Accept
                                                              : InboundVerdict::NotSendersPlayer;
    }
    return InboundVerdict::KindNotAccepted;
  }
  // Without an authority nobody's control can be established, so all remaining targets are
  // refused.
  if (!authority) return InboundVerdict::NotControlled;
  if (authority->IsPlayerObject(target)) {
    bool known = false;
    for (uint8_t k : kPlayerKinds) known = known || k == kind;
    if (!known) return InboundVerdict::KindNotAccepted;
    return authority->IsPlayerOf(key, target) ? InboundVerdict::Accept : InboundVerdict::NotSendersPlayer;
  }
  // Team objects take no kind from a client, whoever the sender is.
  if (authority->IsTeamObject(target)) return InboundVerdict::KindNotAccepted;
  if (!ObjectKinds().test(kind)) return InboundVerdict::KindNotAccepted;
  return authority->ControlsObject(key, target) ? InboundVerdict::Accept : InboundVerdict::NotControlled;
}
