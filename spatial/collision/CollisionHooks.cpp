/*
 * Holds the program-wide hook table and wraps four of its entries so that callers need no null
 * checks of their own. The table is read afresh on each call, so a hook filled later takes effect
 * at once.
 */
#include "spatial/collision/CollisionHooks.h"

CollisionHooks& GetCollisionHooks() {
  static CollisionHooks hooks;
  return hooks;
}

CMeshInstance* CreateMeshInstance(ShadedMesh* mesh, const TTransform& at, float first, float second, uint32_t flag) {
  const CollisionHooks& h = GetCollisionHooks();
  return (mesh && h.pfnCreateInstance) ? h.pfnCreateInstance(mesh, at, first, second, flag) : nullptr;
}

void DeleteMeshInstance(CMeshInstance* instance) {
  const CollisionHooks& h = GetCollisionHooks();
  if (instance && h.pfnDeleteInstance) h.pfnDeleteInstance(instance);
}

void PlaceMeshInstance(CMeshInstance* instance, const TTransform& at) {
  const CollisionHooks& h = GetCollisionHooks();
  if (instance && h.pfnSetLocalTransform) h.pfnSetLocalTransform(instance, at);
}

void DrawDebugLine(CRenderManager* rm, const TVector3& a, const TVector3& b, uint32_t argb) {
  const CollisionHooks& h = GetCollisionHooks();
  if (rm && h.pfnDrawLine) h.pfnDrawLine(rm, a, b, argb);
}
