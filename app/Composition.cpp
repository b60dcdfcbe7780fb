#include "app/Composition.h"
#include "app/CombatServices.h"
#include "app/EngineEffectServices.h"
#include "app/FighterServices.h"
#include "app/MatchScreenServices.h"
#include "app/MatchLinkServices.h"
#include "app/MatchServices.h"
#include "app/NavServices.h"
#include "app/PresentationServices.h"
#include "app/SpecialServices.h"

#include <map>
#include <memory>

#include "app/LevelServices.h"
#include "app/Shell.h"
#include "app/ShellState.h"
#include "app/VehicleServices.h"
#include "effects/world/attach/AttachCarrier.h"
#include "objects/creature/Creature.h"
#include "audio/SoundMan.h"
#include "audio/SoundResource.h"
#include "core/input/InputMan.h"
#include "core/resource/ResourceCache.h"
#include "core/resource/ResourceTypes.h"
#include "device/cursor/SoftwareCursor.h"
#include "scene/decal/MeshLayer.h"
#include "scene/instance/MeshInstance.h"
#include "scene/instance/MeshInstanceCollision.h"
#include "scene/instance/MeshInstanceHooks.h"
#include "scene/mesh/MeshCompanions.h"
#include "scene/mesh/MeshResource.h"
#include "scene/mesh/ShadedMesh.h"
#include "scene/texture/TextureResource.h"
#include "device/d3d/D3DRasterizer.h"
#include "device/mesh/MeshInstanceDraw.h"
#include "scene/render/RenderManager.h"
#include "effects/world/WorldEffects.h"
#include "core/debug/DebugFlags.h"
#include "objects/ObjectServices.h"
#include "objects/trigger/Trigger.h"
#include "objects/trigger/TriggerWorldSenses.h"
#include "objects/structure/StructureHooks.h"
#include "objects/body/Body.h"
#include "effects/world/WorldEffectManager.h"
#include "effects/world/attach/AttachCarrier.h"
#include "effects/world/attach/AttachWorldHooks.h"
#include "screens/common/ScreenKit.h"
#include "objects/path/PathPolygons.h"
#include "physics/rigid/RigidObjectDesc.h"
#include "physics/terrain/StaticPrimitives.h"
#include "physics/terrain/TerrainPolygons.h"
#include "spatial/visibility/VisibilityOccluders.h"
#include "session/MessageManager.h"
#include "session/SessionManager.h"
#include "session/SessionTypes.h"
#include "session/transport/TransportFactory.h"
#include "ui/shared/UIShared.h"
#include "ui/toolkit/sprite/CursorSprite.h"
#include "world/GameWorld.h"
#include "world/camera/GenericCam.h"
#include "world/WorldServices.h"

CVisibilityOccluderFaces& GetTerrainOccluderFaces() {
  // The offline visibility samples the surfaces of the level's terrain
  // polygons; the level loader hands this to the visibility job.
  class CTerrainOccluderFaces : public CVisibilityOccluderFaces {
  public:
    bool GetFace(const CBoundedObject* occluder, TVector3& t0, TVector3& t1, TVector3& t2) override {
      TVector3 n;
      uint32_t materialClass = 0;
      return GetTerrainPolygonFace(occluder, t0, t1, t2, n, materialClass);
    }
  };
  static CTerrainOccluderFaces faces;
  return faces;
}

namespace {

// Attach effects read a trigger through this view of it. It looks its
// trigger up by id on each read, so an effect never holds a trigger that a
// level's teardown has deleted: it then reads 0.0 like a missing trigger.
class CAttachTriggerView : public IAttachTrigger {
public:
  explicit CAttachTriggerView(int id) : iId(id) {}
  float GetValue() override { return GetTriggerValueById(iId); }
private:
  int iId;
};

}  // namespace

void InstallScriptTriggers() {
  AttachEffectHooks hooks = GetAttachEffectHooks();
  hooks.pfnFindTrigger = [](int id) -> IAttachTrigger* {
    if (!FindTriggerById(id)) return nullptr;
    static std::map<int, std::unique_ptr<CAttachTriggerView>> views;
    auto& view = views[id];
    if (!view) view = std::make_unique<CAttachTriggerView>(id);
    return view.get();
  };
  SetAttachEffectHooks(hooks);
  CSessionManager::SetTriggerUpdate([](float) { UpdateTriggers(); });
  FillWorldTriggerSenses();

  // Structures and static attachments carry the attach effects of their
  // meshes and level records.
  StructureHooks structures;
  structures.pfnAddMeshEffects = AddMeshEffects;
  structures.pfnAddEffectsFromAttribute = AddEffectsFromAttribute;
  SetStructureHooks(structures);

  BodyHooks bodies;
  bodies.pfnAddMeshEffects = AddMeshEffects;
  bodies.pfnSpawnContactEffects = [](CActiveCollisionObject* body, const TVector3& point, float strength,
                                     const TVector3& slideVelocity, bool impact, float dt) {
    CWorldEffectManager* effects = GetWorldEffectManager(GetGameWorld());
    if (!effects) return;
    if (impact) effects->SpawnImpactEffect(body, point, strength, dt);
    effects->SpawnSlidingEffect(body, slideVelocity, 1.0f, dt);
  };
  SetBodyHooks(bodies);

  // Smoke from a body's effects drifts with the body.
  AttachEffectHooks carriers = GetAttachEffectHooks();
  carriers.pfnGetCarrierVelocity = [](CAttachObjectCarrier* carrier, TVector3& out) {
    auto* body = dynamic_cast<CBody*>(carrier);
    if (!body) return false;
    out = body->body.vVelocity;
    return true;
  };
  SetAttachEffectHooks(carriers);
}

