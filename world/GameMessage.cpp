#include "world/GameMessage.h"

namespace {

uint32_t Read32(const uint8_t* p) {
  return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 | static_cast<uint32_t>(p[2]) << 16 |
         static_cast<uint32_t>(p[3]) << 24;
}

void Write32(uint8_t* p, uint32_t v) {
  p[0] = static_cast<uint8_t>(v);
  p[1] = static_cast<uint8_t>(v >> 8);
  p[2] = static_cast<uint8_t>(v >> 16);
  p[3] = static_cast<uint8_t>(v >> 24);
}

}  // namespace

using namespace GameMessageLayout;

uint16_t GetMessageSize(const GameMessage* m) {
  const uint8_t* p = MessageBytes(m);
  return static_cast<uint16_t>(p[kSize] | p[kSize + 1] << 8);
}
int32_t GetMessageTarget(const GameMessage* m) { return static_cast<int32_t>(Read32(MessageBytes(m) + kTarget)); }
uint8_t GetMessageKind(const GameMessage* m) { return MessageBytes(m)[kKind]; }
uint32_t GetMessageWord(const GameMessage* m) { return Read32(MessageBytes(m) + kWord); }
uint8_t GetMessageObjectType(const GameMessage* m) { return MessageBytes(m)[kType]; }
int32_t GetMessageOwner(const GameMessage* m) { return static_cast<int32_t>(Read32(MessageBytes(m) + kOwner)); }

void SetMessageSize(GameMessage* m, uint16_t size) {
  uint8_t* p = MessageBytes(m);
  p[kSize] = static_cast<uint8_t>(size);
  p[kSize + 1] = static_cast<uint8_t>(size >> 8);
}
void SetMessageTarget(GameMessage* m, int32_t id) { Write32(MessageBytes(m) + kTarget, static_cast<uint32_t>(id)); }
void SetMessageKind(GameMessage* m, uint8_t kind) { MessageBytes(m)[kKind] = kind; }
void SetMessageWord(GameMessage* m, uint32_t word) { Write32(MessageBytes(m) + kWord, word); }
void SetMessageObjectType(GameMessage* m, uint8_t type) { MessageBytes(m)[kType] = type; }
void SetMessageOwner(GameMessage* m, int32_t owner) { Write32(MessageBytes(m) + kOwner, static_cast<uint32_t>(owner)); }
