#include "app/Composition.h"

#include "app/ShellState.h"
#include "audio/SoundResource.h"
#include "scene/texture/TextureResource.h"
#include "device/d3d/D3DRasterizer.h"
#include "effects/world/WorldEffects.h"
#include "objects/ObjectServices.h"
#include "session/SessionTypes.h"
#include "session/transport/TransportFactory.h"
#include "ui/shared/UIShared.h"
#include "world/GameWorld.h"
#include "world/WorldServices.h"

void InstallServices() {
  RegisterSessionObjectTypes();
  RegisterEngineObjectTypes();
  // Meshes, rigid-body descriptions, vehicle models and particle systems
  // join as their layers are built; until then they load nothing.
  RegisterTextureResourceTypes();
  RegisterSoundResourceTypes();

  WorldServices services;
  FillObjectServices(services);
  FillEffectServices(services);
  FillUIServices(services);
  services.pfnClientWidth = [] { return g_iClientWidth; };
  services.pfnClientHeight = [] { return g_iClientHeight; };
  // Only the server and client modes make one; no start-up path selects them.
  services.pfnCreateTransport = CreateNetTransport;
  SetWorldServices(services);

  SetRasterizerGameClock([] {
    CGameWorld* world = GetGameWorld();
    return world ? world->dGameTime : 0.0;
  });
}
