/*
 * Handles a player's part in a match: asking for a fighter, building it, switching direct control
 * between fighters and clearing up when the player goes. SendFighterRecord packs a record into a
 * message; HandleMessage checks the sender, reads the record and hands it to CreateAvatarAtStart,
 * which answers with the new object's id or a refusal. A fighter is run either by the player or by
 * a control AI, and SelectFighter uses the presence of that AI to tell the two apart. uPlayerByte
 * travels in both the state message and the player event.
 */
#include "game/match/team/SarvokPlayer.h"

#include <algorithm>

#include "core/ByteStream.h"
#include "core/DebugLog.h"
#include "core/resource/ResourceCache.h"
#include "game/fighters/ai/ZubControlAI.h"
#include "game/fighters/avatar/SarvokAvatar.h"
#include "game/fighters/scripts/ZubSearchAI.h"
#include "game/match/SarvokWorld.h"
#include "game/match/team/SarvokTeam.h"
#include "game/match/team/TeamSpawn.h"
#include "objects/items/Inventory.h"
#include "platform/input/KeyState.h"
#include "session/SessionManager.h"
#include "session/SessionMessages.h"
#include "session/Team.h"
#include "world/GameMessage.h"
#include "world/GameWorld.h"
#include "world/camera/GenericCam.h"

namespace {
// The world's own sends: 0 in the local mode, -1 a server to itself.
constexpr int32_t kServerPeer = 0;
constexpr int32_t kSelf = -1;
constexpr const char* kRequestBodyMesh = "data/creatures/SarvokRaven/Raven.mesh";
// What a server's new fighter carries from the start.
constexpr int kStartItemType = 5;
constexpr int kStartItemCount = 5;

// A null message is dropped here, so callers can pass on the result of a Build method without
// testing it.
void SendReliable(int32_t to, GameMessage* m) {
  CGameWorld* w = GetGameWorld();
  if (w && m) w->SendMessage(to, m, true, true);
}
}  // namespace

void CSarvokPlayer::OnAdded(bool created) {
  CPlayer::OnAdded(created);
  uKeyLatch = 0;
  // Presses of C and T made before the player existed are not its own.
  for (int key : {'C', 'T'}) (void)plat::GetAsyncKeyState(key);
}

CSarvokTeam* CSarvokPlayer::GetSarvokTeam() const { return dynamic_cast<CSarvokTeam*>(GetTeam()); }

bool CSarvokPlayer::AcceptsFrom(int32_t sender, uint8_t kind) const {
  CGameWorld* w = GetGameWorld();
  const int32_t mode = w ? w->GetNetworkMode() : NetworkMode::Local;
  if (mode == NetworkMode::Local) return true;
  if (mode == NetworkMode::Client) {
    // A client does not build avatars, so it turns the request down even when it comes from the
    // server.
    if (kind == SarvokPlayerKind::RequestAvatar) return false;
    return sender == kServerPeer;
  }
  // A server: its own sends, or the player's own peer for what a player
  // asks; states are the server's to make, never a peer's.
  if (sender == kSelf) return true;
  // This test has to come before the connection test, or the player's own peer could set the
  // state. With iConnectionId 3, a GameEvent from peer 3 passes, while a State from peer 3 or a
  // GameEvent from peer 4 does not.
  if (kind == SarvokPlayerKind::State) return false;
  return sender == iConnectionId;
}

bool CSarvokPlayer::HandleMessage(int32_t sender, const GameMessage* message) {
  if (!message || GetMessageSize(message) < GameMessageLayout::kMinSize) return false;
  const uint8_t kind = GetMessageKind(message);
  const uint16_t size = GetMessageSize(message);
  if (kind == SarvokPlayerKind::State || kind == SarvokPlayerKind::RequestAvatar || kind == SarvokPlayerKind::GameEvent) {
    if (!AcceptsFrom(sender, kind)) {
      DebugPrintf("CSarvokPlayer: message kind %u from peer %d refused for player %d.\n", kind, sender, iObjectId);
      // True means handled: a refused message ends here and does not reach CPlayer::HandleMessage
      // below.
      return true;
    }
  }
  if (kind == SarvokPlayerKind::RequestAvatar) {
    // The size is tested before the reader is set up, because the reader is given the full stored
    // length of a record whatever the message holds.
    if (size < SarvokPlayerKind::RequestAvatarSize) {
      DebugPrintf("CSarvokPlayer: refused an avatar request of %u bytes (it needs %u).\n", size,
                  SarvokPlayerKind::RequestAvatarSize);
      return true;
    }
    DebugPrintf("CPlayer: Handling Request Avatar\n");
    FighterRecord record;
    CByteReader r(MessageBytes(message) + SarvokPlayerKind::RequestRecordAt, FighterRecord::kStoredSize);
    record.Read(r);
    record.Sanitize();  // a record from outside
    CreateAvatarAtStart(sender, record);
    return true;
  }
  if (kind == SarvokPlayerKind::GameEvent) {
    if (size < SarvokPlayerKind::GameEventSize) return true;
    const uint8_t* p = MessageBytes(message);
    if (p[7] == 0) ResetCameraZoom();
    // Byte 7 selects the event. For event 7 the new value is stored before it is passed on,
    // because BuildPlayerEvent sends the current uPlayerByte.
    if (p[7] == 7) {
      uPlayerByte = p[12];
      // The server passes the new byte on to every client.
      CGameWorld* w = GetGameWorld();
      if (w && w->GetNetworkMode() == NetworkMode::Server) SendReliable(kServerPeer, BuildPlayerEvent());
    }
    return true;
  }
  const bool handled = CPlayer::HandleMessage(sender, message);
  // The base reads its part first; the extra last byte is taken only from a message long enough to
  // hold it. A State counts as handled even if the base did not take it.
  if (kind == SarvokPlayerKind::State && size >= SarvokPlayerKind::StateSize) uPlayerByte = MessageBytes(message)[52];
  return handled || kind == SarvokPlayerKind::State;
}

