/*
 * Ties one participant of a session to a team, a connection and a list of avatars, and keeps that
 * list alike on server and client by messages. A client's avatar request reaches RequestAvatar,
 * which creates the object, lists it and answers with its ID; the client then lists the same ID
 * and announces which avatar is current. HandleMessage leads incoming messages to these steps,
 * while Update times the state traffic and the removal after a disconnect. Setup has to give the
 * owner, which is the team, before the player is added to the world.
 */
#include "session/Player.h"

#include <algorithm>
#include <cstring>

#include "core/ByteStream.h"
#include "core/DebugLog.h"
#include "platform/input/KeyState.h"
#include "platform/input/VirtualKeys.h"
#include "session/MessageManager.h"
#include "session/Radar.h"
#include "session/SessionManager.h"
#include "session/SessionMessages.h"
#include "session/SessionTransport.h"
#include "session/Team.h"
#include "spatial/octree/BoundedObject.h"
#include "world/GameMessage.h"
#include "world/GameWorld.h"
#include "world/camera/GenericCam.h"
#include "world/interfaces/DamageInfo.h"

namespace {

bool KeyDownOrPressed(int key) { return plat::GetAsyncKeyState(key) != 0; }

void Send(int32_t destination, GameMessage* m) {
  CGameWorld* w = GetGameWorld();
  if (w && m) w->SendMessage(destination, m, true, true);
}

}  // namespace

CPlayer::CPlayer()
    : CGameObject(-1, GameObjectFlags::Networked | GameObjectFlags::UpdatedLocal | GameObjectFlags::CreateToAll) {
  iConnectionId = kNoConnection;
  // Starting values only; Setup replaces the byte rate with one derived from its rate setting.
  SetUpdateRate(5000, 0.1f, 5);
}

CPlayer::~CPlayer() { LeaveLists(); }

const char* CPlayer::GetName() const { return "<Player>"; }

CTeam* CPlayer::GetTeam() const { return dynamic_cast<CTeam*>(GetOwnerTeam()); }

// Runs from Destroy and again from the destructor, so both RemovePlayer calls must cope with an ID
// that has already left their lists. Without a world there is nothing to leave.
void CPlayer::LeaveLists() {
  CGameWorld* w = GetGameWorld();
  if (!w) return;
  if (CSessionManager* sm = GetSessionManager(w)) sm->RemovePlayer(iObjectId);
  if (CTeam* t = GetTeam()) t->RemovePlayer(iObjectId);
}

void CPlayer::Setup(const char* name, int32_t teamId, int32_t connectionId, uint32_t rateSetting) {
  // The cut at one less than the field size leaves room for the ending zero in the state message.
  // A null name becomes an empty one.
  sName.assign(name ? name : "", name ? strnlen(name, SessionSize::NameField - 1) : 0);
  SetOwnerId(teamId);
  uRateSetting = rateSetting;
  iConnectionId = connectionId;
  using namespace GameObjectFlags;
  uFlags |= Networked | CreateToAll | DestroyToAll;
  // With NotCritical cleared, SendReliableState passes true as the last argument when it sends
  // this player's state.
  uFlags &= ~(InUpdateRounds | CreateToOwner | NotCritical);
  // The update rate is a sixteenth of the setting, cut to a whole number: a setting of 64000 gives
  // 4000 bytes per second.
  SetUpdateRate(static_cast<uint32_t>(static_cast<double>(rateSetting) * 0.125 * 0.5), 0.1f, 5);
}

void CPlayer::SetUpdateRate(uint32_t bytesPerSecond, float baseInterval, int32_t levels) {
  rounds.SetUpdateRate(bytesPerSecond, baseInterval, levels);
}

void CPlayer::OnAdded(bool) {
  CGameWorld* w = GetGameWorld();
  if (CSessionManager* sm = GetSessionManager(w)) sm->AddPlayer(iObjectId);
  // The team is looked up through the owner ID. When it is not found the player stays in the
  // session manager's list but in no team's, and CreateAvatar will fail for want of a start
  // position.
  if (CTeam* t = GetTeam())
    t->AddPlayer(iObjectId);
  else
    DebugPrintf("CPlayer: Warning: Team %d Does not Exist for player %d!\n", GetOwnerTeamId(), iObjectId);
}

