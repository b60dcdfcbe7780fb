// Keeping clients in step: the state the server sends, the requests a
// client sends, and the state a client applies.
#include <algorithm>
#include <cstring>

#include "core/ByteStream.h"
#include "core/DebugLog.h"
#include "objects/items/Inventory.h"
#include "objects/items/InventoryMessages.h"
#include "objects/items/Item.h"
#include "objects/types/ItemTypeRegistry.h"
#include "session/Player.h"
#include "session/SessionManager.h"
#include "world/GameMessage.h"
#include "world/GameObject.h"
#include "world/GameWorld.h"

namespace {
void PutF32(uint8_t* p, float f) {
  uint32_t u;
  std::memcpy(&u, &f, sizeof u);
  WriteU32(p, u);
}
// Types outside the valid range, among them the -1 for no type, become 0xFF on the wire.
uint8_t TypeByte(int type) {
  return type >= 0 && type < kMaxItemTypes ? static_cast<uint8_t>(type) : InventoryMessage::kNoType;
}
}  // namespace

// The cap keeps the record count within its single byte, and the largest size, 17 + 5 * 255 =
// 1292, within the 16-bit size field.
size_t CInventory::GetStateRecordSize() const {
  return InventoryMessage::StateSize(static_cast<uint32_t>(std::min<size_t>(vRecords.size(), InventoryMessage::kMaxRecords)));
}

// Writes nothing and answers false when the buffer is null or too small.
bool CInventory::WriteStateRecord(uint8_t* out, size_t room) const {
  const size_t size = GetStateRecordSize();
  if (!out || room < size) return false;
  // Derived from the size, not from vRecords, so the count byte and the size field agree even when
  // the cap applies. Two records give a size of 27, and (27 - 17) / 5 = 2.
  const uint32_t n = static_cast<uint32_t>((size - InventoryMessage::kStateHeaderSize) / InventoryRecord::kSize);
  WriteU16(out, static_cast<uint16_t>(size));
  WriteU32(out + 2, static_cast<uint32_t>(GetOwnerId()));
  out[6] = InventoryMessage::kStateKind;
  out[7] = TypeByte(iLastUsedType);
  PutF32(out + 8, fSinceReload);
  PutF32(out + 12, fSinceLastUse);
  out[16] = static_cast<uint8_t>(n);
  for (uint32_t i = 0; i < n; ++i) vRecords[i].Write(out + InventoryMessage::kStateHeaderSize + InventoryRecord::kSize * i);
  return true;
}

// The player whose avatar owns this inventory gets each update. Other players get one only when it
// is forced or when more than kFullSendInterval has passed since the last send to all, which
// limits traffic for changes that matter mostly to the holder.
void CInventory::SendInventory(bool forced) {
  CGameWorld* w = GetGameWorld();
  if (!w || w->GetNetworkMode() != NetworkMode::Server || !pOwner) return;
  const size_t size = GetStateRecordSize();
  GameMessage* m = w->AllocMessage(static_cast<uint32_t>(size));
  if (!m || !WriteStateRecord(MessageBytes(m), size)) return;
  const float clock = static_cast<float>(w->dGameTime);
  const bool toAll = forced || clock - fLastSendTime > kFullSendInterval;
  // A forced send restarts the interval too, so the next unforced one to everybody waits the full
  // time again.
  if (toAll) fLastSendTime = clock;
  CSessionManager* session = GetSessionManager(w);
  if (!session) return;
  for (int32_t id : session->viPlayers) {
    auto* player = dynamic_cast<CPlayer*>(w->FindObject(id));
    if (!player || id == session->iLocalPlayerId || player->bDisconnected) continue;
    const int32_t connection = player->iConnectionId;
    if (connection == 0 || connection == CPlayer::kNoConnection) continue;
    if (player->GetCurrentAvatarId() == pOwner->GetObjectId())
      w->SendMessage(connection, m, true, true);
    else if (toAll)
      w->SendMessage(connection, m, forced, true);
  }
}

// UseItem calls this in two cases: in place of a local use when the server runs the item, and
// after the local use when the client runs it.
void CInventory::SendUseRequest(int type) {
  CGameWorld* w = GetGameWorld();
  if (!w || w->GetNetworkMode() != NetworkMode::Client) return;
  GameMessage* m = w->AllocMessage(InventoryMessage::kUseRequestSize);
  if (!m) return;
  InventoryUseRequestView request;
  request.iOwnerId = GetOwnerId();
  request.uType = TypeByte(type);
  request.iTargetId = -1;
  request.vAimPoint = vAimPoint;
  request.bSelectOnly = 0;
  WriteInventoryUseRequest(MessageBytes(m), request);
  w->SendMessage(MessageDestination::Self, m, true, true);
}

