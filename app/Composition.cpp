#include "app/Composition.h"

#include "app/ShellState.h"
#include "audio/SoundMan.h"
#include "audio/SoundResource.h"
#include "core/input/InputMan.h"
#include "core/resource/ResourceTypes.h"
#include "device/cursor/SoftwareCursor.h"
#include "scene/mesh/MeshCompanions.h"
#include "scene/mesh/MeshResource.h"
#include "scene/mesh/ShadedMesh.h"
#include "scene/texture/TextureResource.h"
#include "device/d3d/D3DRasterizer.h"
#include "effects/world/WorldEffects.h"
#include "core/debug/DebugFlags.h"
#include "objects/ObjectServices.h"
#include "session/MessageManager.h"
#include "session/SessionTypes.h"
#include "session/transport/TransportFactory.h"
#include "ui/shared/UIShared.h"
#include "ui/toolkit/sprite/CursorSprite.h"
#include "world/GameWorld.h"
#include "world/WorldServices.h"

void InstallServices() {
  RegisterSessionObjectTypes();
  RegisterEngineObjectTypes();
  // Rigid-body descriptions, vehicle models and particle systems join as
  // their layers are built; until then they load nothing.
  RegisterResourceType(kResourceTypeMesh, CreateMeshResource, FreeMeshResource);
  RegisterTextureResourceTypes();
  RegisterSoundResourceTypes();

  // Meshes play and stop their triggered sounds through the world's sound
  // manager, and keep the cursor moving while they load.
  MeshSoundHooks sounds;
  sounds.pfnIsSoundActive = [](int handle) {
    CSoundMan* sm = GetGameWorld() ? GetGameWorld()->GetSoundManager() : nullptr;
    return sm && sm->IsSoundActive(handle);
  };
  sounds.pfnStopSound = [](int handle) {
    if (CSoundMan* sm = GetGameWorld() ? GetGameWorld()->GetSoundManager() : nullptr) sm->StopSound(handle);
  };
  SetMeshSoundHooks(sounds);
  // The software cursor plays its sprite set through the UI toolkit and
  // follows the world's input manager.
  RegisterCursorSprites();
  GetCursorServices().pfnGetMousePosition = [](int& x, int& y) {
    CGameWorld* world = GetGameWorld();
    auto* input = world ? dynamic_cast<CInputMan*>(world->GetInputManager()) : nullptr;
    if (!input) return false;
    input->GetMousePosition(x, y);
    return true;
  };
  SetMeshLoadProgressHook([] {
    if (CSoftwareCursor* cursor = GetGameWorld() ? GetGameWorld()->GetSoftwareCursor() : nullptr) cursor->Update();
  });

  WorldServices services;
  FillObjectServices(services);
  FillEffectServices(services);
  FillUIServices(services);
  services.pfnClientWidth = [] { return g_iClientWidth; };
  services.pfnClientHeight = [] { return g_iClientHeight; };
  // Only the server and client modes make one; no start-up path selects them.
  services.pfnCreateTransport = CreateNetTransport;
  SetWorldServices(services);
  // Typed debug words confirm themselves on the message layer's line 0.
  SetDebugConfirmationSink(ShowDebugConfirmation);

  SetRasterizerGameClock([] {
    CGameWorld* world = GetGameWorld();
    return world ? world->dGameTime : 0.0;
  });
}
