#pragma once
// Attach effects on meshes that the scene carries itself (sprite sets): an
// adapter from the scene's CMeshEffect to a carrier of attach effects,
// filled from the attach blocks of an instance's mesh and its children.
#include "scene/sprite/MeshEffect.h"
#include "world/interfaces/AttachObjectCarrier.h"

class CAttachMeshEffect : public CMeshEffect, public CAttachObjectCarrier {
public:
  void Update(float seconds) override { UpdateEffects(seconds); }
  void Draw(CRenderManager* rm) override { DrawEffects(rm); }
};

// One adapter holding every attach effect of the instance's meshes, given
// to add; nothing when the meshes carry none.
void MakeAttachMeshEffects(CMeshInstance* instance, MeshEffectSink add, void* owner);
// Registers MakeAttachMeshEffects as the scene's effect source.
void InstallAttachMeshEffects();
