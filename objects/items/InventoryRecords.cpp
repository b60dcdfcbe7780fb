// The inventory's records: lookups, adding and setting counts, the
// selection.
#include <algorithm>

#include "core/ByteStream.h"
#include "objects/items/Inventory.h"
#include "objects/items/Item.h"
#include "objects/types/ItemTypeRegistry.h"
#include "spatial/collision/CollisionObject.h"
#include "world/GameObject.h"
#include "world/GameWorld.h"

namespace {
// A type's maximum as a record can hold it.
int MaxCountOf(const CItem& item) { return std::clamp(item.iMaxCount, 0, CInventory::kMaxRecordCount); }
// Counts are added and clamped in 32 bits, so a sum past 65535 stops at the
// maximum instead of wrapping first.
uint16_t ClampCount(int64_t count, const CItem& item) {
  // A negative count ends at 0, which SetItemCount then treats as an empty record.
  return static_cast<uint16_t>(std::clamp<int64_t>(count, 0, MaxCountOf(item)));
}
// Without a world this answers false, so AddItems and SetItemCount still work then.
bool OnClient() {
  CGameWorld* w = GetGameWorld();
  return w && w->GetNetworkMode() == NetworkMode::Client;
}
}  // namespace

// A mount point of -1 is written as 0xFFFF, and the signed cast in Read turns it back into -1.
// Both sides use exactly five bytes.
void InventoryRecord::Write(uint8_t* out) const {
  out[0] = uType;
  WriteU16(out + 1, uCount);
  WriteU16(out + 3, static_cast<uint16_t>(iMountPoint));
}

InventoryRecord InventoryRecord::Read(const uint8_t* in) {
  InventoryRecord r;
  r.uType = in[0];
  r.uCount = ReadU16(in + 1);
  r.iMountPoint = static_cast<int16_t>(ReadU16(in + 3));
  return r;
}

// pCollisionObject stays null for an owner that is not a CActiveCollisionObject, and is handed to
// the items like that.
void CInventory::SetOwner(CGameObject* owner, float capacity) {
  pOwner = owner;
  pCollisionObject = dynamic_cast<CActiveCollisionObject*>(owner);
  fCapacity = capacity;
}

int32_t CInventory::GetOwnerId() const { return pOwner ? pOwner->GetObjectId() : -1; }
int32_t CInventory::GetOwnerPlayerId() const { return pOwner ? pOwner->GetOwnerPlayerId() : -1; }

// A plain scan, usable from const methods because it leaves the index cache alone. The pointer
// holds only until vRecords next changes.
const InventoryRecord* CInventory::FindRecord(int type) const {
  for (const InventoryRecord& r : vRecords)
    if (r.uType == type) return &r;
  return nullptr;
}

// The cache is only a hint: a slot counts if its index is in range and the record there has the
// type. Code that erases or replaces records therefore need not reset it. If type 4 sits at index
// 2 and index 0 is erased, slot 4 still says 2, the check fails, and the scan stores 1.
int CInventory::FindRecordIndex(int type) {
  if (type < 0) return -1;
  const size_t slot = static_cast<size_t>(type);
  if (slot < viRecordIndex.size()) {
    const int cached = viRecordIndex[slot];
    if (cached >= 0 && static_cast<size_t>(cached) < vRecords.size() && vRecords[static_cast<size_t>(cached)].uType == type)
      return cached;
  }
  for (size_t i = 0; i < vRecords.size(); ++i) {
    if (vRecords[i].uType != type) continue;
    // Only held types reach here, so the cache never grows past 255 slots.
    if (slot >= viRecordIndex.size()) viRecordIndex.resize(slot + 1, -1);
    viRecordIndex[slot] = static_cast<int>(i);
    return static_cast<int>(i);
  }
  return -1;
}

int CInventory::GetItemCount(int type) {
  const int i = FindRecordIndex(type);
  return i < 0 ? 0 : vRecords[static_cast<size_t>(i)].uCount;
}

int CInventory::GetCount(int type) const {
  const InventoryRecord* r = FindRecord(type);
  return r ? r->uCount : 0;
}

// Answers -1 for an index outside the list, so callers can pass the result straight to
// GetItemType.
int CInventory::GetSelectedType() const {
  if (iSelected < 0 || static_cast<size_t>(iSelected) >= vRecords.size()) return -1;
  return vRecords[static_cast<size_t>(iSelected)].uType;
}

CItem* CInventory::GetSelectedItem() const { return GetItemType(GetSelectedType()); }

