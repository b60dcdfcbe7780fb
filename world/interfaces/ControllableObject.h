#pragma once
// The two messages of an object that a player steers over the network: the
// control message (kind 5, 45 bytes) a client sends for it, and the short
// update (kind 4, 15 bytes) the host sends its controller in place of the
// full state. Both are built in the world's message buffer and valid until
// the next message is built; the caller sends them at once.
#include <cstdint>

struct GameMessage;

namespace ControlMessage {
constexpr uint8_t kShortUpdateKind = 4;
constexpr uint8_t kControlKind = 5;
constexpr uint16_t kShortUpdateSize = 15;
constexpr uint16_t kControlSize = 45;
// The motion record the control message carries from byte 11.
constexpr uint16_t kMotionRecordSize = 34;
}  // namespace ControlMessage

class CControllableObject {
public:
  virtual ~CControllableObject() = default;
  virtual GameMessage* MakeControlMessage() { return nullptr; }
  virtual GameMessage* MakeShortUpdate() { return nullptr; }
};

// The short update as the damageable objects build it in the current
// world's buffer: the update counter at byte 7, damage x 100 as a signed
// 16-bit value at byte 11, bytes 13 and 14 left as the buffer's fill. Null
// without a world.
GameMessage* BuildShortUpdate(int32_t objectId, float damage);
