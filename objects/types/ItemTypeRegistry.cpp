/*
 * Keeps the item types in one vector indexed by type number. Unfilled slots hold null, so a result
 * of GetItemType needs a null test even for an index below GetItemTypeCount.
 */
#include "objects/types/ItemTypeRegistry.h"

#include <vector>

#include "core/DebugLog.h"
#include "objects/items/Item.h"

namespace {
// Built on first use, so a call during another file's static initialisation finds it ready.
std::vector<CItem*>& Registry() {
  static std::vector<CItem*> items;
  return items;
}
}  // namespace

CItem* RegisterItemType(int index, CItem* item) {
  if (!item || index < 0 || index >= kMaxItemTypes) {
    DebugPrintf("ItemTypeRegistry: refused item type %d (types run from 0 to %d).\n", index, kMaxItemTypes - 1);
    return nullptr;
  }
  std::vector<CItem*>& r = Registry();
  // Grows only when needed: index 4 in an empty registry makes five slots, 0 to 3 null.
  if (static_cast<size_t>(index) >= r.size()) r.resize(static_cast<size_t>(index) + 1, nullptr);
  r[static_cast<size_t>(index)] = item;
  item->iTypeNumber = index;
  return item;
}

void ClearItemTypeRegistry() {
  std::vector<CItem*>& r = Registry();
  // Taken out first, so an item's destructor that looks the registry up
  // finds it empty rather than half deleted.
  std::vector<CItem*> items;
  items.swap(r);
  for (CItem* item : items) delete item;
}

CItem* GetItemType(int index) {
  const std::vector<CItem*>& r = Registry();
  if (index < 0 || static_cast<size_t>(index) >= r.size()) return nullptr;
  return r[static_cast<size_t>(index)];
}

size_t GetItemTypeCount() { return Registry().size(); }
