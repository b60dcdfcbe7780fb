// Lights that a mesh carries as attributes: attached ones travel with the
// instance in its own list, the others join the world's light manager.
#include "core/DebugLog.h"
#include "scene/instance/MeshInstance.h"
#include "scene/light/Light.h"

CLight* CMeshInstance::CreateAttributeLight(const MeshAttribute& attribute, bool attached) {
  // The description lives in the mesh and is shared by every instance: the
  // light is made from a copy, so its box is moved exactly once.
  LightDesc desc;
  if (!desc.Read(attribute.vData.data(), attribute.vData.size())) return nullptr;
  if (((desc.uFlags & lightflag::kAttached) != 0) != attached) return nullptr;
  desc.transform = attribute.transform;
  desc.box.Translate(attribute.transform.origin);
  std::unique_ptr<CLight> light = CreateLight(desc);
  if (!light) {
    DebugPrintf("CMeshInstance: light attribute of unknown type %d in '%s'\n", desc.iType, pMesh->GetName());
    return nullptr;
  }
  if (!(light->colour.x >= 0.0f)) light->colour.x = 0.0f;
  if (!(light->colour.y >= 0.0f)) light->colour.y = 0.0f;
  if (!(light->colour.z >= 0.0f)) light->colour.z = 0.0f;
  vOwnedLights.push_back(std::move(light));
  return vOwnedLights.back().get();
}

void CMeshInstance::CreateAttachedLights() {
  if (!pMesh) return;
  for (const MeshAttribute& a : pMesh->vAttributes) {
    if (a.iType != meshattr::kLight || a.vData.size() != LightDesc::kSize) continue;
    CLight* light = CreateAttributeLight(a, true);
    if (!light) continue;
    AddChild(light, nullptr);
    LightEntry e;
    e.pLight = light;
    GetRoot()->vAttachedLights.push_back(e);
  }
}

void CMeshInstance::CreateAttributeLights(CLightManager* manager, bool recurse) {
  if (!pMesh) return;
  for (const MeshAttribute& a : pMesh->vAttributes) {
    if (a.iType != meshattr::kLight || a.vData.size() != LightDesc::kSize) continue;
    CLight* light = CreateAttributeLight(a, false);
    if (!light) continue;
    AddChild(light, nullptr);
    if (manager) {
      manager->AddLight(light);
      pLightManager = manager;
    }
  }
  if (recurse)
    for (MeshChildEntry& c : vChildInstances)
      if (c.pInstance) c.pInstance->CreateAttributeLights(manager, true);
}

void CMeshInstance::UnregisterLights() {
  if (!pLightManager) return;
  for (const std::unique_ptr<CLight>& l : vOwnedLights) pLightManager->RemoveLight(l.get());
  pLightManager = nullptr;
}

void CMeshInstance::CollectLights(std::vector<CLight*>& out) {
  CMeshInstance* root = GetRoot();
  if (root->pLightSelection) root->pLightSelection->AppendLights(out);
  for (const LightEntry& e : root->vAttachedLights) out.push_back(e.pLight);
}
