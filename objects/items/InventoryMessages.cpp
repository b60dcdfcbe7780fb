/*
 * Turns the two inventory messages into views and a use request back into bytes. Each reader
 * resets its output, checks the length before it touches a field, decodes in wire order and only
 * then tests kind, size and values. A failed check goes through one logging helper that answers
 * false. The view can be partly filled by then, so its content counts only after true. A state
 * view points into the received bytes, which must outlive it.
 */
#include "objects/items/InventoryMessages.h"

#include <cmath>
#include <cstring>

#include "core/ByteStream.h"
#include "core/DebugLog.h"
#include "objects/items/Inventory.h"

namespace {

// Its fixed false lets a reader log and refuse in one return statement. A size of 0 is passed
// where the message was too short for its size field to be read.
bool Refuse(const char* what, size_t received, uint16_t size) {
  DebugPrintf("CInventory: refused a %s message (%d bytes claimed, %zu received).\n", what, size, received);
  return false;
}

bool Finite(const TVector3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }
// Infinity passes the comparison with zero, so the finite test is needed as well.
bool Duration(float f) { return std::isfinite(f) && f >= 0.0f; }

void PutF32(uint8_t* p, float f) {
  uint32_t u;
  std::memcpy(&u, &f, sizeof u);
  WriteU32(p, u);
}

}  // namespace

bool ReadInventoryUseRequest(const uint8_t* bytes, size_t received, InventoryUseRequestView& out) {
  out = InventoryUseRequestView{};
  if (!bytes || received < InventoryMessage::kUseRequestSize) return Refuse("short use request", received, 0);
  CByteReader r(bytes, received);
  const uint16_t size = r.U16();
  out.iOwnerId = r.I32();
  const uint8_t kind = r.U8();
  if (kind != InventoryMessage::kUseRequestKind || size != InventoryMessage::kUseRequestSize)
    return Refuse("use request", received, size);
  out.uType = r.U8();
  out.iTargetId = r.I32();
  out.vAimPoint.x = r.F32();
  out.vAimPoint.y = r.F32();
  out.vAimPoint.z = r.F32();
  // Any nonzero byte counts as set and is stored as 1.
  out.bSelectOnly = r.U8() != 0 ? 1 : 0;
  if (!Finite(out.vAimPoint)) return Refuse("use request with a broken aim point", received, size);
  return r.Ok();
}

bool ReadInventoryState(const uint8_t* bytes, size_t received, InventoryStateView& out) {
  out = InventoryStateView{};
  if (!bytes || received < InventoryMessage::kStateHeaderSize) return Refuse("short inventory state", received, 0);
  CByteReader r(bytes, received);
  const uint16_t size = r.U16();
  out.iOwnerId = r.I32();
  const uint8_t kind = r.U8();
  out.uLastUsedType = r.U8();
  out.fSinceReload = r.F32();
  out.fSinceLastUse = r.F32();
  out.uRecordCount = r.U8();
  // This check bounds the record loop below. With n = 3 the size field must be 17 + 15 = 32 and at
  // least 32 bytes must have arrived, so the last record ends inside the buffer.
  if (kind != InventoryMessage::kStateKind || size != InventoryMessage::StateSize(out.uRecordCount) ||
      size > received)
    return Refuse("inventory state", received, size);
  if (!Duration(out.fSinceReload) || !Duration(out.fSinceLastUse))
    return Refuse("inventory state with broken times", received, size);
  out.pRecords = bytes + InventoryMessage::kStateHeaderSize;
  // Indexed by a one-byte type, so 256 entries cover whatever value a record holds.
  bool seen[256] = {};
  for (uint32_t i = 0; i < out.uRecordCount; ++i) {
    const InventoryRecord rec = InventoryRecord::Read(out.pRecords + InventoryRecord::kSize * i);
    if (rec.uType == InventoryMessage::kNoType || seen[rec.uType] || rec.iMountPoint < -1)
      return Refuse("inventory state with a bad record", received, size);
    seen[rec.uType] = true;
  }
  return true;
}

void WriteInventoryUseRequest(uint8_t* out, const InventoryUseRequestView& request) {
  WriteU16(out, InventoryMessage::kUseRequestSize);
  WriteU32(out + 2, static_cast<uint32_t>(request.iOwnerId));
  out[6] = InventoryMessage::kUseRequestKind;
  out[7] = request.uType;
  WriteU32(out + 8, static_cast<uint32_t>(request.iTargetId));
  PutF32(out + 12, request.vAimPoint.x);
  PutF32(out + 16, request.vAimPoint.y);
  PutF32(out + 20, request.vAimPoint.z);
  out[24] = request.bSelectOnly;
}
