/*
 * Runs the session: it creates the teams, moves between session states, answers joins, team
 * switches and texts, and sends out radar lists and changed objects. Messages enter through
 * HandleMessage, which passes each kind to its handler, and replies leave through the Send helper.
 * A server announces its state changes to all peers, and a receiver enters the same state by
 * handling the announcement. Teams and players are held as object IDs and looked up at each use,
 * so a null result is an ordinary case. StartSession supplies the settings that joins are checked
 * against.
 */
#include "session/SessionManager.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

#include "core/ByteStream.h"
#include "core/DebugLog.h"
#include "session/MessageManager.h"
#include "session/Player.h"
#include "session/SessionMessages.h"
#include "session/SessionTransport.h"
#include "session/Team.h"
#include "session/transport/NetServer.h"
#include "session/transport/PasswordCheck.h"
#include "session/transport/TransportFactory.h"
#include "world/GameMessage.h"
#include "world/GameWorld.h"
#include "world/camera/GenericCam.h"

namespace {

// Where the password field of a join request starts.
constexpr size_t kJoinPasswordOffset = 47;

// Both hooks are shared by all managers. The tracker factory is read only in the constructor, so
// setting it later does not change an existing manager; the trigger hook is read at every running
// step.
CSessionManager::TriggerUpdateFn gTriggerUpdate = nullptr;
CSessionManager::TrackerFactoryFn gTrackerFactory = nullptr;

constexpr uint32_t kTeamColours[8] = {0xFF808080u, 0xFF0000FFu, 0xFFFF0000u, 0xFF00FF00u,
                                      0xFFFFFF00u, 0xFFFF00FFu, 0xFF00FFFFu, 0xFFFF8080u};

// Without a world or a message nothing is sent, so callers may pass a builder's result unchecked.
void Send(int32_t destination, GameMessage* m, bool critical = true) {
  CGameWorld* w = GetGameWorld();
  if (w && m) w->SendMessage(destination, m, true, critical);
}

// Keeps at most 31 characters and stops at an embedded zero byte: a 40-character name loses its
// last 9.
std::string Cut(const std::string& s) { return s.substr(0, strnlen(s.c_str(), 31)); }

}  // namespace

void CSessionManager::SetTriggerUpdate(TriggerUpdateFn update) { gTriggerUpdate = update; }
void CSessionManager::SetTrackerFactory(TrackerFactoryFn factory) { gTrackerFactory = factory; }

CSessionManager::CSessionManager() : CGameObject(-1, GameObjectFlags::Networked | GameObjectFlags::UpdatedLocal) {
  SetSenderAuthority(this);
  if (gTrackerFactory) pTracker.reset(gTrackerFactory());
  CGameWorld* world = GetGameWorld();
  if (CNetServer* server = world ? dynamic_cast<CNetServer*>(world->GetNetTransport()) : nullptr)
    server->SetSenderAuthority(this);
  // The destructor does not delete the message layer, so a later manager can find one already in
  // place. It takes that one over and returns before a second layer is pushed.
  if (CMessageManager* existing = CMessageManager::GetInstance()) {
    pMessageLayer = existing;
    existing->RefreshLines();
    return;
  }
  CGameWorld* w = GetGameWorld();
  if (!w) return;
  pMessageLayer = new CMessageManager;
  w->PushLayer(pMessageLayer);
  w->SetMessageLayer(pMessageLayer);
}

// A registration is withdrawn only while it still points at this manager, so destroying an old
// manager leaves a newer one's registration alone.
CSessionManager::~CSessionManager() {
  // The world deletes its objects before it closes its transport.
  if (GetSenderAuthority() == this) SetSenderAuthority(nullptr);
  CGameWorld* world = GetGameWorld();
  CNetServer* server = world ? dynamic_cast<CNetServer*>(world->GetNetTransport()) : nullptr;
  if (server && server->GetSenderAuthority() == this) server->SetSenderAuthority(nullptr);
}

const char* CSessionManager::GetName() const { return "<Session Manager>"; }

CSessionManager* GetSessionManager(const CGameWorld* world) {
  return world ? dynamic_cast<CSessionManager*>(world->FindObject(CGameWorld::kSessionManagerId)) : nullptr;
}

// ---- Starting and states -------------------------------------------------