void InstallServices() {
  InstallLevelServices();
  InstallFighterServices();
  InstallNavServices();
  InstallPresentationServices();
  InstallSpecialServices();
  InstallMatchServices();
  InstallMatchScreenServices();
  InstallMatchLinkServices();
  RegisterSessionObjectTypes();
  InstallCombatServices();
  RegisterEngineObjectTypes();
  InstallEngineEffectServices();
  // Creatures carry the attach effects of their meshes.
  SetCreatureMeshEffectsHook([](CAttachObjectCarrier& carrier, CMeshInstance* instance) {
    AddMeshEffects(carrier, instance);
  });
  // Rigid-body descriptions, vehicle models and particle systems join as
  // their layers are built; until then they load nothing.
  // A mesh with a physics entry loads as its rigid-body description (type
  // 4); the cache keeps the entry's flags across the change of type.
  RegisterResourceType(kResourceTypeMesh, CreateMeshOrRigidResource, FreeMeshResource);
  RegisterResourceType(kResourceTypeRigidBody, CreateMeshOrRigidResource, FreeRigidResource);
  RegisterTextureResourceTypes();
  RegisterSoundResourceTypes();
  InstallVehicleServices();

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

  // Mesh instances read the world's clock and current camera, find meshes
  // in its resource cache and play their sounds through its sound manager.
  MeshInstanceHooks instanceHooks;
  instanceHooks.pfnGetGameTime = [] {
    CGameWorld* world = GetGameWorld();
    return world ? world->dGameTime : 0.0;
  };
  instanceHooks.pfnIsCameraOrthographic = [] {
    CGameWorld* world = GetGameWorld();
    CGenericCam* cam = world ? world->GetCurrentCamera() : nullptr;
    return cam && cam->view.orthographic;
  };
  instanceHooks.pfnGetResourceCache = [] {
    CGameWorld* world = GetGameWorld();
    return world ? world->GetResourceCache() : nullptr;
  };
  instanceHooks.pfnPlaySound = [](const char* file, const TVector3* position, bool loop, float volume, float range) {
    CGameWorld* world = GetGameWorld();
    CSoundMan* sm = world ? world->GetSoundManager() : nullptr;
    CResourceCache* cache = world ? world->GetResourceCache() : nullptr;
    int index = cache ? cache->GetIndex(file) : -1;
    if (!sm || index < 0) return -1;
    ActiveSoundDesc desc(position, nullptr, loop, range, 0, volume, 0);
    return sm->Play(index, desc);
  };
  SetMeshInstanceHooks(instanceHooks);
  RegisterMeshInstanceCollisionHooks();

  // Path building reads the level's terrain polygons back as triangles.
  // Decals on the terrain keep to the polygon they were found on.
  RegisterTerrainFaceLookup();
  SetPathPolygonReader([](const CBoundedObject* object, PathPolygon& out) {
    return GetTerrainPolygonFace(object, out.corners[0], out.corners[1], out.corners[2], out.normal,
                                 out.uMaterialClass);
  });

  // The device binding reads placement, colour, opacity and lights of the
  // instances it binds outside a mesh draw. The colour's alpha stays 1: the
  // shaders multiply it with the opacity. Instances have no full-fog flag.
  DeviceInstanceServices& device = GetDeviceInstanceServices();
  device.pfnGetWorldTransform = [](CMeshInstance* instance, TTransform& out) {
    out = instance->GetWorldTransform();
    return true;
  };
  device.pfnGetColor = [](CMeshInstance* instance, float rgba[4]) {
    for (int i = 0; i < 3; ++i) rgba[i] = instance->afColourScale[i];
    rgba[3] = 1.0f;
  };
  device.pfnGetOpacity = [](CMeshInstance* instance) { return instance->GetOpacity(); };
  device.pfnCollectLights = [](CMeshInstance* instance, std::vector<DeviceLightSource>& out) {
    static std::vector<CLight*> collected;  // reused: no allocation per instance
    return CollectInstanceLights(instance, out, collected);
  };
  // Sectioned instances draw the sections the world's render manager found
  // visible in its current pass.
  GetMeshDrawServices().pfnGetPassStamp = [] {
    CGameWorld* world = GetGameWorld();
    CRenderManager* rm = world ? world->GetRenderManager() : nullptr;
    return rm ? rm->uSceneCount : 0u;
  };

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

  // The screens switch the display back to the front end's mode and reset
  // the frame clock after long loads through the shell.
  ScreenKit::ShellHooks shell;
  shell.pfnSetFrontEndDisplayMode = SetFrontEndDisplayMode;
  shell.pfnResetFrameClock = ResetFrameClock;
  ScreenKit::SetShellHooks(shell);

  InstallScriptTriggers();

  SetRasterizerGameClock([] {
    CGameWorld* world = GetGameWorld();
    return world ? world->dGameTime : 0.0;
  });
}