void CPlayer::AddControlledObject(int32_t objectId) {
  viControlledObjects.push_back(objectId);
  ++iAddedCount;
  // Checked after the push, so a current avatar that is still valid stays current. From an empty
  // list with index -1, the first avatar gets index 0.
  if (iCurrentIndex < 0 || static_cast<size_t>(iCurrentIndex) >= viControlledObjects.size()) {
    iCurrentIndex = 0;
    // The server adds the avatar too, in RequestAvatar, but does not announce it; the client does
    // so once NewAvatar has reached it.
    if (GetNetworkMode() == NetworkMode::Client) SendSwitchAvatar();
  }
}

void CPlayer::RemoveControlledObject(int32_t objectId) {
  auto it = std::find(viControlledObjects.begin(), viControlledObjects.end(), objectId);
  if (it != viControlledObjects.end()) viControlledObjects.erase(it);
  ++iRemovedCount;
  if (CGameWorld* w = GetGameWorld())
    if (CGameObject* o = w->FindObject(objectId)) o->uFlags &= ~GameObjectFlags::PlayerControlled;
  // An index past the end falls back to the last entry: with two avatars and index 1, removing the
  // second gives 0. Removing the only avatar gives -1, which makes the next AddControlledObject
  // choose index 0.
  if (iCurrentIndex < 0 || static_cast<size_t>(iCurrentIndex) >= viControlledObjects.size())
    iCurrentIndex = static_cast<int32_t>(viControlledObjects.size()) - 1;
}

void CPlayer::SelectNextAvatar() {
  const int32_t n = static_cast<int32_t>(viControlledObjects.size());
  if (n > 0) iCurrentIndex = (iCurrentIndex + 1) % n;
}

void CPlayer::SelectPreviousAvatar() {
  const int32_t n = static_cast<int32_t>(viControlledObjects.size());
  // Adding n - 1 steps back without a negative remainder: with three avatars, index 0 goes to (0 +
  // 2) % 3 = 2.
  if (n > 0) iCurrentIndex = (iCurrentIndex + n - 1) % n;
}

CGameObject* CPlayer::GetControlledObject(size_t n) const {
  CGameWorld* w = GetGameWorld();
  return (w && n < viControlledObjects.size()) ? w->FindObject(viControlledObjects[n]) : nullptr;
}

// Answers 0 for no current avatar. RequestAvatar accepts only IDs above 0, so a switch message
// carrying 0 matches none of its avatars and OnSwitchAvatar clears the flag on all of them.
int32_t CPlayer::GetCurrentAvatarId() const {
  if (iCurrentIndex < 0 || static_cast<size_t>(iCurrentIndex) >= viControlledObjects.size()) return 0;
  return viControlledObjects[static_cast<size_t>(iCurrentIndex)];
}

CGameObject* CPlayer::GetCurrentAvatar() const {
  if (iCurrentIndex < 0) return nullptr;
  return GetControlledObject(static_cast<size_t>(iCurrentIndex));
}

void CPlayer::SendSwitchAvatar() {
  DebugPrintf("Sending Switch Avatar Message...\n");
  Send(MessageDestination::Self, BuildObjectIdMessage(iObjectId, SessionKind::SwitchAvatar, GetCurrentAvatarId()));
}

void CPlayer::SendAvatarRequest(uint32_t parameter, uint32_t type) {
  // Stays set until OnNewAvatar runs or a refusal for lack of a start position comes in.
  bAvatarRequestPending = 1;
  Send(MessageDestination::Self, BuildRequestAvatar(iObjectId, type, parameter));
}

// Writes at most one sphere, centred on the current avatar's box, and answers how many were
// written. A box from x 2 to x 6 gives a centre at x 4. An avatar without a bounding box adds
// none.
int CPlayer::AddViewSphere(RadarViewSphere* spheres, int room) const {
  auto* b = dynamic_cast<CBoundedObject*>(GetCurrentAvatar());
  if (!b || room <= 0) return 0;
  const TAabb& box = b->box;
  spheres[0].vCentre.Set((box.min.x + box.max.x) * 0.5f, (box.min.y + box.max.y) * 0.5f,
                         (box.min.z + box.max.z) * 0.5f);
  spheres[0].fRadius = kViewSphereRadius;
  return 1;
}

