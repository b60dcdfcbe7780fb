#pragma once
// The world's effect managers as the engine world drives them: created at
// reset, stepped and drawn each frame, deleted when the world is emptied.
// The particle manager (with its debug keys, read every world step) is the
// real one.
#include "effects/particles/ParticleManager.h"

class CRenderManager;

class CWorldEffectManager {
public:
  // Contact effects, smoke and particle systems.
  void Draw(CRenderManager* renderManager);
};

class CCloudLayerList {
public:
  void Update(float seconds);
};
