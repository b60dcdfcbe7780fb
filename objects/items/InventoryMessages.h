#pragma once
// The two messages of an inventory, addressed to its owner object:
//   use request (kind 6, 25 bytes, client to server)
//     0 u16 size; 2 u32 owner ID; 6 u8 6; 7 u8 item type (0xFF none);
//     8 s32 target ID (always -1); 12 3 x f32 aim point; 24 u8 select only
//   state (kind 7, 17 + 5n bytes, server to players)
//     0 u16 size; 2 u32 owner ID; 6 u8 7; 7 u8 last used type (0xFF none);
//     8 f32 time since reload; 12 f32 time since last use; 16 u8 n;
//     17 n records of 5 bytes (u8 type, u16 count, s16 mount point)
// The state layout is also embedded in the state messages of the bodies
// that carry an inventory. Every received one is read by the one checked
// reader below before anything acts on it.
#include <cstddef>
#include <cstdint>

#include "core/math/Vector.h"

struct GameMessage;

namespace InventoryMessage {
constexpr uint8_t kUseRequestKind = 6;
constexpr uint8_t kStateKind = 7;
constexpr uint16_t kUseRequestSize = 25;
constexpr uint16_t kStateHeaderSize = 17;
constexpr uint8_t kNoType = 0xFF;
// Types run from 0 to 254, so a state never holds more records than this.
constexpr uint32_t kMaxRecords = 255;
constexpr uint16_t StateSize(uint32_t records) { return static_cast<uint16_t>(kStateHeaderSize + 5 * records); }
}  // namespace InventoryMessage

struct InventoryUseRequestView {
  int32_t iOwnerId = 0;
  uint8_t uType = InventoryMessage::kNoType;
  int32_t iTargetId = -1;
  TVector3 vAimPoint{0, 0, 0};
  uint8_t bSelectOnly = 0;
};

// The records stay in the message; read them with InventoryRecord::Read.
struct InventoryStateView {
  int32_t iOwnerId = 0;
  uint8_t uLastUsedType = InventoryMessage::kNoType;
  float fSinceReload = 0.0f;
  float fSinceLastUse = 0.0f;
  uint32_t uRecordCount = 0;
  const uint8_t* pRecords = nullptr;
};

// received: the bytes at hand. The size field must lie within them and be
// exactly the kind's size (a state: 17 + 5n for its n); the kind must match;
// aim points and times must be finite, times not negative; state records
// must name distinct types below 255, mount points -1 or above. A refusal
// is logged and answers false.
bool ReadInventoryUseRequest(const uint8_t* bytes, size_t received, InventoryUseRequestView& out);
bool ReadInventoryState(const uint8_t* bytes, size_t received, InventoryStateView& out);

// Writers into a caller's buffer of at least the message's size.
void WriteInventoryUseRequest(uint8_t* out, const InventoryUseRequestView& request);
