// Drawing the carried items and the crosshair.
#include <cfloat>

#include "objects/items/Inventory.h"
#include "objects/items/Item.h"
#include "objects/types/ItemTypeRegistry.h"

void CInventory::Render(CRenderManager* renderManager) {
  for (size_t i = 0; i < vRecords.size(); ++i) {
    const InventoryRecord& r = vRecords[i];
    CItem* item = GetItemType(r.uType);
    if (!item) continue;
    TTransform mount;
    const bool mounted = GetMountTransform(r.iMountPoint, mount);
    // Only the selected record gets the real reload age. FLT_MAX tells the others that their
    // reload is long past, and the next line does the same for types other than the last used.
    const float sinceReload = static_cast<int>(i) == iSelected ? fSinceReload : FLT_MAX;
    const float sinceLastUse = r.uType == iLastUsedType ? fSinceLastUse : FLT_MAX;
    // An item without a mount is still called, with a null transform, and decides itself what to
    // do; CItem's own version then draws nothing.
    item->RenderAtMount(renderManager, mounted ? &mount : nullptr, vAimPoint, 0, sinceReload, sinceLastUse,
                        GetOwnerId());
  }
  CItem* selected = GetSelectedItem();
  if (selected && selected->bMouseAim) selected->DrawCrosshair(renderManager, vAimPoint, iTargetId);
}

void CInventory::RenderSelectedItemView(CRenderManager* renderManager) {
  CItem* item = GetSelectedItem();
  if (!item) return;
  // The index is in range here, because GetSelectedItem finds an item only through a selection
  // that GetSelectedType has checked.
  const InventoryRecord& r = vRecords[static_cast<size_t>(iSelected)];
  TTransform mount;
  const bool mounted = GetMountTransform(r.iMountPoint, mount);
  const float sinceLastUse = r.uType == iLastUsedType ? fSinceLastUse : FLT_MAX;
  item->RenderView(renderManager, mounted ? &mount : nullptr, vAimPoint, 0, fSinceReload, sinceLastUse, GetOwnerId());
}
