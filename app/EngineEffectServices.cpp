#include "app/EngineEffectServices.h"

#include "effects/world/attach/AttachMeshEffects.h"

void InstallEngineEffectServices() {
  // Sprite sets' meshes run and draw their attach effects.
  InstallAttachMeshEffects();
}
