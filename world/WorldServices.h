#pragma once
// What the engine world asks of the layers above it. The program's start-up
// fills these in before it makes the world; tests and tools leave out what
// they do not need, and the world then goes without it.
class CGenericCam;
class CNetTransport;
class CRenderManager;

// A part of the world that a higher layer makes (the effect managers, the
// cloud layers, the user interface's cache): the world owns it, steps or
// draws it, and deletes it when the world is emptied or destroyed.
class CWorldPart {
public:
  virtual ~CWorldPart() = default;
  virtual void Update(float seconds) { (void)seconds; }
  virtual void Draw(CRenderManager* renderManager) { (void)renderManager; }
};

struct WorldServices {
  // Contact effects, smoke and particle systems, drawn with the scene.
  CWorldPart* (*pfnCreateEffectManager)() = nullptr;
  // The weather's cloud layers, stepped every world step.
  CWorldPart* (*pfnCreateCloudLayers)() = nullptr;
  // The user interface's resource cache, made with the world.
  CWorldPart* (*pfnCreateUIResourceCache)() = nullptr;
  // The start of every world step: the tooltip text is emptied and the
  // particle debug keys are read.
  void (*pfnClearTooltip)() = nullptr;
  void (*pfnParticleDebugKeys)(float seconds) = nullptr;
  // The item-type registry is emptied with the world.
  void (*pfnClearItemTypes)() = nullptr;
  // The camera used while the current-camera index points at none.
  CGenericCam* (*pfnDefaultCamera)() = nullptr;
  // The shell's client area and back buffer, in pixels.
  int (*pfnClientWidth)() = nullptr;
  int (*pfnClientHeight)() = nullptr;
  // The transport of network mode 2 (server) or 4 (client); without it
  // those modes route nothing to peers.
  CNetTransport* (*pfnCreateTransport)(int mode) = nullptr;
};

void SetWorldServices(const WorldServices& services);
const WorldServices& GetWorldServices();
