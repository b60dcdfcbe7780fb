// Using an item, here or on the server's behalf.
#include "objects/items/Inventory.h"
#include "objects/items/InventoryMessages.h"
#include "objects/items/Item.h"
#include "objects/types/ItemTypeRegistry.h"
#include "session/Player.h"
#include "world/GameMessage.h"
#include "world/GameObject.h"
#include "world/GameWorld.h"
#include "world/camera/GenericCam.h"

int CInventory::UseItem(int type) {
  CGameWorld* w = GetGameWorld();
  const bool local = pOwner && pOwner->IsLocalPlayerAvatar();
  int index = FindRecordIndex(type);
  CItem* item = GetItemType(type);
  if (index < 0 || !item) return InventoryUse::NotHeld;

  if (item->bNeedsMount && vRecords[static_cast<size_t>(index)].iMountPoint == -1) {
    int mount = FindFreeMount(type);
    if (mount < 0) {
      mount = FindTakeableMount(type);
      const int holder = FindRecordByMount(mount);
      if (holder >= 0) vRecords[static_cast<size_t>(holder)].iMountPoint = -1;
    }
    if (mount < 0) return InventoryUse::NoMountPoint;
    vRecords[static_cast<size_t>(index)].iMountPoint = static_cast<int16_t>(mount);
    if (item->bTimed) {
      // The reload is the item's own that was just mounted, whatever else
      // is selected.
      StartReload(*item);
      if (item->fReloadTime > 0.0f) return InventoryUse::MountedReloading;
    }
  }

  if (local && item->bMouseAim && w) UpdateMouseAim(w->GetInputManager(), w->GetCurrentCamera()->view, w->GetOctree());

  if (w && w->GetNetworkMode() == NetworkMode::Client) {
    if (!local) return InventoryUse::NotLocalAvatar;
    if (!item->bUsedOnClient) {
      SendUseRequest(type);
      return InventoryUse::SentToServer;
    }
  }
  if (item->bTimed) {
    if (fCoolDownTimer > 0.0f) return InventoryUse::CoolingDown;
    if (fReloadTimer > 0.0f) return InventoryUse::Reloading;
  }
  if (vRecords[static_cast<size_t>(index)].uCount == 0 && !item->bUnlimited) {
    EraseRecord(index);
    return InventoryUse::NotHeld;
  }

  TTransform mountTransform;
  const TTransform* mount = nullptr;
  if (GetMountTransform(vRecords[static_cast<size_t>(index)].iMountPoint, mountTransform)) mount = &mountTransform;
  if (!item->CanUse(pOwner, pCollisionObject, mount, &vAimPoint, 0)) return InventoryUse::RefusedByItem;

  if (item->fCoolDownTime * 1.5f >= fSinceLastUse)
    ++iConsecutiveUses;
  else
    iConsecutiveUses = 0;
  item->Use(pOwner, pCollisionObject, mount, &vAimPoint, 0);
  if (item->bUsedOnClient) SendUseRequest(type);

  // The use may have changed the records (a dropped flag, items given), so
  // the record is looked up again.
  index = FindRecordIndex(type);
  InventoryRecord* record = index >= 0 ? &vRecords[static_cast<size_t>(index)] : nullptr;
  if (record && item->bConsumes && record->uCount > 0) --record->uCount;
  if (item->bTimed) {
    fCoolDownTimer = item->fCoolDownTime;
    fSinceLastUse = 0.0f;
    iLastUsedType = type;
  }
  bool erased = false;
  if (record && record->uCount == 0 && !item->bUnlimited) {
    EraseRecord(index);
    erased = true;
  }
  SendInventory(erased);
  return InventoryUse::Used;
}

int CInventory::HandleUseRequest(int32_t senderConnection, const GameMessage* message) {
  if (!message) return InventoryUse::NotHeld;
  return HandleUseRequest(senderConnection, MessageBytes(message), GetMessageSize(message));
}

int CInventory::HandleUseRequest(int32_t senderConnection, const uint8_t* bytes, size_t received) {
  InventoryUseRequestView request;
  if (!ReadInventoryUseRequest(bytes, received, request)) return InventoryUse::NotHeld;
  CGameWorld* w = GetGameWorld();
  // A server takes requests for an object only from the peer whose player
  // owns it (or from itself).
  if (w && w->GetNetworkMode() == NetworkMode::Server && senderConnection != MessageDestination::Self) {
    auto* player = dynamic_cast<CPlayer*>(w->FindObject(GetOwnerPlayerId()));
    if (!player || player->iConnectionId != senderConnection) return InventoryUse::NotLocalAvatar;
  }
  // The target a client names is not taken: the server keeps its own.
  vAimPoint = request.vAimPoint;
  bAimValid = 1;
  const int type = request.uType == InventoryMessage::kNoType ? -1 : request.uType;
  CItem* item = GetItemType(type);
  // A client that uses the item itself has waited the cool-down out.
  if (item && item->bUsedOnClient) fCoolDownTimer = 0.0f;
  if (request.bSelectOnly) {
    SelectItemType(type);
    return InventoryUse::Reloading;
  }
  return UseItem(type);
}