void CSessionManager::StartSession(SessionSettings s) {
  CGameWorld* w = GetGameWorld();
  // The loop does not enter the new IDs in viTeams itself; AddTeam is the method that puts them
  // there, in order.
  for (int i = 0; w && i < s.iTeamCount; ++i) {
    CGameObject* o = w->CreateObjectByType(CTeam::kObjectType);
    CTeam* team = dynamic_cast<CTeam*>(o);
    // A null or an object of another type stops the loop, and the remaining indices are not tried.
    // The session still starts with the teams made so far.
    if (!team) {
      DebugPrintf("SessionManager: the factory made no team for index %d.\n", i);
      delete o;
      break;
    }
    if (i == 0) {
      team->SetTeamName("Neutral");
      team->uFlags |= GameObjectFlags::Changed;
    }
    // The index is set before CreateObjectLocal hands the team to the world, so the world receives
    // it complete.
    team->iTeamIndex = i;
    w->CreateObjectLocal(team, -1);
  }
  // An earlier map is replaced with all its records, so contacts have to be inserted after this
  // point to appear.
  pRadarMap = std::make_unique<RadarContactMap>();
  // The argument is moved from here: the team loop has to stay above this line, and the code below
  // reads the member instead.
  settings = std::move(s);
  settings.sName = Cut(settings.sName);
  settings.sPassword = Cut(settings.sPassword);
  iMatchResult = 0;
  iVictoryTeamId = -1;
  fRadarTimer = 0.0f;
  // Waiting wins when both start flags are set. The state is entered last, because on a server
  // that also announces it to the peers.
  if (settings.bStartWaiting)
    EnterWaiting();
  else if (settings.bStartPaused)
    EnterPaused();
  else
    EnterRunning();
}

// The kind picks the initialiser. A kind without a case of its own becomes an end-session message,
// which is how EndSession gets its message.
void CSessionManager::SendStateMessage(int32_t destination, uint8_t kind) {
  CGameWorld* w = GetGameWorld();
  GameMessage* m = w ? w->AllocMessage(SessionSize::Bare) : nullptr;
  if (!m) return;
  switch (kind) {
    case SessionKind::Start: InitStartSessionMessage(m); break;
    case SessionKind::Pause: InitPauseSessionMessage(m); break;
    case SessionKind::Waiting: InitWaitingSessionMessage(m); break;
    default: InitEndSessionMessage(m); break;
  }
  Send(destination, m);
}

// Reached both from a local decision and from HandleMessage when an announcement arrives. The mode
// test keeps a client from announcing the state again; the paused and waiting versions work the
// same way.
void CSessionManager::EnterRunning() {
  DebugPrintf("SessionManager: Starting Session.\n");
  state = SessionState::Running;
  if (GetNetworkMode() == NetworkMode::Server) {
    DebugPrintf("SessionManager: Sending the Start Message to everyone.\n");
    SendStateMessage(MessageDestination::AllPeers, SessionKind::Start);
  }
}

void CSessionManager::EnterPaused() {
  DebugPrintf("SessionManager: Pausing Session.\n");
  state = SessionState::Paused;
  if (GetNetworkMode() == NetworkMode::Server) {
    DebugPrintf("SessionManager: Sending the Pause Message to everyone.\n");
    SendStateMessage(MessageDestination::AllPeers, SessionKind::Pause);
  }
}

void CSessionManager::EnterWaiting() {
  DebugPrintf("SessionManager: Starting in Waiting Mode\n");
  state = SessionState::Waiting;
  if (GetNetworkMode() == NetworkMode::Server) {
    DebugPrintf("SessionManager: Sending the Waiting Message to everyone.\n");
    SendStateMessage(MessageDestination::AllPeers, SessionKind::Waiting);
  }
}

// The recap is filled in place, so the caller has to pass writable bytes. With a null recap the
// state still changes to GameOver, but nothing is kept or sent.
void CSessionManager::EndGame(GameMessage* recap) {
  DebugPrintf("SessionManager: Ending Game.\n");
  state = SessionState::GameOver;
  if (!recap) return;
  const int32_t mode = GetNetworkMode();
  const uint16_t size = GetMessageSize(recap);
  // A client leaves the received fields as they are; any other mode writes its own result and team
  // states.
  if (mode != NetworkMode::Client) {
    // A recap shorter than its fields is kept as it is rather than written
    // past its end.
    if (size >= SessionSize::Recap) {
      uint8_t* p = MessageBytes(recap);
      WriteU32(p + 7, static_cast<uint32_t>(iMatchResult));
      for (int i = 0; i < 3; ++i) {
        CTeam* t = GetTeam(i);
        // The states of teams 0, 1 and 2 go to offsets 11, 15 and 19, and a missing team is
        // written as 0.
        WriteU32(p + 11 + 4 * i, static_cast<uint32_t>(t ? t->iTeamState : 0));
      }
    } else {
      DebugPrintf("SessionManager: recap of %d bytes is too short for its fields.\n", size);
    }
  }
  // Kept so that HandleJoin can send it to a player who joins after the end. The copy is taken
  // once the fields are written, so late joiners get the same values as everyone else.
  vKeptRecap.assign(MessageBytes(recap), MessageBytes(recap) + size);
  if (mode == NetworkMode::Server) {
    DebugPrintf("SessionManager: Sending End Game Message.\n");
    // Peers that joined but have not reported ready are still suspended, so they are resumed
    // before the recap goes out.
    ResumeRemotePeers();
    Send(MessageDestination::AllPeers, recap);
  }
}

