#include "objects/items/ItemMeshes.h"

namespace {
CNullItemMeshes gStandIn;
CItemMeshes* gMeshes = &gStandIn;
}  // namespace

void SetItemMeshes(CItemMeshes* meshes) { gMeshes = meshes ? meshes : &gStandIn; }
CItemMeshes& GetItemMeshes() { return *gMeshes; }