void CInventory::EraseRecord(int index) {
  if (index < 0 || static_cast<size_t>(index) >= vRecords.size()) return;
  vRecords.erase(vRecords.begin() + index);
  const int n = static_cast<int>(vRecords.size());
  // Keeps the selection inside the shorter list. With three records and index 2 selected, erasing
  // index 2 leaves n = 2, and 2 % 2 selects the first record.
  iSelected = n == 0 ? -1 : std::max(iSelected, 0) % n;
}

// Callers first make sure the type is not held yet, since records must name distinct types. An
// item that finds no free marker is still added, with mount point -1.
void CInventory::AppendRecord(int type, int count) {
  const CItem* item = GetItemType(type);
  if (!item) return;
  InventoryRecord r;
  r.uType = static_cast<uint8_t>(type);
  r.uCount = ClampCount(count, *item);
  r.iMountPoint = static_cast<int16_t>(FindFreeMount(type));
  vRecords.push_back(r);
  if (vRecords.size() == 1) iSelected = 0;
}

void CInventory::StartReload(const CItem& item) {
  fReloadTimer = item.fReloadTime;
  fSinceReload = 0.0f;
}

// Runs on the server or in a local game. Instant items are used once per unit and never become a
// record, so neither the capacity test nor a send applies to them.
bool CInventory::AddItems(int type, int count) {
  if (OnClient()) return false;
  CItem* item = GetItemType(type);
  if (!item || count < 0) return false;
  if (item->bInstantUse) {
    for (int i = 0; i < count; ++i) item->Use(pOwner, pCollisionObject, nullptr, nullptr, 0);
    return true;
  }
  // The free capacity must exceed the added weight: with 10 free, five items of weight 2 are
  // refused. The negated form also refuses when a value is NaN.
  if (!(fCapacity - fLoad > item->fWeight * static_cast<float>(count))) return false;
  bool appended = false;
  const int index = FindRecordIndex(type);
  if (index >= 0) {
    InventoryRecord& r = vRecords[static_cast<size_t>(index)];
    // The sum is formed in 64 bits, so a count near the int limit cannot overflow before the
    // clamp.
    r.uCount = ClampCount(int64_t{r.uCount} + count, *item);
  } else if (count > 0 || item->bUnlimited) {
    AppendRecord(type, count);
    appended = true;
  }
  if (item->bReloadOnAdding && GetSelectedType() == type) StartReload(*item);
  item->OnItemsAdded(pOwner, pCollisionObject);
  // A new record is forced out to all players at once, while a changed count may reach the others
  // only with a later full send.
  SendInventory(appended);
  return true;
}

// Sets the count directly, without AddItems' capacity test, instant use or OnItemsAdded call.
void CInventory::SetItemCount(int type, int count, bool send) {
  if (OnClient()) return;
  CItem* item = GetItemType(type);
  if (!item) return;
  bool changedRecords = false;
  const int index = FindRecordIndex(type);
  if (index >= 0) {
    InventoryRecord& r = vRecords[static_cast<size_t>(index)];
    r.uCount = ClampCount(count, *item);
    if (r.uCount == 0 && !item->bUnlimited) {
      // The reference r is no longer valid after this call.
      EraseRecord(index);
      changedRecords = true;
    }
  } else if (count > 0 || item->bUnlimited) {
    AppendRecord(type, count);
    changedRecords = true;
  }
  if (send) SendInventory(changedRecords);
}

int CInventory::UseSelectedItem() {
  const int type = GetSelectedType();
  return type < 0 ? InventoryUse::NotHeld : UseItem(type);
}

// A type that is not held leaves the selection unchanged.
void CInventory::SelectItemType(int type) {
  const int index = FindRecordIndex(type);
  if (index >= 0) iSelected = index;
  SendSelection();
}

void CInventory::SelectNext() {
  const int n = static_cast<int>(vRecords.size());
  if (n <= 1) return;
  iSelected = (iSelected + 1) % n;
  SendSelection();
}

void CInventory::SelectPrevious() {
  const int n = static_cast<int>(vRecords.size());
  if (n <= 1) return;
  // Adding n first keeps the left side from going negative. With n = 3 and index 0 selected, (3 +
  // 0 - 1) % 3 gives 2, the last record.
  iSelected = (n + iSelected - 1) % n;
  SendSelection();
}

// Clears only the two countdowns. The elapsed times stay, and a later state from the server sets
// the reload countdown from them again.
void CInventory::ResetTimers() {
  fReloadTimer = 0.0f;
  fCoolDownTimer = 0.0f;
}
