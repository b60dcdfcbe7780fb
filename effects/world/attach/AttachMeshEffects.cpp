/*
 * Gathers the attach effects of an instance and its children into one new carrier and hands it to
 * the given sink, keeping no pointer itself.
 */
#include "effects/world/attach/AttachMeshEffects.h"

#include "effects/world/attach/AttachCarrier.h"

void MakeAttachMeshEffects(CMeshInstance* instance, MeshEffectSink add, void* owner) {
  if (!instance || !add) return;
  auto* effects = new CAttachMeshEffect;
  AddMeshEffects(*effects, instance);
  if (effects->GetEffects().empty()) {
    delete effects;
    return;
  }
  add(owner, effects);
}

void InstallAttachMeshEffects() { SetMeshEffectSource(MakeAttachMeshEffects); }
