/*
 * Gives items their default display: a mesh instance drawn at the holder's mount, a crosshair and
 * the muzzle position. LoadMesh creates the instance, and the drawing and muzzle code cope with
 * its absence. That one instance serves whatever holder is being handled, so its transform is set
 * again on each use and nothing may rely on the value left by an earlier call.
 */
#include "objects/items/Item.h"

#include <cmath>
#include <cstdio>

#include "core/resource/ResourceCache.h"
#include "objects/items/ItemMeshes.h"
#include "scene/mesh/ShadedMesh.h"
#include "scene/render/RenderManager.h"
#include "spatial/octree/BoundedObject.h"
#include "world/GameWorld.h"

CItem::~CItem() {
  if (pDisplayInstance) GetItemMeshes().DeleteInstance(pDisplayInstance);
}

// Can be called again to change the mesh. The old instance goes first and its pointer is cleared,
// so a failed load leaves the item without a mesh and not with a dangling pointer.
void CItem::LoadMesh(int meshResource) {
  CItemMeshes& meshes = GetItemMeshes();
  if (pDisplayInstance) {
    meshes.DeleteInstance(pDisplayInstance);
    pDisplayInstance = nullptr;
  }
  CGameWorld* w = GetGameWorld();
  CResourceCache* cache = w ? w->GetResourceCache() : nullptr;
  // An empty resource has no first element to read, so the count is tested before the array is.
  if (!cache || cache->GetResourceCount(meshResource) <= 0) return;
  void** objects = cache->GetResourceArray(meshResource);
  ShadedMesh* mesh = objects ? static_cast<ShadedMesh*>(objects[0]) : nullptr;
  if (mesh) pDisplayInstance = meshes.CreateInstance(mesh);
}

int CItem::FormatPickupMessage(int count, char* buffer, size_t size) {
  if (!buffer || size == 0) return 0;
  int n = std::snprintf(buffer, size, "You have picked up %d items...\n", count);
  if (n < 0) return 0;
  // snprintf returns the length the full text would have had. For a 10-byte buffer the answer is
  // therefore 9, the characters really stored before the terminator.
  return static_cast<size_t>(n) < size ? n : static_cast<int>(size - 1);
}

void CItem::RenderAtMount(CRenderManager* renderManager, const TTransform* mount, const TVector3&, int, float, float,
                          int32_t ownerId) {
  if (!pDisplayInstance || !mount) return;
  CItemMeshes& meshes = GetItemMeshes();
  CGameWorld* w = GetGameWorld();
  CGameObject* owner = w ? w->FindObject(ownerId) : nullptr;
  // The item takes over its owner's opacity, so it fades together with the body that carries it.
  if (auto* bounded = dynamic_cast<CBoundedObject*>(owner); bounded && bounded->pMeshInstance)
    meshes.SetOpacity(pDisplayInstance, meshes.GetOpacity(bounded->pMeshInstance));
  meshes.SetLocalTransform(pDisplayInstance, *mount);
  meshes.Draw(renderManager, pDisplayInstance);
}

void CItem::DrawCrosshair(CRenderManager* renderManager, const TVector3& aim, int32_t targetId) {
  if (!renderManager) return;
  const TTransform& camera = renderManager->GetCamera().view;
  // Pulls the sprite 2 units back from the aim point along the camera's first axis, so that it
  // does not sink into the surface aimed at.
  const TVector3 p = aim - 2.0f * camera.rot.rows[0];
  // A point right in front of the eye would fill the view.
  if (!(ApproxVectorLength(p - camera.origin) > kCrosshairMinDistance)) return;
  CGameWorld* w = GetGameWorld();
  CResourceCache* cache = w ? w->GetResourceCache() : nullptr;
  const TColor white(0xFFFFFFFFu);
  // A target ID of -1 means no target and gets the still crosshair; other IDs get the spinning
  // one.
  if (targetId == -1) {
    auto* texture = cache ? static_cast<CTexture*>(cache->GetResourceByName(kBasicCrosshair)) : nullptr;
    renderManager->DrawSprite(p, 0.5f, texture, white);
    return;
  }
  auto* texture = cache ? static_cast<CTexture*>(cache->GetResourceByName(kHotCrosshair)) : nullptr;
  // Spins at one radian per second of world time.
  const float t = static_cast<float>(w ? w->dGameTime : 0.0);
  // The cosine and sine pass the rotation. Without a world t is 0, which gives 1 and 0, an
  // unturned sprite.
  renderManager->DrawAlignedSprite(p, std::cos(t), std::sin(t), 2.0f, texture, white);
}

// Falls back to the mount itself when there is no mesh, no muzzle marker or no transform for it,
// so callers always get a usable position.
TTransform CItem::GetMuzzleTransform(const TTransform& mount) {
  CItemMeshes& meshes = GetItemMeshes();
  const ShadedMesh* mesh = pDisplayInstance ? meshes.GetMesh(pDisplayInstance) : nullptr;
  const int muzzle = mesh ? mesh->FindAttributeByType(kMuzzleMarker) : -1;
  if (muzzle < 0) return mount;
  // Must come before the marker is queried, since its transform is taken from the instance as
  // currently placed.
  meshes.SetLocalTransform(pDisplayInstance, mount);
  TTransform out = mount;
  if (!meshes.GetAttributeTransform(pDisplayInstance, muzzle, out)) return mount;
  return out;
}