GameMessage* CSarvokPlayer::BuildPlayerEvent() {
  CGameWorld* w = GetGameWorld();
  GameMessage* m = w ? w->AllocMessage(SarvokPlayerKind::GameEventSize) : nullptr;
  if (!m) return nullptr;
  uint8_t* p = MessageBytes(m);
  // Zeroed first, so that a byte none of the writes below sets goes out as 0.
  std::fill(p, p + SarvokPlayerKind::GameEventSize, uint8_t{0});
  WriteU16(p, SarvokPlayerKind::GameEventSize);
  WriteU32(p + 2, static_cast<uint32_t>(iObjectId));
  p[6] = SarvokPlayerKind::GameEvent;
  p[7] = 7;
  WriteU32(p + 8, static_cast<uint32_t>(iObjectId));
  p[12] = uPlayerByte;
  return m;
}

// Extends the base state by one byte at the end. The base message is copied to a local buffer
// before the second AllocMessage, so the result does not depend on its storage outlasting that
// call. The base message must hold at least StateSize - 1 bytes.
GameMessage* CSarvokPlayer::MakeStateMessage(bool full) {
  GameMessage* base = CPlayer::MakeStateMessage(full);
  CGameWorld* w = GetGameWorld();
  if (!base || !w) return base;
  uint8_t state[SarvokPlayerKind::StateSize] = {};
  std::copy(MessageBytes(base), MessageBytes(base) + (SarvokPlayerKind::StateSize - 1), state);
  state[SarvokPlayerKind::StateSize - 1] = uPlayerByte;
  GameMessage* m = w->AllocMessage(SarvokPlayerKind::StateSize);
  if (!m) return nullptr;
  std::copy(state, state + SarvokPlayerKind::StateSize, MessageBytes(m));
  // The leading size field was copied from the base message and has to be written again for the
  // longer one.
  WriteU16(MessageBytes(m), SarvokPlayerKind::StateSize);
  return m;
}

void CSarvokPlayer::ResetCameraZoom() {
  CGameWorld* w = GetGameWorld();
  if (CGenericCam* camera = w ? w->GetCurrentCamera() : nullptr) camera->SetZoom(0.0f);
}

void CSarvokPlayer::HandleInput(const InputEvent& event) {
  const int32_t action = event.iAction;
  // Actions 45 to 49 choose slots 0 to 4, so 47 gives slot 2. This only remembers the choice;
  // action 59 makes the switch.
  if (action >= 45 && action <= 49) {
    iSelectedFighter = action - 45;
    return;
  }
  if (action == 57 || action == 69) return;
  if (action == 4) {
    if (auto* current = dynamic_cast<CSarvokCreature*>(GetCurrentAvatar())) current->ClearMovement();
    return;
  }
  if (action == 67 || action == 68) {
    // The selected fighter's search starts again from its nearest node.
    CSarvokTeam* team = GetSarvokTeam();
    CSarvokAvatar* fighter = team ? team->GetMemberByFighterSlot(iSelectedFighter) : nullptr;
    CZubControlAI* ai = fighter ? GetControlAI(*fighter) : nullptr;
    if (CZubSearchAI* search = ai ? ai->GetSearchScript() : nullptr) search->SetMode(0);
    return;
  }
  if (action == 59) {
    if (iSelectedFighter >= 0) SelectFighter(iSelectedFighter);
    return;
  }
  CPlayer::HandleInput(event);
}

