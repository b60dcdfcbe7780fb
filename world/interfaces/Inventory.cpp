/*
 * Packs and unpacks item records at fixed byte offsets and finds held items by a linear search on
 * their type.
 */
#include "world/interfaces/Inventory.h"

#include "core/ByteStream.h"

void InventoryRecord::Write(uint8_t* out) const {
  out[0] = uType;
  WriteU16(out + 1, uCount);
  // A mount point of -1 travels as 0xFFFF; the signed cast in Read restores it.
  WriteU16(out + 3, static_cast<uint16_t>(iMountPoint));
}

InventoryRecord InventoryRecord::Read(const uint8_t* in) {
  InventoryRecord r;
  r.uType = in[0];
  r.uCount = ReadU16(in + 1);
  r.iMountPoint = static_cast<int16_t>(ReadU16(in + 3));
  return r;
}

const InventoryRecord* CInventory::FindRecord(int type) const {
  // The first match wins if a type occurs twice, so GetCount does not add records up.
  for (const InventoryRecord& r : vRecords)
    if (r.uType == type) return &r;
  return nullptr;
}

int CInventory::GetCount(int type) const {
  const InventoryRecord* r = FindRecord(type);
  return r ? r->uCount : 0;
}
