/*
 * Hands the world plain function pointers for making objects and for its defaults, so that it can
 * call them without naming the classes behind them.
 */
#include "objects/ObjectServices.h"

#include "objects/ai/scripts/BehaviourScripts.h"
#include "objects/camera/ObserverCam.h"
#include "objects/creature/Creature.h"
#include "objects/path/PathGraphAccessImpl.h"
#include "objects/pickup/PickupItem.h"
#include "objects/types/ItemTypeRegistry.h"
#include "objects/vehicle/Vehicle.h"
#include "world/ObjectTypes.h"
#include "world/WorldServices.h"

namespace {
template <class T>
CGameObject* Make() {
  return new T;
}

CGenericCam* DefaultObserverCam() {
  // One camera shared by all callers and living until exit, so nobody may delete it.
  static CObserverCam cam;
  return &cam;
}
}  // namespace

void RegisterEngineObjectTypes() {
  RegisterObjectType(CVehicle::kObjectType, Make<CVehicle>);
  RegisterObjectType(CCreature::kObjectType, Make<CCreature>);
  RegisterObjectType(CPickupItem::kObjectType, Make<CPickupItem>);
  RegisterBehaviourScripts();
}

void FillObjectServices(WorldServices& services) {
  // Static because its address is handed on and has to outlast this call.
  static CPathGraphs pathGraphs;
  SetPathGraphAccess(&pathGraphs);
  services.pfnDefaultCamera = DefaultObserverCam;
  services.pfnClearItemTypes = ClearItemTypeRegistry;
}
