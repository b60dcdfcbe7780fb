/*
 * Looks up the object's owner as a world object and, if it is a CPlayer, takes the object off its
 * list; the owner becomes -1 even with no world or player.
 */
#include "objects/creature/ControlRelease.h"

#include "core/DebugLog.h"
#include "session/Player.h"
#include "world/GameObject.h"
#include "world/GameWorld.h"

void RemoveControl(CGameObject& object) {
  CGameWorld* w = GetGameWorld();
  const int32_t playerId = object.GetOwnerPlayerId();
  if (w && playerId >= 0) {
    DebugPrintf("%s: Removing control of object %d from player %d\n", object.GetName(), object.GetObjectId(),
                playerId);
    if (auto* player = dynamic_cast<CPlayer*>(w->FindObject(playerId))) player->RemoveControlledObject(object.GetObjectId());
  }
  object.SetOwnerId(-1);
}
