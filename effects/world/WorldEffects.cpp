#include "effects/world/WorldEffects.h"

#include "core/resource/ResourceTypes.h"
#include "effects/particles/CacheParticleSource.h"
#include "effects/particles/MeshParticleSource.h"
#include "effects/particles/PsysResource.h"
#include "effects/particles/WorldParticleHooks.h"
#include "effects/world/attach/AttachWorldHooks.h"
#include "session/MessageManager.h"
#include "world/GameWorld.h"

CWorldEffectManager* GetWorldEffectManager(const CGameWorld* world) {
  return world ? static_cast<CWorldEffectManager*>(world->GetEffectManager()) : nullptr;
}

CCloudLayerList* GetCloudLayerList(const CGameWorld* world) {
  return world ? static_cast<CCloudLayerList*>(world->GetCloudLayers()) : nullptr;
}

void FillEffectServices(WorldServices& services) {
  // Systems find their definitions and art through the world's cache, and
  // those stored in meshes through the instance they are emitted from;
  // particles lit at creation read the world's lights.
  static CCacheParticleSource source;
  static CMeshInstanceParticleSource meshes;
  static CWorldParticleHooks world;
  GetParticleManager().SetResourceSource(&source);
  GetParticleManager().SetMeshSource(&meshes);
  GetParticleManager().SetWorldHooks(&world);
  RegisterResourceType(kResourceTypeParticles, CreatePsysResource, FreePsysResource);
  services.pfnCreateEffectManager = []() -> CWorldPart* { return new CWorldEffectManager; };
  services.pfnCreateCloudLayers = []() -> CWorldPart* { return new CCloudLayerList; };
  services.pfnParticleDebugKeys = CParticleManager::HandleDebugKeys;

  // Text effects write to the session's message layer; triggers join when
  // the script triggers exist.
  AttachEffectHooks hooks = GetAttachEffectHooks();
  hooks.pfnSetMessageLine = [](int line, const char* text) {
    if (CMessageManager* mm = CMessageManager::GetInstance()) mm->SetLineText(text, line);
  };
  SetAttachEffectHooks(hooks);
}