void CSessionManager::ResumeRemotePeers() {
  CGameWorld* w = GetGameWorld();
  if (!GetServerTransport(w)) return;
  // The local player and players on the Self connection are passed over; HandleJoin does not
  // suspend a Self sender either.
  for (int32_t id : viPlayers) {
    CPlayer* p = dynamic_cast<CPlayer*>(w->FindObject(id));
    if (p && id != iLocalPlayerId && p->iConnectionId != MessageDestination::Self) ResumePeer(w, p->iConnectionId);
  }
}

void CSessionManager::EndSession() {
  DebugPrintf("SessionManager: Ending Session.\n");
  state = SessionState::Ending;
  if (GetNetworkMode() == NetworkMode::Server) {
    DebugPrintf("SessionManager: Sending Ending Session Message.\n");
    // As in EndGame, suspended peers are resumed before the message is sent.
    ResumeRemotePeers();
    SendStateMessage(MessageDestination::AllPeers, SessionKind::EndSession);
  }
}

// ---- Messages ------------------------------------------------------------

bool CSessionManager::HandleMessage(int32_t sender, const GameMessage* message) {
  SessionMessageView v;
  // False tells the caller that the message was not handled: it did not read as a session manager
  // message, or its kind has no case below.
  if (ReadSessionMessage(message, SessionRecipient::SessionManager, v) != SessionRead::Ok) return false;
  switch (v.uKind) {
    case SessionKind::Text:
      OnTextMessage(sender, v);
      return true;
    case SessionKind::Join:
      HandleJoin(sender, message, v);
      return true;
    case SessionKind::PlayerId:
      OnLocalPlayerId(v.iObjectId);
      return true;
    case SessionKind::RadarList:
      // The radar client is made in OnLocalPlayerId, so a list that arrives before the player ID
      // is dropped.
      if (pRadarClient)
        pRadarClient->SetContacts(v.pEntries, v.uCount);
      else
        DebugPrintf("CSessionManager: No Radar Client!\n");
      return true;
    case SessionKind::Start:
      EnterRunning();
      return true;
    case SessionKind::Pause:
      EnterPaused();
      return true;
    case SessionKind::Waiting:
      EnterWaiting();
      return true;
    case SessionKind::Recap: {
      // Filled in a copy: the received bytes are not ours to write.
      std::vector<uint8_t> copy(MessageBytes(message), MessageBytes(message) + v.uSize);
      // EndGame keeps a copy of its own, so this one may end with the block.
      EndGame(AsMessage(copy.data()));
      return true;
    }
    case SessionKind::GameInfo:
      OnGameInfo(v);
      return true;
    case SessionKind::TeamSwitch:
      HandleTeamSwitch(v);
      return true;
    case SessionKind::EndSession:
      EndSession();
      return true;
    default:
      return false;
  }
}

// Team index 0 asks for no particular team; HandleJoin then picks one.
void CSessionManager::SendJoinRequest(const char* name, uint32_t rate, uint32_t teamIndex) {
  Send(MessageDestination::Self, BuildJoinRequest(teamIndex, rate, name));
}

// Finds the least loaded team, leaving out index 0, the neutral one. The load is the member count
// plus the players who control nothing yet: 3 members and 1 such player make 4, so a team with
// just 3 members is preferred. Equal loads go to the lower index, and the result is 0 when no team
// is found.
int32_t CSessionManager::PickTeamForJoin() const {
  int32_t best = 0;
  size_t bestLoad = 0;
  for (int i = 1; i < static_cast<int>(viTeams.size()); ++i) {
    CTeam* t = GetTeam(i);
    if (!t) continue;
    size_t load = t->GetMemberCount();
    for (size_t n = 0; n < t->GetPlayerCount(); ++n)
      if (CPlayer* p = t->GetPlayer(n); p && p->viControlledObjects.empty()) ++load;
    if (best == 0 || load < bestLoad) {
      best = t->iObjectId;
      bestLoad = load;
    }
  }
  return best;
}