GameMessage* CPlayer::MakeStateMessage(bool) {
  CGameWorld* w = GetGameWorld();
  GameMessage* m = w ? w->AllocMessage(SessionSize::PlayerState) : nullptr;
  if (!m) return nullptr;
  SetMessageSize(m, SessionSize::PlayerState);
  SetMessageTarget(m, iObjectId);
  SetMessageKind(m, SessionKind::FullState);
  SetMessageWord(m, static_cast<uint32_t>(w->iUpdateCount));
  SetMessageObjectType(m, kObjectType);
  SetMessageOwner(m, iOwnerId);
  uint8_t* p = MessageBytes(m);
  float rate = static_cast<float>(uRateSetting);
  uint32_t bits;
  // The rate travels as the bit pattern of a float, so the bits are copied rather than the value
  // converted.
  std::memcpy(&bits, &rate, sizeof bits);
  WriteU32(p + 16, bits);
  // Zeroing the whole name field first both ends the name and keeps leftover bytes of the message
  // buffer from being sent.
  std::memset(p + 20, 0, SessionSize::NameField);
  std::memcpy(p + 20, sName.data(), std::min(sName.size(), SessionSize::NameField - 1));
  return m;
}

bool CPlayer::ApplyState(const SessionMessageView& state) {
  sName = state.szName;
  iOwnerId = state.iOwnerId;
  return true;
}

// The player is not removed here: Update counts the timer up and calls Destroy once it passes
// kDisconnectSeconds. Until then its avatars stay in the world.
void CPlayer::Disconnect() {
  DebugPrintf("CPlayer: Disconnecting Player. ID = %d, name = %s\n", iObjectId, sName.c_str());
  bDisconnected = 1;
  fDisconnectTimer = 0.0f;
  iConnectionId = kNoConnection;
}

void CPlayer::OnClientReady() {
  // On the server, Update sends nothing to a remote player until this is set.
  bReady = 1;
  ResumePeer(GetGameWorld(), iConnectionId);
}

void CPlayer::SendReliableState() {
  CGameWorld* w = GetGameWorld();
  if (!w) return;
  viStateIds.clear();
  w->GetIdTable().CollectIds(viStateIds);
  // Sends the states in ascending ID order, whatever order the table gives. The list holds IDs,
  // not pointers, so each object is looked up again and skipped if it is gone.
  std::sort(viStateIds.begin(), viStateIds.end());
  for (int32_t id : viStateIds) {
    CGameObject* o = w->FindObject(id);
    if (!o || !(o->uFlags & GameObjectFlags::CreateToAll)) continue;
    GameMessage* m = o->MakeStateMessage(true);
    if (!m) continue;
    DebugPrintf("CSessionManager: Sending reliable State of %s, ID = %d to player %s.\n", o->GetName(), id,
                sName.c_str());
    w->SendMessage(iConnectionId, m, true, (o->uFlags & GameObjectFlags::NotCritical) == 0);
  }
}

// Takes the avatars along: each loses its player flag and its owner before it is marked. The log
// line at the end still reads this player's members, so MarkForDeletion must not delete the object
// at once.
void CPlayer::Destroy() {
  CGameWorld* w = GetGameWorld();
  for (int32_t id : viControlledObjects) {
    CGameObject* o = w ? w->FindObject(id) : nullptr;
    if (!o) continue;
    o->uFlags &= ~GameObjectFlags::PlayerControlled;
    o->iOwnerId = 0;
    o->MarkForDeletion();
  }
  viControlledObjects.clear();
  LeaveLists();
  MarkForDeletion();
  DebugPrintf("CPlayer: Destroying Player. ID = %d, name = %s\n", iObjectId, sName.c_str());
}

// Makes and places the avatar but does not add it to the world; RequestAvatar does that and gets
// its ID. The type is checked before anything is created, so a refused type leaves no object
// behind.
CGameObject* CPlayer::CreateAvatar(const SessionMessageView& request) {
  CGameWorld* w = GetGameWorld();
  CTeam* team = GetTeam();
  const TeamStartPosition* at = team ? team->PickStartPosition() : nullptr;
  if (!w || !at) return nullptr;
  if (request.uAvatarType != kAvatarVehicle && request.uAvatarType != kAvatarCreature) {
    DebugPrintf("CPlayer: Error - unrecognized avatar type in CreateAvatar.");
    return nullptr;
  }
  CGameObject* o = w->CreateObjectByType(static_cast<int>(request.uAvatarType));
  if (!o) return nullptr;
  if (auto* spawn = dynamic_cast<CAvatarSpawn*>(o)) spawn->SpawnAvatar(*at, request.uAvatarParameter);
  // DestroyAvatar compares this owner with the player's ID before it destroys an avatar.
  o->SetOwnerId(iObjectId);
  return o;
}

