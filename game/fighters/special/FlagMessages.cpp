/*
 * Packs and unpacks the flag messages at fixed byte offsets, so struct padding never reaches the
 * wire. Each Write has a Read with the same offsets, and the two must change together. The writers
 * expect a buffer of the full size, while the readers check the length before they touch a field.
 */
#include "game/fighters/special/FlagMessages.h"

#include <cmath>
#include <cstring>

#include "core/ByteStream.h"
#include "core/DebugLog.h"
#include "world/GameMessage.h"
#include "world/GameWorld.h"

void FlagStateMessage::Write(uint8_t* out) const {
  WriteU16(out, kSize);
  WriteU32(out + 2, static_cast<uint32_t>(iObjectId));
  out[6] = uKind;
  WriteU32(out + 7, uWord);
  out[11] = uObjectType;
  WriteU32(out + 12, static_cast<uint32_t>(iOwner));
  // Row r starts at 16 + 12r, so the rows lie at 16, 28 and 40, and the last one ends at 52, where
  // the position begins.
  for (int r = 0; r < 3; ++r) {
    WriteF32(out + 16 + 12 * r, transform.rot.rows[r].x);
    WriteF32(out + 20 + 12 * r, transform.rot.rows[r].y);
    WriteF32(out + 24 + 12 * r, transform.rot.rows[r].z);
  }
  WriteF32(out + 52, transform.origin.x);
  WriteF32(out + 56, transform.origin.y);
  WriteF32(out + 60, transform.origin.z);
}

GameMessage* MakeFlagStateMessage(int32_t objectId, uint8_t objectType, int32_t owner, const TTransform& at) {
  CGameWorld* w = GetGameWorld();
  GameMessage* m = w ? w->AllocMessage(FlagStateMessage::kSize) : nullptr;
  if (!m) return nullptr;
  FlagStateMessage s;
  s.iObjectId = objectId;
  // The kind is left at the struct's default of 3, a state message.
  s.uWord = static_cast<uint32_t>(w->iUpdateCount);
  s.uObjectType = objectType;
  s.iOwner = owner;
  s.transform = at;
  s.Write(MessageBytes(m));
  return m;
}

// Both the bytes received and the size field must reach 64. All twelve floats are checked before
// the first member is assigned, so a refused message leaves the struct as it was. The kind and the
// object type are stored unchecked.
bool FlagStateMessage::Read(const uint8_t* bytes, size_t received) {
  if (!bytes || received < kSize || ReadU16(bytes) < kSize) {
    DebugPrintf("CFlag: state message of %u bytes refused\n", static_cast<unsigned>(received));
    return false;
  }
  float f[12];
  for (int i = 0; i < 12; ++i) {
    f[i] = ReadF32(bytes + 16 + 4 * i);
    if (!std::isfinite(f[i])) {
      DebugPrintf("CFlag: state message with a placement that is not a number refused\n");
      return false;
    }
  }
  iObjectId = static_cast<int32_t>(ReadU32(bytes + 2));
  uKind = bytes[6];
  uWord = ReadU32(bytes + 7);
  uObjectType = bytes[11];
  iOwner = static_cast<int32_t>(ReadU32(bytes + 12));
  transform.Set({f[0], f[1], f[2]}, {f[3], f[4], f[5]}, {f[6], f[7], f[8]}, {f[9], f[10], f[11]});
  return true;
}

void FlagEventMessage::Write(uint8_t* out) const {
  // Bytes 12 to 16 are written by no later line, so this is what makes them zero.
  std::memset(out, 0, FlagEvent::kSize);
  WriteU16(out, FlagEvent::kSize);
  WriteU32(out + 2, static_cast<uint32_t>(iPlayerId));
  out[6] = FlagEvent::kMessageKind;
  out[7] = uEvent;
  WriteU32(out + 8, static_cast<uint32_t>(iPlayerId));
  out[17] = uTeamNumber;
}

bool FlagEventMessage::Read(const uint8_t* bytes, size_t received) {
  if (!bytes || received < FlagEvent::kSize || ReadU16(bytes) < FlagEvent::kSize ||
      bytes[6] != FlagEvent::kMessageKind) {
    DebugPrintf("CFlag: flag event of %u bytes refused\n", static_cast<unsigned>(received));
    return false;
  }
  // The player ID is in the message twice, at 2 and at 8; the one at 8 is taken.
  iPlayerId = static_cast<int32_t>(ReadU32(bytes + 8));
  uEvent = bytes[7];
  uTeamNumber = bytes[17];
  return true;
}
