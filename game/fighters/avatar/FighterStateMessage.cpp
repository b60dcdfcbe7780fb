/*
 * Translates the fighter's state and spawn messages between raw bytes and typed values. The
 * readers compare the size declared in the first two bytes with the bytes received before they
 * touch any field, and report failure through their return value. The writers fill a buffer
 * supplied by the caller at the same offsets, so both sides have to change together.
 */
#include "game/fighters/avatar/FighterStateMessage.h"

#include <cmath>
#include <cstring>

#include "core/ByteStream.h"
#include "core/DebugLog.h"
#include "world/GameMessage.h"

namespace {
bool AllFinite(const float* v, int n) {
  for (int i = 0; i < n; ++i)
    if (!std::isfinite(v[i])) return false;
  return true;
}
}  // namespace

bool ReadFighterState(const uint8_t* bytes, size_t received, FighterStateView& out) {
  using namespace FighterMessage;
  // Reset first, so nothing from an earlier message survives. The counts below are filled before
  // the full-state checks, so after a failure the caller must go by the return value, not the
  // view.
  out = FighterStateView{};
  if (!bytes || received < GameMessageLayout::kMinSize) return false;
  const size_t declared = ReadU16(bytes);
  if (declared > received) {
    DebugPrintf("CSarvokAvatar: state message of %u bytes with only %u received\n", static_cast<unsigned>(declared),
                static_cast<unsigned>(received));
    return false;
  }
  if (declared < kShortStateSize) {
    DebugPrintf("CSarvokAvatar: state message of %u bytes is too short\n", static_cast<unsigned>(declared));
    return false;
  }
  out.uKillCount = ReadU16(bytes + kKillCount);
  out.uKnockOutCount = ReadU16(bytes + kKnockOutCount);
  out.uPeek = bytes[kPeek];
  // Any declared size from 61 to 246 counts as a short state; bFull stays false and the record
  // keeps its defaults.
  if (declared < kFullStateBase) return true;

  // Every later offset follows from n, so n is judged against the size
  // before anything past the fixed part is read.
  const size_t n = bytes[kInventoryCount];
  // With n = 3 the declared size must be 247 + 15 = 262, and the inventory record's own size field
  // below must say 17 + 15 = 32.
  if (declared != kFullStateBase + kInventoryRecordSize * n) {
    DebugPrintf("CSarvokAvatar: state message of %u bytes does not hold its %u inventory records\n",
                static_cast<unsigned>(declared), static_cast<unsigned>(n));
    return false;
  }
  const size_t inventorySize = kInventoryBase + kInventoryRecordSize * n;
  if (ReadU16(bytes + kInventory) != inventorySize) {
    DebugPrintf("CSarvokAvatar: inventory record of the wrong size in a state message\n");
    return false;
  }
  CByteReader r(bytes + kRecord, FighterRecord::kStoredSize);
  if (!out.record.Read(r)) return false;
  out.record.szName[FighterRecord::kNameSize] = '\0';
  // Worn entries are later used as inventory indices, so one outside the slots becomes "not worn"
  // instead of failing the message.
  for (uint8_t& w : out.record.uWorn)
    if (w != FighterRecord::kNotWorn && w >= FighterRecord::kInventorySlots) w = FighterRecord::kNotWorn;
  out.uRosterPosition = bytes[kRosterPosition];
  // Points into the caller's message, so it is valid only as long as that buffer is.
  out.pInventory = bytes + kInventory;
  out.uInventorySize = inventorySize;
  out.bFull = true;
  return true;
}

void WriteFighterStateTail(uint8_t* out, uint16_t kills, uint16_t knockOuts, bool peek, const FighterRecord* record,
                           uint8_t rosterPosition) {
  using namespace FighterMessage;
  WriteU16(out + kKillCount, kills);
  WriteU16(out + kKnockOutCount, knockOuts);
  out[kPeek] = peek ? 1 : 0;
  // Without a record the message is a short one and nothing past byte 60 is written.
  if (!record) return;
  CByteWriter w;
  record->Write(w);
  // Capped at the stored size so the record cannot run over the fields that follow it.
  const size_t n = w.Size() < FighterRecord::kStoredSize ? w.Size() : FighterRecord::kStoredSize;
  std::memcpy(out + kRecord, w.Buffer().data(), n);
  out[kRosterPosition] = rosterPosition;
}

bool ReadFighterSpawn(const uint8_t* bytes, size_t received, TTransform& out) {
  using namespace FighterMessage;
  if (!bytes || received < kSpawnSize || ReadU16(bytes) < kSpawnSize || ReadU16(bytes) > received) {
    DebugPrintf("CSarvokAvatar: spawn message too short\n");
    return false;
  }
  float v[12];
  for (int i = 0; i < 12; ++i) v[i] = ReadF32(bytes + kSpawnTransform + 4 * i);
  // A NaN or infinity is refused here, before out is touched, so a failed read leaves the caller's
  // transform as it was.
  if (!AllFinite(v, 12)) {
    DebugPrintf("CSarvokAvatar: spawn message with a broken transform\n");
    return false;
  }
  out.rot.Set(v[0], v[1], v[2], v[3], v[4], v[5], v[6], v[7], v[8]);
  out.origin.Set(v[9], v[10], v[11]);
  return true;
}

void WriteFighterSpawn(uint8_t* out, int32_t objectId, const TTransform& start) {
  using namespace FighterMessage;
  // Cleared first so that header bytes not set below go out as zero. out must hold 55 bytes.
  std::memset(out, 0, kSpawnSize);
  WriteU16(out, static_cast<uint16_t>(kSpawnSize));
  WriteU32(out + GameMessageLayout::kTarget, static_cast<uint32_t>(objectId));
  out[GameMessageLayout::kKind] = kSpawnKind;
  // The rotation goes out row by row, 12 bytes each: row 1 starts at 7 + 12 = 19 and the origin at
  // 7 + 36 = 43, matching v[0] to v[11] in the reader.
  for (int row = 0; row < 3; ++row) {
    WriteF32(out + kSpawnTransform + 12 * row, start.rot.rows[row].x);
    WriteF32(out + kSpawnTransform + 12 * row + 4, start.rot.rows[row].y);
    WriteF32(out + kSpawnTransform + 12 * row + 8, start.rot.rows[row].z);
  }
  WriteF32(out + kSpawnTransform + 36, start.origin.x);
  WriteF32(out + kSpawnTransform + 40, start.origin.y);
  WriteF32(out + kSpawnTransform + 44, start.origin.z);
}