void CSessionManager::HandleJoin(int32_t sender, const GameMessage* message, const SessionMessageView& join) {
  DebugPrintf("CSessionManager: Handling Player Join...\n");
  CGameWorld* w = GetGameWorld();
  if (!w) return;
  // The first failing check decides the reason, so a wrong password in a full session is answered
  // with WrongPassword. Here -1 means accepted, which requires refusal codes of 0 or more. The
  // limit is compared with all listed players, disconnected ones included.
  int reason = -1;
  if (!settings.bAcceptingJoins)
    reason = JoinRefusal::NotAccepting;
  else if (settings.bPasswordRequired &&
           !PasswordsMatch(reinterpret_cast<const char*>(MessageBytes(message)) + kJoinPasswordOffset,
                           settings.sPassword.c_str()))
    reason = JoinRefusal::WrongPassword;
  else if (settings.iMaxPlayers <= static_cast<int32_t>(viPlayers.size()))
    reason = JoinRefusal::Full;
  if (reason >= 0) {
    Send(sender, BuildRefusal(kObjectId, static_cast<uint16_t>(reason)));
    return;
  }

  // An index of 0 leaves -1, and so does one past the list, such as 5 with three teams; either way
  // PickTeamForJoin decides. Values too large for an int are turned into -1 before the conversion.
  int32_t teamId = -1;
  if (join.uTeamIndex != 0) teamId = GetTeamId(join.uTeamIndex > 0x7FFFFFFFu ? -1 : static_cast<int>(join.uTeamIndex));
  if (settings.bAutoTeam || teamId == -1) teamId = PickTeamForJoin();

  CGameObject* o = w->CreateObjectByType(CPlayer::kObjectType);
  CPlayer* player = dynamic_cast<CPlayer*>(o);
  if (!player) {
    DebugPrintf("CSessionManager: the factory made no player for the join.\n");
    delete o;
    return;
  }
  player->Setup(join.szName, teamId, sender, join.uRate);
  // The name is copied before CreateObjectLocal takes the player over; from then on only the ID
  // and this copy are used.
  const std::string name = player->sName;
  const bool server = w->GetNetworkMode() == NetworkMode::Server;
  // The existing objects are sent before the new player enters the world, and the player's ID
  // follows after that. The peer looks its player up as soon as the ID arrives, so this order
  // matters.
  if (server && sender != MessageDestination::Self) player->SendReliableState();
  int32_t id = w->CreateObjectLocal(player, -1);
  if (id <= 0) return;
  Send(sender, BuildObjectIdMessage(kObjectId, SessionKind::PlayerId, id));
  DebugPrintf("Sending New Player ID Message to Player %s, ID = %d\n", name.c_str(), id);

  // The newcomer missed the announcement of the current state, so it is told individually, before
  // its connection is suspended below.
  switch (state) {
    case SessionState::Paused:
      DebugPrintf("Sending Session Paused Message to new person.\n");
      SendStateMessage(sender, SessionKind::Pause);
      break;
    case SessionState::Running:
      DebugPrintf("Sending Session Running Message to new person.\n");
      SendStateMessage(sender, SessionKind::Start);
      break;
    case SessionState::GameOver:
      DebugPrintf("Sending recap Message to new person.\n");
      // Nothing is sent when no recap was kept. The message goes out from a copy, so that the kept
      // bytes stay unchanged for the next joiner.
      if (vKeptRecap.size() >= SessionSize::Bare) {
        std::vector<uint8_t> copy = vKeptRecap;
        Send(sender, AsMessage(copy.data()));
      }
      break;
    case SessionState::Waiting:
      DebugPrintf("Sending Session Waiting Message to new person.\n");
      SendStateMessage(sender, SessionKind::Waiting);
      break;
    case SessionState::Ending:
      DebugPrintf("Sending Session over Message to new person.\n");
      SendStateMessage(sender, SessionKind::EndSession);
      break;
    case SessionState::Initial:
      break;
  }
  // Until it reports ready (or the game ends) the new peer gets only what
  // must arrive.
  if (server && sender != MessageDestination::Self) SuspendPeer(w, sender);
}

void CSessionManager::OnLocalPlayerId(int32_t id) {
  // Only the initial state is replaced; a state already set by an earlier message stays.
  if (state == SessionState::Initial) state = SessionState::Waiting;
  CGameWorld* w = GetGameWorld();
  CPlayer* p = w ? dynamic_cast<CPlayer*>(w->FindObject(id)) : nullptr;
  if (p)
    DebugPrintf("Received Local Player ID = %d, Player = %s\n", id, p->sName.c_str());
  else
    DebugPrintf("Received Local Player ID = %d, but Player Object Is Not Here!", id);
  // The ID is stored even when the player object has not arrived yet; GetLocalPlayer answers null
  // until it does.
  iLocalPlayerId = id;
  if (!pRadarClient) pRadarClient = std::make_unique<CRadarClient>();
}

