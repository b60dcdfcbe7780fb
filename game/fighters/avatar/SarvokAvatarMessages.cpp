// The fighter's replication: its state, short update and spawn messages.
#include <cstring>

#include "core/ByteStream.h"
#include "core/DebugLog.h"
#include "game/fighters/avatar/FighterStateMessage.h"
#include "game/fighters/avatar/SarvokAvatar.h"
#include "objects/creature/CreatureMessages.h"
#include "objects/items/Inventory.h"
#include "session/Player.h"
#include "session/SessionManager.h"
#include "world/GameMessage.h"
#include "world/GameWorld.h"

namespace {
// A damage field at its saturated top stands for any damage beyond the
// field's range (a killing move): the receiver reads it as fatal.
constexpr uint16_t kSaturatedDamage = 0x7FFF;
}  // namespace

bool CSarvokAvatar::HandleMessage(int32_t senderConnection, const GameMessage* message) {
  if (!message) return false;
  return HandleMessageBytes(senderConnection, MessageBytes(message), GetMessageSize(message));
}

bool CSarvokAvatar::HandleMessageBytes(int32_t senderConnection, const uint8_t* bytes, size_t received) {
  if (!bytes || received < GameMessageLayout::kMinSize) return false;
  const size_t declared = ReadU16(bytes);
  if (declared > received) return false;
  const uint8_t kind = bytes[GameMessageLayout::kKind];
  if (kind == 2 || kind == 3) {
    FighterStateView view;
    if (!ReadFighterState(bytes, declared, view)) return false;
    const bool firstSetUp = !HasCollisionSpheres() && !pInventory;
    if (firstSetUp && !view.bFull) {
      DebugPrintf("CSarvokAvatar: first state message of %u bytes refused\n", static_cast<unsigned>(declared));
      return false;
    }
    // The body reads its own 56 bytes as a message of that size.
    uint8_t body[CreatureMessage::kStateSize];
    std::memcpy(body, bytes, sizeof body);
    WriteU16(body, CreatureMessage::kStateSize);
    if (!CSarvokCreature::HandleMessageBytes(senderConnection, body, sizeof body)) return false;
    if (ReadU16(bytes + CreatureMessage::kStateDamage) == kSaturatedDamage) ApplyDamage(fMaxDamage);
    if (firstSetUp) {
      ApplyFighterRecord(&view.record, false);
      bRecordFromMessage = true;
      iReceivedRosterPosition = view.uRosterPosition;
      if (pInventory) pInventory->ApplyStateRecord(view.pInventory, view.uInventorySize);
      RefreshEquipment();
    }
    record.uMatchKills = static_cast<uint8_t>(view.uKillCount);
    record.uMatchDeaths = static_cast<uint8_t>(view.uKnockOutCount);
    bPeek = view.uPeek != 0;
    // The state carries the owner: a fighter handed to another team is
    // that team's to touching objects at once.
    RefreshIdentity();
    return true;
  }
  if (kind == 4) {
    if (!CSarvokCreature::HandleMessageBytes(senderConnection, bytes, declared)) return false;
    if (ReadU16(bytes + CreatureMessage::kShortDamage) == kSaturatedDamage) ApplyDamage(fMaxDamage);
    record.uMatchDeaths = bytes[FighterMessage::kShortUpdateKnockOuts];
    record.uMatchKills = bytes[FighterMessage::kShortUpdateKills];
    return true;
  }
  if (kind == FighterMessage::kSpawnKind) {
    CGameWorld* w = GetGameWorld();
    // Only the side that controls the fighter moves it to a new start: the
    // server (or the own world) for everyone, on the server the
    // connection of the player whose avatar this is.
    if (w && w->GetNetworkMode() == NetworkMode::Server && senderConnection != -1) {
      CSessionManager* sm = GetSessionManager(w);
      CPlayer* controller = sm ? sm->FindPlayerByAvatar(GetObjectId()) : nullptr;
      if (!controller || controller->iConnectionId != senderConnection) {
        DebugPrintf("CSarvokAvatar: spawn message from a side that does not control the fighter ignored\n");
        return false;
      }
    }
    TTransform start;
    if (!ReadFighterSpawn(bytes, declared, start)) return false;
    Spawn(start);
    return true;
  }
  return CSarvokCreature::HandleMessageBytes(senderConnection, bytes, declared);
}

GameMessage* CSarvokAvatar::MakeStateMessage(bool full) {
  CGameWorld* w = GetGameWorld();
  if (!w) return nullptr;
  const size_t inventorySize = full && pInventory ? pInventory->GetStateRecordSize() : 0;
  const size_t size = full ? FighterMessage::kInventory + inventorySize : FighterMessage::kShortStateSize;
  if (full && (size > 0xFFFF || !pInventory)) return nullptr;
  GameMessage* m = w->AllocMessage(static_cast<uint32_t>(size));
  if (!m) return nullptr;
  uint8_t* out = MessageBytes(m);
  std::memset(out, 0, size);
  WriteCreatureState(out, GetObjectId(), static_cast<uint32_t>(w->iUpdateCount), GetOwnerId(), iMeshResource,
                     MakeMotionRecord(), fDamage);
  WriteU16(out, static_cast<uint16_t>(size));
  const uint8_t roster = static_cast<uint8_t>(record.iSlotIndex);
  WriteFighterStateTail(out, record.uMatchKills, record.uMatchDeaths, bPeek, full ? &record : nullptr, roster);
  if (full) pInventory->WriteStateRecord(out + FighterMessage::kInventory, inventorySize);
  return m;
}

GameMessage* CSarvokAvatar::MakeShortUpdate() {
  GameMessage* m = CSarvokCreature::MakeShortUpdate();
  if (!m) return nullptr;
  uint8_t* out = MessageBytes(m);
  out[FighterMessage::kShortUpdateKills] = record.uMatchKills;
  out[FighterMessage::kShortUpdateKnockOuts] = record.uMatchDeaths;
  return m;
}
