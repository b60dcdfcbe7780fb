#include "objects/types/EngineObjects.h"

CVehicle::CVehicle() : CGameObject(-1, GameObjectFlags::Networked | GameObjectFlags::UpdatedLocal) {}
const char* CVehicle::GetName() const { return "CVehicle"; }

CPickupItem::CPickupItem() : CGameObject(-1, GameObjectFlags::Networked | GameObjectFlags::UpdatedLocal) {}
const char* CPickupItem::GetName() const { return "CPickupItem"; }