void CSessionManager::OnGameInfo(const SessionMessageView& info) {
  CGameWorld* w = GetGameWorld();
  if (!w) return;
  bool ok;
  // An empty block is still passed on, as null with length 0, so the world gets the call in both
  // cases.
  if (info.iInfoLength > 0) {
    ok = w->SetGameSettings(info.pInfo, info.iInfoLength);
  } else {
    DebugPrintf("CSessionManager: Recived zero length GameInfo.\n");
    ok = w->SetGameSettings(nullptr, 0);
  }
  if (!ok) DebugPrintf("CSessionManager: Error setting Game Info.\n");
}

// The request has the announce flag set, which makes the handling side tell everyone and pass the
// switch on.
void CSessionManager::RequestTeamSwitch(int32_t playerId, int32_t teamId) {
  Send(MessageDestination::Self, BuildTeamSwitch(playerId, teamId, true));
}

void CSessionManager::HandleTeamSwitch(const SessionMessageView& request) {
  CGameWorld* w = GetGameWorld();
  if (!w) return;
  const int32_t playerId = request.iPlayerId, teamId = request.iTeamId;
  CPlayer* player = dynamic_cast<CPlayer*>(w->FindObject(playerId));
  if (!player) {
    SendTextMessage(playerId, TextScope::Player, "Error switching teams!\n");
    return;
  }
  CTeam* oldTeam = player->GetTeam();
  // A switch to the player's present team ends here, with no text and no change.
  if (oldTeam && oldTeam->iObjectId == teamId) return;
  CTeam* newTeam = dynamic_cast<CTeam*>(w->FindObject(teamId));
  if (!newTeam) {
    SendTextMessage(playerId, TextScope::Player, "Error switching teams!\n");
    return;
  }
  // A limit of -1 means no limit; with a limit of 4, a team that has 4 players refuses the fifth.
  // The count is made signed so that the comparison with the limit is a signed one.
  if (newTeam->iPlayerLimit != -1 && static_cast<int64_t>(newTeam->GetPlayerCount()) >= newTeam->iPlayerLimit) {
    SendTextMessage(playerId, TextScope::Player, "Sorry, the requested team is full.\n");
    return;
  }
  // The current avatar moves along with the player; for other objects the player controls, this
  // method does nothing itself. A player without an avatar switches alone.
  CGameObject* avatar = player->GetCurrentAvatar();
  if (oldTeam) {
    oldTeam->RemovePlayer(playerId);
    if (avatar) oldTeam->RemoveMember(avatar->iObjectId);
  }
  newTeam->AddPlayer(playerId);
  if (avatar) newTeam->AddMember(avatar->iObjectId);
  // The flag makes ResendChangedObjects send the new state at one of the server's next rounds.
  player->uFlags |= GameObjectFlags::Changed;
  player->SetOwnerBelowTeam(teamId);
  if (avatar) {
    avatar->uFlags |= GameObjectFlags::Changed;
    avatar->SetOwnerBelowTeam(teamId);
  }
  if (request.bAnnounce) {
    char text[128];
    // Long names are cut to fit: at most 127 characters and the closing zero are written.
    std::snprintf(text, sizeof text, "%s has just switched teams to %s.\n", player->sName.c_str(),
                  newTeam->sTeamName.c_str());
    SendTextMessage(0, TextScope::Everyone, text);
    // The peers get the switch with the announce flag off, so their HandleTeamSwitch makes the
    // same change without passing it on again.
    Send(MessageDestination::AllPeers, BuildTeamSwitch(playerId, teamId, false));
  }
}

void CSessionManager::SendTextMessage(int32_t addressee, uint8_t scope, const char* text) {
  RouteTextMessage(addressee, scope, text);
}

void CSessionManager::RouteTextMessage(int32_t addressee, uint8_t scope, const char* text) {
  CGameWorld* w = GetGameWorld();
  if (!w || !text) return;
  const int32_t mode = w->GetNetworkMode();
  // Built again for every send: a local delivery may reuse the buffer.
  auto sendTo = [&](int32_t destination) { Send(destination, BuildTextMessage(addressee, scope, text)); };
  // A client does not work out the recipients; it sends the text once, with its addressee and
  // scope.
  if (mode == NetworkMode::Client) {
    sendTo(MessageDestination::Self);
    return;
  }
  switch (scope) {
    case TextScope::Team: {
      CTeam* team = GetTeamObject(addressee);
      if (!team) break;
      for (size_t i = 0; i < team->GetPlayerCount(); ++i)
        if (CPlayer* p = team->GetPlayer(i)) sendTo(p->iConnectionId);
      break;
    }
    case TextScope::Everyone:
      // The local mode has no peers, so there the text goes only to this machine.
      if (mode != NetworkMode::Local) sendTo(MessageDestination::AllPeers);
      sendTo(MessageDestination::Self);
      break;
    case TextScope::Player: {
      CPlayer* p = dynamic_cast<CPlayer*>(w->FindObject(addressee));
      if (!p) {
        // Nobody to address; in the local mode the text still shows here.
        if (mode == NetworkMode::Local) sendTo(MessageDestination::Self);
        else DebugPrintf("CSessionManager: no player %d to send a text to.\n", addressee);
        break;
      }
      // Outside the local mode a disconnected player, or one with connection 0, gets nothing.
      if (mode == NetworkMode::Local || (!p->bDisconnected && p->iConnectionId != 0)) sendTo(p->iConnectionId);
      break;
    }
    default:
      break;
  }
}