// Moves direct control to the fighter in a slot, in local mode only. Slot -1 with no such member
// lets go of the current fighter without taking another. The target must be alive and run by a
// control AI, and a current avatar that still has a control AI blocks the switch.
void CSarvokPlayer::SelectFighter(int slot) {
  CGameWorld* w = GetGameWorld();
  if (!w || w->GetNetworkMode() != NetworkMode::Local) return;
  auto* current = dynamic_cast<CSarvokAvatar*>(GetCurrentAvatar());
  if (current && GetControlAI(*current)) return;
  CSarvokTeam* team = GetSarvokTeam();
  CSarvokAvatar* target = team ? team->GetMemberByFighterSlot(slot) : nullptr;
  if (!target) {
    if (slot != -1 || !current) return;
  } else if (target == current || !GetControlAI(*target) || !target->IsAlive()) {
    return;
  }
  // Changing from slot 0 to slot 2 takes fighter 0 off the controlled list, puts fighter 2 on it
  // without a behaviour, and then gives fighter 0 a control AI so that it does not stand idle.
  if (current) RemoveControlledObject(current->GetObjectId());
  if (target) TakeDirectControl(*target);
  if (current) GiveControlAI(*current);
}

// The behaviour and any movement in progress are cleared before the fighter joins the controlled
// list, so that no earlier order keeps moving it under the player's control.
void CSarvokPlayer::TakeDirectControl(CSarvokAvatar& fighter) {
  fighter.SetBehaviour(nullptr);
  fighter.ClearMovement();
  fighter.iMovementMode = 0;  // walking
  AddControlledObject(fighter.GetObjectId());
  if (auto* w = dynamic_cast<CSarvokWorld*>(GetGameWorld())) w->bDirectControl = 1;
}

void CSarvokPlayer::SendFighterRecord(const FighterRecord* record) {
  CGameWorld* w = GetGameWorld();
  auto* sarvok = dynamic_cast<CSarvokWorld*>(w);
  // A null record stands for the world's default fighter; outside a match world there is none, and
  // nothing is sent.
  if (!record && sarvok) record = &sarvok->GetDefaultFighter();
  GameMessage* m = w ? w->AllocMessage(SarvokPlayerKind::RequestAvatarSize) : nullptr;
  if (!m || !record) return;
  CByteWriter out;
  // The fields before the record take 2 + 4 + 1 + 4 + 4 = 15 bytes, so the record starts at byte
  // 15. HandleMessage reads it at RequestRecordAt, and the two must agree.
  out.U16(SarvokPlayerKind::RequestAvatarSize);
  out.U32(static_cast<uint32_t>(iObjectId));
  out.U8(SarvokPlayerKind::RequestAvatar);
  out.U32(0);
  out.U32(0);
  record->Write(out);
  std::copy(out.Buffer().begin(), out.Buffer().end(), MessageBytes(m));
  // Set before the send, so that a refusal handled during the send would clear it and not be
  // overwritten afterwards.
  bAvatarRequestPending = 1;
  SendReliable(MessageDestination::Self, m);
}

// Returns a fighter that is not yet in the world and belongs to the caller, or null without a
// world, team or free start. The start transform is written only once a free one is found.
CSarvokAvatar* CSarvokPlayer::CreateAvatar(const FighterRecord& record, TTransform& start) {
  CGameWorld* w = GetGameWorld();
  CTeam* team = GetTeam();
  const TeamStartPosition* at = team ? PickFreeStart(*team) : nullptr;
  if (!w || !at) return nullptr;
  start = at->transform;
  auto* fighter = new CSarvokAvatar();
  fighter->ApplyFighterRecord(&record, false);
  fighter->SetOwnerId(iObjectId);
  return fighter;
}

