/*
 * Forwards what items ask of their meshes to the instances themselves, through one replaceable
 * answerer that GetItemMeshes hands out. A null instance, mesh or render manager is tolerated:
 * questions answer null, false or full opacity, and actions do nothing.
 */
#include "objects/items/ItemMeshes.h"

#include "scene/instance/MeshInstance.h"
#include "scene/render/RenderManager.h"

namespace {
CMeshInstanceItemMeshes gInstances;
// Stays non-null because SetItemMeshes turns null into gInstances, so GetItemMeshes can
// dereference it unchecked.
CItemMeshes* gMeshes = &gInstances;
}  // namespace

void SetItemMeshes(CItemMeshes* meshes) { gMeshes = meshes ? meshes : &gInstances; }
CItemMeshes& GetItemMeshes() { return *gMeshes; }

const ShadedMesh* CMeshInstanceItemMeshes::GetMesh(const CMeshInstance* instance) {
  return instance ? instance->GetMesh() : nullptr;
}

bool CMeshInstanceItemMeshes::GetAttributeTransform(CMeshInstance* instance, int attribute, TTransform& out) {
  return instance && instance->GetAttributeTransform(attribute, out);
}

CMeshInstance* CMeshInstanceItemMeshes::CreateInstance(ShadedMesh* mesh) {
  if (!mesh) return nullptr;
  auto* instance = new CMeshInstance;
  // When binding fails the new instance is deleted here, so the caller gets either a bound
  // instance or null and has nothing to free.
  if (!instance->InitFromMesh(mesh, false, false, false, 0.0f, 0.0f, nullptr, true, nullptr)) {
    delete instance;
    return nullptr;
  }
  return instance;
}

void CMeshInstanceItemMeshes::DeleteInstance(CMeshInstance* instance) { delete instance; }

float CMeshInstanceItemMeshes::GetOpacity(const CMeshInstance* instance) {
  // Reading the opacity brings a clip-driven value up to date.
  return instance ? const_cast<CMeshInstance*>(instance)->GetOpacity() : 1.0f;
}

void CMeshInstanceItemMeshes::SetOpacity(CMeshInstance* instance, float opacity) {
  if (instance) instance->SetOpacity(opacity, true);
}

void CMeshInstanceItemMeshes::SetLocalTransform(CMeshInstance* instance, const TTransform& transform) {
  if (instance) instance->SetLocalTransform(transform, true);
}

void CMeshInstanceItemMeshes::Draw(CRenderManager* renderManager, CMeshInstance* instance) {
  if (renderManager && instance) renderManager->DrawMesh(instance);
}