void CSessionManager::OnTextMessage(int32_t sender, const SessionMessageView& text) {
  // A server routes a text from any sender other than -1 to its addressees; in every other case
  // the text is shown on this machine.
  if (GetNetworkMode() == NetworkMode::Server && sender != -1) {
    // The text lives in the message buffer that routing builds into.
    const std::string copy = text.pText;
    RouteTextMessage(text.iAddressee, text.uScope, copy.c_str());
    return;
  }
  ShowText(text.pText);
}

void CSessionManager::ShowText(const char* text) {
  if (pMessageLayer) pMessageLayer->SetLineText(text, 0);
}

void CSessionManager::OnPlayerDisconnected(int32_t connectionId) {
  CGameWorld* w = GetGameWorld();
  if (!w) return;
  // The loop runs over a copy, so it stays valid if Disconnect or the text's delivery changes
  // viPlayers. It goes through the whole list, because several players may share a connection.
  const std::vector<int32_t> players = viPlayers;
  for (int32_t id : players) {
    CPlayer* p = dynamic_cast<CPlayer*>(w->FindObject(id));
    if (!p || p->iConnectionId != connectionId) continue;
    p->Disconnect();
    char text[96];
    std::snprintf(text, sizeof text, "Player %s has left the game.\n", p->sName.c_str());
    SendTextMessage(0, TextScope::Everyone, text);
  }
}

void CSessionManager::SendVictory() {
  CGameWorld* w = GetGameWorld();
  // A winner already recorded blocks a second victory until StartSession resets it to -1.
  if (!w || w->GetNetworkMode() == NetworkMode::Client || iVictoryTeamId != -1 || viTeams.size() < 2) return;
  CTeam* winner = nullptr;
  // The neutral team at index 0 does not count. With teams 1 and 3 defeated, team 2 wins; a second
  // undefeated team ends the search without a winner. When there is just one team besides the
  // neutral one, it wins as long as it is not defeated.
  for (int i = 1; i < static_cast<int>(viTeams.size()); ++i) {
    CTeam* t = GetTeam(i);
    if (!t || t->iTeamState == TeamState::Defeated) continue;
    if (winner) return;
    winner = t;
  }
  if (!winner) return;
  iVictoryTeamId = winner->iObjectId;
  DebugPrintf("CSessionManager: Sending Victory Message!\n");
  for (size_t i = 0; i < winner->GetPlayerCount(); ++i)
    if (CPlayer* p = winner->GetPlayer(i)) Send(p->iConnectionId, BuildBareMessage(winner->iObjectId, SessionKind::Victorious));
}

// ---- Queries -------------------------------------------------------------

CPlayer* CSessionManager::GetLocalPlayer() const {
  CGameWorld* w = GetGameWorld();
  return (w && iLocalPlayerId >= 0) ? dynamic_cast<CPlayer*>(w->FindObject(iLocalPlayerId)) : nullptr;
}

// Answers -1 for an index outside the list, which GetTeam turns into null.
int32_t CSessionManager::GetTeamId(int index) const {
  return (index >= 0 && static_cast<size_t>(index) < viTeams.size()) ? viTeams[static_cast<size_t>(index)] : -1;
}

CTeam* CSessionManager::GetTeam(int index) const {
  int32_t id = GetTeamId(index);
  CGameWorld* w = GetGameWorld();
  return (id != -1 && w) ? dynamic_cast<CTeam*>(w->FindObject(id)) : nullptr;
}

// The index is the position in the list that AddTeam keeps in ascending ID order, so it can shift
// when a lower ID is added later.
int CSessionManager::GetTeamIndex(int32_t teamId) const {
  auto it = std::find(viTeams.begin(), viTeams.end(), teamId);
  return it == viTeams.end() ? -1 : static_cast<int>(it - viTeams.begin());
}

CTeam* CSessionManager::GetTeamObject(int32_t teamId) const {
  CGameWorld* w = GetGameWorld();
  return w ? dynamic_cast<CTeam*>(w->FindObject(teamId)) : nullptr;
}

