#include "app/VehicleServices.h"

#include "app/AimTrackerSession.h"

#include "core/resource/ResourceTypes.h"
#include "effects/world/WorldEffectManager.h"
#include "effects/world/WorldEffects.h"
#include "effects/world/attach/AttachCarrier.h"
#include "objects/pickup/PickupItem.h"
#include "objects/portal/PortalUnits.h"
#include "objects/vehicle/Vehicle.h"
#include "objects/vehicle/VehicleUnits.h"
#include "physics/rigid/RigidObjectDesc.h"
#include "physics/vehicle/WheeledVehicleModel.h"
#include "scene/mesh/MeshResource.h"
#include "world/GameWorld.h"

void InstallVehicleServices() {
  // A mesh with a vehicle entry loads as its model (type 5), one with a
  // physics entry as a rigid-body description (type 4); the hook of each
  // of the three types may hand back any of them.
  RegisterResourceType(kResourceTypeMesh, CreateMeshOrVehicleResource, FreeMeshResource);
  RegisterResourceType(kResourceTypeRigidBody, CreateMeshOrVehicleResource, FreeRigidResource);
  RegisterResourceType(kResourceTypeVehicle, CreateMeshOrVehicleResource, FreeVehicleModelResource);

  static CVehicleUnitMaker units;
  SetPortalUnitMaker(&units);

  VehicleHooks hooks;
  hooks.pfnSpawnRollingEffect = [](CActiveCollisionObject* wheel, const TVector3& v, float mass, float dt) {
    if (CWorldEffectManager* effects = GetWorldEffectManager(GetGameWorld()))
      effects->SpawnRollingEffect(wheel, v, mass, dt);
  };
  hooks.pfnSpawnSlidingEffect = [](CActiveCollisionObject* wheel, const TVector3& v, float mass, float dt) {
    if (CWorldEffectManager* effects = GetWorldEffectManager(GetGameWorld()))
      effects->SpawnSlidingEffect(wheel, v, mass, dt);
  };
  SetVehicleHooks(hooks);

  SetPickupMeshEffectsHook([](CAttachObjectCarrier& carrier, CMeshInstance* instance) {
    AddMeshEffects(carrier, instance);
  });

  InstallSessionAimTracker();
}
