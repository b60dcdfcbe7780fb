#pragma once
// The packed little-endian message record objects and peers exchange:
//   0 u16 total size (this field included)
//   2 u32 target object ID
//   6 u8  kind
//   7 u32 kind-dependent word (create and state: the sender's update count)
//  11 u8  create and state: object type number
//  12 u32 create and state: owner ID
//  16 ... create and state: the object's own data, up to the total size
// A message lives in a byte buffer; GameMessage is only the handle type and
// every field is read and written byte by byte through the helpers below.
#include <cstddef>
#include <cstdint>

struct GameMessage;

namespace GameMessageKind {
constexpr uint8_t Create = 2;
constexpr uint8_t State = 3;
constexpr uint8_t Destroy = 8;
}  // namespace GameMessageKind

namespace GameMessageLayout {
constexpr size_t kSize = 0;
constexpr size_t kTarget = 2;
constexpr size_t kKind = 6;
constexpr size_t kWord = 7;
constexpr size_t kType = 11;
constexpr size_t kOwner = 12;
constexpr size_t kPayload = 16;
// The shortest message (size, target, kind) and the shortest that carries
// an object type and owner.
constexpr size_t kMinSize = 7;
constexpr size_t kMinObjectSize = 16;
}  // namespace GameMessageLayout

inline uint8_t* MessageBytes(GameMessage* m) { return reinterpret_cast<uint8_t*>(m); }
inline const uint8_t* MessageBytes(const GameMessage* m) { return reinterpret_cast<const uint8_t*>(m); }
inline GameMessage* AsMessage(uint8_t* bytes) { return reinterpret_cast<GameMessage*>(bytes); }
inline const GameMessage* AsMessage(const uint8_t* bytes) { return reinterpret_cast<const GameMessage*>(bytes); }

uint16_t GetMessageSize(const GameMessage* m);
int32_t GetMessageTarget(const GameMessage* m);
uint8_t GetMessageKind(const GameMessage* m);
// The fields below are only present when the size says so; callers check
// GetMessageSize first.
uint32_t GetMessageWord(const GameMessage* m);
uint8_t GetMessageObjectType(const GameMessage* m);
int32_t GetMessageOwner(const GameMessage* m);

void SetMessageSize(GameMessage* m, uint16_t size);
void SetMessageTarget(GameMessage* m, int32_t id);
void SetMessageKind(GameMessage* m, uint8_t kind);
void SetMessageWord(GameMessage* m, uint32_t word);
void SetMessageObjectType(GameMessage* m, uint8_t type);
void SetMessageOwner(GameMessage* m, int32_t owner);