bool CSessionManager::IsTeamId(int32_t objectId) const {
  return std::find(viTeams.begin(), viTeams.end(), objectId) != viTeams.end();
}

bool CSessionManager::IsTeamObject(const CGameObject& object) const { return dynamic_cast<const CTeam*>(&object); }
bool CSessionManager::IsPlayerObject(const CGameObject& object) const {
  return dynamic_cast<const CPlayer*>(&object);
}

// Appends to the caller's list without clearing it. False means that there is no world; true with
// nothing appended means that there is no remote player to send to.
bool CSessionManager::CollectBroadcastKeys(std::vector<int32_t>& keys) const {
  CGameWorld* w = GetGameWorld();
  if (!w) return false;
  for (int32_t id : viPlayers) {
    const CPlayer* p = dynamic_cast<const CPlayer*>(w->FindObject(id));
    if (!p || p->bDisconnected || p->bNoBroadcast || id == iLocalPlayerId) continue;
    const int32_t key = p->iConnectionId;
    // These three values do not name a remote connection.
    if (key == 0 || key == CPlayer::kNoConnection || key == MessageDestination::Self) continue;
    keys.push_back(key);
  }
  return true;
}

int32_t CSessionManager::GetPlayerConnectionKey(const CGameObject& player) const {
  const CPlayer* p = dynamic_cast<const CPlayer*>(&player);
  return p ? p->iConnectionId : CPlayer::kNoConnection;
}

bool CSessionManager::IsPlayerOf(int32_t connectionKey, int32_t playerId) const {
  CGameWorld* w = GetGameWorld();
  const CPlayer* p = w ? dynamic_cast<const CPlayer*>(w->FindObject(playerId)) : nullptr;
  // A disconnected player does not match, even while its old connection number is still stored.
  return p && !p->bDisconnected && p->iConnectionId == connectionKey;
}

bool CSessionManager::ControlsObject(int32_t connectionKey, int32_t objectId) const {
  CGameWorld* w = GetGameWorld();
  if (!w) return false;
  for (int32_t id : viPlayers) {
    const CPlayer* p = dynamic_cast<const CPlayer*>(w->FindObject(id));
    if (!p || p->bDisconnected || p->iConnectionId != connectionKey) continue;
    // The whole list of controlled objects counts, not just the current avatar, and the search
    // goes on through other players on the same connection.
    const std::vector<int32_t>& list = p->viControlledObjects;
    if (std::find(list.begin(), list.end(), objectId) != list.end()) return true;
  }
  return false;
}

bool CSessionManager::IsPlayerObject(int32_t objectId) const {
  CGameWorld* w = GetGameWorld();
  return w && dynamic_cast<const CPlayer*>(w->FindObject(objectId)) != nullptr;
}

bool CSessionManager::IsTeamObject(int32_t objectId) const {
  CGameWorld* w = GetGameWorld();
  return w && dynamic_cast<const CTeam*>(w->FindObject(objectId)) != nullptr;
}

CGameObject* CSessionManager::GetLocalPlayerAvatar() const {
  CPlayer* p = GetLocalPlayer();
  return p ? p->GetCurrentAvatar() : nullptr;
}

CPlayer* CSessionManager::FindPlayerByAvatar(int32_t objectId) const {
  CGameWorld* w = GetGameWorld();
  if (!w) return nullptr;
  for (int32_t id : viPlayers) {
    CPlayer* p = dynamic_cast<CPlayer*>(w->FindObject(id));
    // The empty list is tested first because GetCurrentAvatarId answers 0 for it, which would
    // otherwise match an object ID of 0.
    if (p && !p->viControlledObjects.empty() && p->GetCurrentAvatarId() == objectId) return p;
  }
  return nullptr;
}

uint32_t CSessionManager::GetTeamColour(int32_t teamId) const {
  // Team ID 0 takes the first colour without a lookup. Indices above 7 wrap round and are
  // darkened: index 9 uses entry 1 with its three low bytes halved, 255 becoming 127, while the
  // top byte stays. An unknown team has index -1 and gets entry 7, also halved.
  const int index = teamId == 0 ? 0 : GetTeamIndex(teamId);
  const uint32_t colour = kTeamColours[static_cast<unsigned>(index) & 7u];
  if (index >= 0 && index <= 7) return colour;
  auto half = [&](int shift) {
    int v = static_cast<int>(static_cast<float>((colour >> shift) & 0xFF) * 0.5f);
    return static_cast<uint32_t>(std::clamp(v, 0, 255)) << shift;
  };
  return (colour & 0xFF000000u) | half(16) | half(8) | half(0);
}

