// Mount points: markers of the owner's mesh where held items sit.
#include "objects/items/Inventory.h"
#include "objects/items/Item.h"
#include "objects/items/ItemMeshes.h"
#include "objects/types/ItemTypeRegistry.h"
#include "scene/mesh/ShadedMesh.h"
#include "spatial/octree/BoundedObject.h"
#include "world/GameObject.h"

// The cast gives null for a null owner as well as for one that is not a CBoundedObject, so callers
// need only test the result.
CMeshInstance* CInventory::GetOwnerInstance() const {
  auto* bounded = dynamic_cast<CBoundedObject*>(pOwner);
  return bounded ? bounded->pMeshInstance : nullptr;
}

const ShadedMesh* CInventory::GetOwnerMesh() const {
  CMeshInstance* instance = GetOwnerInstance();
  return instance ? GetItemMeshes().GetMesh(instance) : nullptr;
}

// A received state has its mount points checked only from below (-1 or above). The upper limit
// depends on the owner's mesh and is tested here, before the index is used.
bool CInventory::GetMountTransform(int mount, TTransform& out) const {
  const ShadedMesh* mesh = GetOwnerMesh();
  if (!mesh || mount < 0 || static_cast<uint32_t>(mount) >= mesh->GetAttributeCount()) return false;
  return GetItemMeshes().GetAttributeTransform(GetOwnerInstance(), mount, out);
}

// Records without a mount all hold -1, so a search for -1 would name one of them as a holder. The
// early return prevents that.
int CInventory::FindRecordByMount(int mount) const {
  if (mount < 0) return -1;
  for (size_t i = 0; i < vRecords.size(); ++i)
    if (vRecords[i].iMountPoint == mount) return static_cast<int>(i);
  return -1;
}

bool CInventory::IsMountInUse(int mount) const { return FindRecordByMount(mount) >= 0; }

bool CInventory::IsDedicatedMount(int mount) const {
  const ShadedMesh* mesh = GetOwnerMesh();
  if (!mesh || mount < 0 || static_cast<uint32_t>(mount) >= mesh->GetAttributeCount()) return false;
  return mesh->vAttributes[static_cast<size_t>(mount)].iType == kDedicatedMount;
}

// Takes the first free marker in mesh order. A dedicated marker fits only the type in its first
// data word, while a general one is left to the item to accept. The -1 for no marker is also what
// a record stores as unmounted.
int CInventory::FindFreeMount(int type) const {
  const ShadedMesh* mesh = GetOwnerMesh();
  CItem* item = GetItemType(type);
  if (!mesh || !item) return -1;
  for (size_t i = 0; i < mesh->vAttributes.size(); ++i) {
    const MeshAttribute& a = mesh->vAttributes[i];
    const bool fits = (a.iType == kDedicatedMount && a.GetDataWord(0) == static_cast<uint32_t>(type)) ||
                      (a.iType == kGeneralMount && item->AcceptsMount(a));
    if (fits && !IsMountInUse(static_cast<int>(i))) return static_cast<int>(i);
  }
  return -1;
}

// Ignores whether the marker is occupied: UseItem asks only after FindFreeMount has failed, and
// then unmounts the current holder. Dedicated markers are not offered, so their items keep them.
int CInventory::FindTakeableMount(int type) const {
  const ShadedMesh* mesh = GetOwnerMesh();
  CItem* item = GetItemType(type);
  if (!mesh || !item) return -1;
  for (size_t i = 0; i < mesh->vAttributes.size(); ++i) {
    const MeshAttribute& a = mesh->vAttributes[i];
    if (a.iType == kGeneralMount && item->AcceptsMount(a)) return static_cast<int>(i);
  }
  return -1;
}