// Works in steps that can fail: start position, roster slot, world object. A failure undoes the
// steps before it and sends the reason; mesh, team membership and control follow only when all
// three have succeeded.
void CSarvokPlayer::CreateAvatarAtStart(int32_t sender, const FighterRecord& record) {
  auto* w = dynamic_cast<CSarvokWorld*>(GetGameWorld());
  if (!w) return;
  TTransform start = TTransform::Identity();
  CSarvokAvatar* fighter = CreateAvatar(record, start);
  if (!fighter) {
    DebugPrintf("CPlayer: Could Not Create Avatar (start position unavailable)...\n");
    SendReliable(sender, BuildRefusal(iObjectId, SarvokPlayerKind::RefusedNoStartPosition));
    return;
  }
  CTeam* team = GetTeam();
  // The slot is made sure of first, so that FindTeam below can find an entry for a team new to the
  // roster.
  w->roster.EnsureSlot(team ? team->iTeamIndex : 0);
  CSarvokTeamSettings* entry = team ? w->roster.FindTeam(team->iTeamIndex) : nullptr;
  const int slot = entry ? entry->AddFighterIndex(fighter->record) : -1;
  if (slot < 0 || slot >= TeamRecord::kFighterSlots) {
    DebugPrintf("Okay, we made the avatar, but couldn't find it a valid team position.\n");
    // The world has not been given the fighter yet, so it is deleted here.
    delete fighter;
    SendReliable(sender, BuildRefusal(iObjectId, SarvokPlayerKind::RefusedNoTeamPosition));
    return;
  }
  // From here on team and entry are not null, since without them the slot stays -1 and the method
  // has returned. The code below uses both without a test.
  fighter->record.iSlotIndex = slot;
  // A networked object gets an ID or is deleted by the world; the entry
  // goes with a fighter the world would not take.
  const bool networked = (fighter->uFlags & GameObjectFlags::Networked) != 0;
  const int32_t id = networked ? w->CreateObjectLocal(fighter, -1) : 0;
  if (id <= 0) {
    if (!networked) delete fighter;
    DebugPrintf("CSarvokPlayer: the world refused the new avatar; no avatar for player %d.\n", iObjectId);
    entry->RemoveFighter(slot);
    SendReliable(sender, BuildRefusal(iObjectId, SarvokPlayerKind::RefusedNoStartPosition));
    return;
  }
  fighter->SetOwnerId(iObjectId);
  CResourceCache* cache = w->GetResourceCache();
  const int body = cache ? cache->GetIndex(kRequestBodyMesh) : -1;
  fighter->SpawnWithBodyMesh(static_cast<ShadedMesh*>(fighter->GetResource(body)), start);
  // A fighter left without a mesh instance still gets collision spheres.
  if (!fighter->pMeshInstance) fighter->SetCollisionSpheres(0.5f, nullptr);
  if (w->GetNetworkMode() == NetworkMode::Server)
    if (CInventory* inventory = fighter->GetInventory()) inventory->AddItems(kStartItemType, kStartItemCount);
  team->AddMember(id);
  TakeDirectControl(*fighter);
  w->AddFighterId(id);
  // The answer goes out last, when the fighter already has its id, team and controlling player.
  SendReliable(sender, BuildObjectIdMessage(iObjectId, SessionKind::NewAvatar, id));
}

void CSarvokPlayer::OnAvatarRefused(uint16_t reason) {
  // Only a missing team position is dealt with here, by flagging the match world; other reasons go
  // to the base.
  if (reason != SarvokPlayerKind::RefusedNoTeamPosition) {
    CPlayer::OnAvatarRefused(reason);
    return;
  }
  DebugPrintf("CSarvokPlayer: Error... Starting can't add player.\n");
  bAvatarRequestPending = 0;
  if (auto* w = dynamic_cast<CSarvokWorld*>(GetGameWorld())) w->bFlaggedForNuking = 1;
}

// Does nothing on a client. A server announces the removal first; then the roster entry, team,
// controlled objects and session are cleared in turn, while the ids needed to find them are still
// held.
void CSarvokPlayer::Destroy() {
  CGameWorld* w = GetGameWorld();
  if (!w || w->GetNetworkMode() == NetworkMode::Client) return;
  if (w->GetNetworkMode() == NetworkMode::Server)
    SendReliable(kServerPeer, BuildBareMessage(iObjectId, GameMessageKind::Destroy));
  CTeam* team = GetTeam();
  auto* sarvok = dynamic_cast<CSarvokWorld*>(w);
  if (team) {
    if (auto* current = dynamic_cast<CSarvokAvatar*>(GetCurrentAvatar())) {
      CSarvokTeamSettings* entry = sarvok ? sarvok->roster.FindTeam(team->iTeamIndex) : nullptr;
      // Must run before the controlled list is emptied below, because the slot to free is read
      // from the current avatar.
      if (entry) entry->RemoveFighter(current->record.iSlotIndex);
      team->uFlags |= GameObjectFlags::Changed;
    }
    team->RemovePlayer(iObjectId);
  }
  for (int32_t id : viControlledObjects) {
    // Every released fighter goes from the team too: a member list must
    // not keep the IDs of deleted objects.
    if (team) team->RemoveMember(id);
    CGameObject* o = w->FindObject(id);
    if (!o) continue;
    // The player's mark and ownership are taken off before deletion, so the object no longer
    // refers to a player who is going.
    o->uFlags &= ~GameObjectFlags::PlayerControlled;
    o->iOwnerId = 0;
    o->MarkForDeletion();
  }
  // Emptied only after the loop that walks it, and the current index is reset with it so that it
  // does not point into an empty list.
  viControlledObjects.clear();
  iCurrentIndex = -1;
  if (CSessionManager* sm = GetSessionManager(w)) sm->RemovePlayer(iObjectId);
  MarkForDeletion();
  DebugPrintf("CSarvokPlayer: Destroying Player. ID = %d, name = %s\n", iObjectId, sName.c_str());
}
