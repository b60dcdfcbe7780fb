/*
 * Gives the pickup item its network flags and its name.
 */
#include "objects/types/EngineObjects.h"

CPickupItem::CPickupItem() : CGameObject(-1, GameObjectFlags::Networked | GameObjectFlags::UpdatedLocal) {}
const char* CPickupItem::GetName() const { return "CPickupItem"; }