// Reports iSelected as it stands, so callers change it first. An empty selection goes out as 0xFF.
// The server also gets here through HandleUseRequest and SelectItemType, and the mode test stops
// it from sending a request of its own.
void CInventory::SendSelection() {
  CGameWorld* w = GetGameWorld();
  if (!w || w->GetNetworkMode() != NetworkMode::Client) return;
  GameMessage* m = w->AllocMessage(InventoryMessage::kUseRequestSize);
  if (!m) return;
  InventoryUseRequestView request;
  request.iOwnerId = GetOwnerId();
  request.uType = TypeByte(GetSelectedType());
  request.iTargetId = -1;
  request.vAimPoint = vAimPoint;
  // With this flag HandleUseRequest stops after selecting and does not use the item.
  request.bSelectOnly = 1;
  WriteInventoryUseRequest(MessageBytes(m), request);
  w->SendMessage(MessageDestination::Self, m, true, true);
}

bool CInventory::ApplyStateRecord(const GameMessage* message) {
  if (!message) return false;
  return ApplyStateRecord(MessageBytes(message), GetMessageSize(message));
}

// All checks come before the first assignment, so a refused state leaves records, timers and
// selection as they were.
bool CInventory::ApplyStateRecord(const uint8_t* bytes, size_t received) {
  InventoryStateView state;
  if (!ReadInventoryState(bytes, received, state)) return false;
  CGameWorld* w = GetGameWorld();
  // The server decides inventories; a state arriving there is a peer's.
  if (w && w->GetNetworkMode() == NetworkMode::Server) {
    DebugPrintf("CInventory: refused an inventory state sent to the server.\n");
    return false;
  }
  // A separate pass over all types, because an unknown one found while replacing records would
  // leave the inventory half changed.
  for (uint32_t i = 0; i < state.uRecordCount; ++i) {
    const InventoryRecord r = InventoryRecord::Read(state.pRecords + InventoryRecord::kSize * i);
    if (!GetItemType(r.uType)) {
      DebugPrintf("CInventory: refused an inventory state holding unknown item type %d.\n", r.uType);
      return false;
    }
  }
  iLastUsedType = state.uLastUsedType == InventoryMessage::kNoType ? -1 : state.uLastUsedType;
  fSinceReload = state.fSinceReload;
  if (const CItem* last = GetItemType(iLastUsedType)) {
    // The message carries elapsed time and the timer holds what remains. With a reload time of 3 s
    // and 1.25 s elapsed, 1.75 s are left; with 5 s elapsed the result stops at 0.
    fReloadTimer = std::max(last->fReloadTime - fSinceReload, 0.0f);
    // For an item used on the client, UseItem has already started the cool-down here, so the local
    // values stay and the server's later view of them is not taken.
    if (!last->bUsedOnClient) {
      fSinceLastUse = state.fSinceLastUse;
      fCoolDownTimer = std::max(last->fCoolDownTime - fSinceLastUse, 0.0f);
    }
  }
  ReplaceRecords(state);
  return true;
}

// Expects a state that ApplyStateRecord has checked. The selection is carried over by type, since
// the new records may come in another order.
void CInventory::ReplaceRecords(const InventoryStateView& state) {
  const int selectedType = GetSelectedType();
  for (uint32_t i = 0; i < state.uRecordCount; ++i) {
    const InventoryRecord r = InventoryRecord::Read(state.pRecords + InventoryRecord::kSize * i);
    const InventoryRecord* held = FindRecord(r.uType);
    // Must run before the records are cleared, as it compares with the old counts. Only a new type
    // or a higher count tells the item: going from 3 to 5 does, from 5 to 3 does not.
    if (!held || r.uCount > held->uCount) {
      if (CItem* item = GetItemType(r.uType)) item->OnItemsAdded(pOwner, pCollisionObject);
    }
  }
  vRecords.clear();
  for (uint32_t i = 0; i < state.uRecordCount; ++i) {
    InventoryRecord r = InventoryRecord::Read(state.pRecords + InventoryRecord::kSize * i);
    if (const CItem* item = GetItemType(r.uType))
      r.uCount = static_cast<uint16_t>(std::min<int>(r.uCount, std::clamp(item->iMaxCount, 0, kMaxRecordCount)));
    vRecords.push_back(r);
  }
  // The index cache may still describe the old list, but FindRecordIndex checks a cached slot
  // before using it. If the selected type is gone, the first record is selected, or -1 when none
  // is left.
  const int index = FindRecordIndex(selectedType);
  iSelected = index >= 0 ? index : (vRecords.empty() ? -1 : 0);
}
