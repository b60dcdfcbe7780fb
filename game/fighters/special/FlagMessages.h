#pragma once
// The messages of the team flags, packed little-endian field by field.
//
// Flag and flag-base state (kind 3, or 2 to create), 64 bytes:
//   0 u16 size 64, 2 u32 object ID, 6 u8 kind, 7 u32 the world's update
//   count, 11 u8 object type (51 flag, 52 base), 12 s32 owner (the team's
//   ID), 16 9 f32 rotation rows, 52 3 f32 position.
// Flag event (kind 19), 18 bytes:
//   0 u16 size 18, 2 u32 addressee player ID, 6 u8 kind 19, 7 u8 event
//   (8 taken, 5 recovered, 6 captured), 8 u32 addressee player ID, 12 u8 0,
//   13 u32 0, 17 u8 team number (the flag's team; 0 for a capture).
#include <cstddef>
#include <cstdint>

#include "core/math/Matrix.h"

struct GameMessage;

struct FlagStateMessage {
  static constexpr uint16_t kSize = 64;
  static constexpr uint8_t kFlagType = 51;
  static constexpr uint8_t kBaseType = 52;

  int32_t iObjectId = -1;
  uint8_t uKind = 3;
  uint32_t uWord = 0;
  uint8_t uObjectType = kFlagType;
  int32_t iOwner = -1;
  TTransform transform = TTransform::Identity();

  void Write(uint8_t* out) const;  // kSize bytes
  // False (logged) for fewer than kSize bytes (or a size field below it)
  // or a placement that is not finite.
  bool Read(const uint8_t* bytes, size_t received);
};

// A state message of a flag or base from the current world's message pool,
// stamped with the world's update count; null without a world or a message.
GameMessage* MakeFlagStateMessage(int32_t objectId, uint8_t objectType, int32_t owner, const TTransform& at);

namespace FlagEvent {
constexpr uint8_t kMessageKind = 19;
constexpr uint16_t kSize = 18;
constexpr uint8_t Recovered = 5;
constexpr uint8_t Captured = 6;
constexpr uint8_t Taken = 8;
}  // namespace FlagEvent

struct FlagEventMessage {
  int32_t iPlayerId = -1;
  uint8_t uEvent = 0;
  uint8_t uTeamNumber = 0;

  void Write(uint8_t* out) const;  // FlagEvent::kSize bytes
  // False (logged) when short or not a flag event.
  bool Read(const uint8_t* bytes, size_t received);
};