void CSessionManager::AddTeam(int32_t teamId) {
  if (IsTeamId(teamId)) return;
  // The list stays sorted whatever order the IDs arrive in: adding 7 to 5 and 9 gives 5, 7, 9,
  // which moves 9 from index 1 to 2. Such a late arrival is logged.
  auto it = std::upper_bound(viTeams.begin(), viTeams.end(), teamId);
  if (it != viTeams.end()) DebugPrintf("CSessionMan: Received Team ID %d Out Of Order!\n", teamId);
  viTeams.insert(it, teamId);
}

void CSessionManager::AddPlayer(int32_t playerId) {
  // A repeated ID is ignored, so the loops over viPlayers visit each player once.
  if (std::find(viPlayers.begin(), viPlayers.end(), playerId) == viPlayers.end()) viPlayers.push_back(playerId);
}

void CSessionManager::RemovePlayer(int32_t playerId) {
  viPlayers.erase(std::remove(viPlayers.begin(), viPlayers.end(), playerId), viPlayers.end());
}

// Counts the connected players other than the local one. Unlike CollectBroadcastKeys it includes
// players with bNoBroadcast set.
int CSessionManager::ComputeUpdateShare() const {
  CGameWorld* w = GetGameWorld();
  int n = 0;
  for (int32_t id : viPlayers) {
    CPlayer* p = w ? dynamic_cast<CPlayer*>(w->FindObject(id)) : nullptr;
    if (p && !p->bDisconnected && p->iConnectionId != 0 && id != iLocalPlayerId) ++n;
  }
  return n;
}

// ---- The step --------------------------------------------------------------

void CSessionManager::Update(float seconds) {
  // Outside the running state the timers stand still and nothing is resent; Changed flags set
  // meanwhile stay set and are handled once the session runs again.
  if (state != SessionState::Running) return;
  if (gTriggerUpdate) gTriggerUpdate(seconds);
  UpdateRadar(seconds);
  if (pTracker) {
    CGameWorld* w = GetGameWorld();
    CGenericCam* cam = w ? w->GetCurrentCamera() : nullptr;
    if (cam) pTracker->Update(seconds, cam->view);
  }
  if (GetNetworkMode() == NetworkMode::Server) ResendChangedObjects(seconds);
}

void CSessionManager::UpdateRadar(float seconds) {
  // Counts the time since the last received list, which SetContacts sets back to 0, so it advances
  // at each step and not only when lists are due.
  if (pRadarClient) pRadarClient->AddTime(seconds);
  fRadarTimer += seconds;
  if (fRadarTimer <= kRadarInterval) return;
  // The excess over the interval is dropped, so a long step produces one list and no catching up.
  fRadarTimer = 0.0f;
  CGameWorld* w = GetGameWorld();
  if (!pRadarMap || !w) return;
  for (int32_t id : viPlayers) {
    CPlayer* p = dynamic_cast<CPlayer*>(w->FindObject(id));
    if (!p) continue;
    // The local player gets a list even with connection 0 or when marked as disconnected.
    if (!((!p->bDisconnected && p->iConnectionId != 0) || id == iLocalPlayerId)) continue;
    // BuildList appends, so without this each player would also receive the contacts of those
    // before it.
    vRadarEntries.clear();
    pRadarMap->BuildList(p, vRadarEntries);
    // Sent as not critical: the next round brings a complete new list anyway.
    Send(p->iConnectionId, BuildRadarList(vRadarEntries.data(), static_cast<uint32_t>(vRadarEntries.size())),
         false);
  }
}

void CSessionManager::ResendChangedObjects(float seconds) {
  fResendTimer += seconds;
  if (fResendTimer < kResendInterval) return;
  // The remainder is carried over, unlike in UpdateRadar. A step of 2.5 intervals leaves 1.5, so
  // the next step sends again and the average rate holds.
  fResendTimer -= kResendInterval;
  CGameWorld* w = GetGameWorld();
  if (!w) return;
  viResendIds.clear();
  // The IDs are collected first and each object is looked up again, so one that disappears during
  // the round is simply passed over.
  w->GetIdTable().CollectIds(viResendIds);
  for (int32_t id : viResendIds) {
    CGameObject* o = w->FindObject(id);
    if (!o || o->IsDead() || !(o->uFlags & GameObjectFlags::Changed)) continue;
    // Cleared before the message is built, so a change flagged during building or sending is kept
    // for the next round.
    o->uFlags &= ~GameObjectFlags::Changed;
    // An object that makes no message is passed over, and its flag stays cleared. The rest are
    // sent as critical unless they are marked NotCritical.
    if (GameMessage* m = o->MakeStateMessage(false))
      w->SendMessage(MessageDestination::AllPeers, m, true, (o->uFlags & GameObjectFlags::NotCritical) == 0);
  }
}