void CPlayer::RequestAvatar(int32_t senderConnection, const SessionMessageView& request) {
  CGameWorld* w = GetGameWorld();
  if (!w) return;
  int32_t id = 0;
  if (CGameObject* avatar = CreateAvatar(request)) {
    bool networked = (avatar->uFlags & GameObjectFlags::Networked) != 0;
    id = w->CreateObjectLocal(avatar, -1);
    // An avatar kept without an ID could never be named in a message.
    if (!networked) DebugPrintf("CPlayer: Warning - avatar %s is not a networked object.\n", avatar->GetName());
  }
  // ID 0 stands for every way CreateAvatar can fail, an unknown type included, so the asker gets
  // the same refusal for all of them.
  if (id <= 0) {
    DebugPrintf("CPlayer: Could Not Create Avatar (start position unavailable)...\n");
    w->SendMessage(senderConnection, BuildRefusal(iObjectId, JoinRefusal::NoStartPosition), true, true);
    return;
  }
  // The team and this player list the avatar before the asker hears its ID, so messages that name
  // it afterwards find it already listed here.
  if (CTeam* t = GetTeam()) t->AddMember(id);
  AddControlledObject(id);
  w->SendMessage(senderConnection, BuildObjectIdMessage(iObjectId, SessionKind::NewAvatar, id), true, true);
}

void CPlayer::OnNewAvatar(int32_t objectId) {
  DebugPrintf("CPlayer: New Avatar ID = %d\n", objectId);
  bAvatarRequestPending = 0;
  // An ID that is already listed is only logged, so a repeated message, or one reaching the player
  // object that made the avatar, adds no second entry.
  if (std::find(viControlledObjects.begin(), viControlledObjects.end(), objectId) != viControlledObjects.end())
    DebugPrintf("CPlayer: Player %d Already Controls Object %d\n", iObjectId, objectId);
  else
    AddControlledObject(objectId);
}

void CPlayer::OnAvatarRefused(uint16_t reason) {
  if (reason == JoinRefusal::Full) {
    DebugPrintf("CPlayer: Error... Starting can't add player.\n");
  } else if (reason == JoinRefusal::NoStartPosition) {
    DebugPrintf("CPlayer: Warning... Start positions full!\n");
    if (CMessageManager* mm = CMessageManager::GetInstance())
      mm->SetLineText("Waiting for avatar spawn location to clear...\n", 0);
    bAvatarRequestPending = 0;
  }
}

// Leaves at most one of the player's distinct avatars flagged as player controlled. An ID outside
// the list clears the flag on all of them.
void CPlayer::OnSwitchAvatar(int32_t objectId) {
  CGameWorld* w = GetGameWorld();
  if (!w) return;
  for (int32_t id : viControlledObjects) {
    CGameObject* o = w->FindObject(id);
    if (!o) continue;
    if (id == objectId)
      o->uFlags |= GameObjectFlags::PlayerControlled;
    else
      o->uFlags &= ~GameObjectFlags::PlayerControlled;
  }
}

void CPlayer::DestroyAvatar(int32_t objectId) {
  CGameWorld* w = GetGameWorld();
  CGameObject* o = w ? w->FindObject(objectId) : nullptr;
  // Casting a null pointer gives null, so a missing object and one that cannot take damage end in
  // the same warning.
  auto* damage = dynamic_cast<CDamageInfo*>(o);
  if (!damage) {
    DebugPrintf("CPlayer: Warning - Avatar %d does not exist to destroy by player %d!\n", objectId, iObjectId);
  } else if (o->iOwnerId != iObjectId) {
    DebugPrintf("CPlayer: Warning - Avatar %d is not controlled by player %d to destroy!\n", objectId, iObjectId);
  } else {
    damage->OnDestroyed();
  }
}

