#pragma once
// The world's effect managers as the engine world drives them: created at
// reset, stepped and drawn each frame, deleted when the world is emptied.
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

class CParticleManager {
public:
  // Particle debug keys, read at the start of every world step.
  static void HandleDebugKeys(float seconds);
};