// False means the message could not be read as one for a player or is of a kind not handled here.
// Most handlers answer true even when the request itself failed, as with a refused avatar.
bool CPlayer::HandleMessage(int32_t senderConnection, const GameMessage* message) {
  SessionMessageView v;
  if (ReadSessionMessage(message, SessionRecipient::Player, v) != SessionRead::Ok) return false;
  switch (v.uKind) {
    case SessionKind::Refused:
      OnAvatarRefused(v.uReason);
      return true;
    case SessionKind::CreateState:
    case SessionKind::FullState:
      DebugPrintf("CPlayer: Handling Player State\n");
      return ApplyState(v);
    case SessionKind::ViewPosition:
      vViewPosition = v.vViewPosition;
      return true;
    case SessionKind::RequestAvatar:
      DebugPrintf("CPlayer: Handling Request Avatar\n");
      RequestAvatar(senderConnection, v);
      return true;
    case SessionKind::NewAvatar:
      DebugPrintf("CPlayer: Handling New Avatar\n");
      OnNewAvatar(v.iObjectId);
      return true;
    case SessionKind::SwitchAvatar:
      DebugPrintf("CPlayer: Handling Switch Avatar\n");
      OnSwitchAvatar(v.iObjectId);
      return true;
    case SessionKind::DestroyAvatar:
      DebugPrintf("CPlayer: Handling Destroy Avatar\n");
      DestroyAvatar(v.iObjectId);
      return true;
    case SessionKind::ClientReady:
      OnClientReady();
      return true;
    default:
      return false;
  }
}

void CPlayer::HandleInput(const InputEvent& event) {
  // Fetched before the switch below, so the key press that changes avatars still goes to the one
  // that was current until then.
  CGameObject* avatar = GetCurrentAvatar();
  if (event.iAction == kActionPreviousAvatar) {
    SelectPreviousAvatar();
    SendSwitchAvatar();
  } else if (event.iAction == kActionNextAvatar) {
    SelectNextAvatar();
    SendSwitchAvatar();
  } else if (event.iAction == kActionToggleRadar) {
    CSessionManager* sm = GetSessionManager(GetGameWorld());
    if (CRadarClient* radar = sm ? sm->GetRadarClient() : nullptr) radar->bShown = radar->bShown ? 0 : 1;
  }
  if (avatar) avatar->HandleInput(event);
}

// The order of the steps matters: view position and radar keys work in any session state, the
// disconnect timer runs even when the session is not running, and only then does state traffic
// follow.
void CPlayer::Update(float seconds) {
  CGameWorld* w = GetGameWorld();
  CSessionManager* sm = GetSessionManager(w);
  if (!w || !sm) return;
  const bool local = sm->iLocalPlayerId == iObjectId;
  if (local)
    if (CGenericCam* cam = w->GetCurrentCamera()) vViewPosition = cam->view.view.origin;

  CRadarClient* radar = sm->GetRadarClient();
  if (w->GetNetworkMode() != NetworkMode::Server && radar && radar->iKeysReadInPass != w->iUpdateCount) {
    // Every player updates, but the keys act once per object pass.
    radar->iKeysReadInPass = w->iUpdateCount;
    if (KeyDownOrPressed(plat::VKey::Subtract)) radar->ScaleRange(1.05f);
    if (KeyDownOrPressed(plat::VKey::Add)) radar->ScaleRange(0.95f);
  }

  if (bDisconnected) {
    fDisconnectTimer += seconds;
    if (fDisconnectTimer > kDisconnectSeconds) Destroy();
    // A disconnected player gets no further updates while its time runs out.
    return;
  }
  if (sm->GetState() != SessionState::Running) return;
  // The server sends to each ready player except its own local one, while a client reports only
  // for its local player. Other network modes send nothing here.
  if (w->GetNetworkMode() == NetworkMode::Server) {
    if (bReady && !local) SendUpdates(seconds);
  } else if (w->GetNetworkMode() == NetworkMode::Client && local) {
    if (rounds.ClientUpdateDue(seconds)) SendClientUpdate();
  }
}

void CPlayer::SendUpdates(float seconds) {
  CGameWorld* w = GetGameWorld();
  if (!w) return;
  rounds.SendUpdates(seconds, {iObjectId, iConnectionId, bDisconnected != 0, GetCurrentAvatarId()}, *w,
                     GetSessionUpdateHost());
}

// Does no timing of its own; Update calls it only when ClientUpdateDue says an update is due.
void CPlayer::SendClientUpdate() {
  CGameWorld* w = GetGameWorld();
  if (w) CUpdateRounds::SendClientUpdate(*w, iObjectId, GetCurrentAvatar(), GetSessionUpdateHost());
}
