#pragma once
// The session manager: always object 1 of the world. It owns the session's
// state, its team table (ascending IDs; a team's index is its position,
// index 0 the neutral team) and player list, answers the session messages
// (joins, texts, team switches, state changes), keeps the radar, and holds
// the one on-screen message layer. Every message to it is addressed to ID
// 1; in the local mode each one comes straight back to this world.
//
// It is also what a server checks its peers' messages against: made, it
// becomes the sender authority of the servers made from then on and of the
// world's server, if there is one; deleted, it withdraws from both.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "session/Radar.h"
#include "session/SessionSettings.h"
#include "session/transport/SenderAuthority.h"
#include "world/GameObject.h"
#include "world/SessionService.h"

class CGameWorld;
class CMessageManager;
class CPlayer;
class CTeam;
struct SessionMessageView;
struct CameraView;

// A part a running session steps each update with the current camera's
// view: the aim-target tracker of the objects layer. Its owner, the session
// manager, deletes it with itself.
class CSessionTracker {
public:
  virtual ~CSessionTracker() = default;
  virtual void Update(float seconds, const CameraView& view) = 0;
};

enum class SessionState : int32_t { Initial = 0, Waiting = 1, Paused = 2, Running = 3, GameOver = 4, Ending = 5 };

class CSessionManager : public CGameObject, public CSessionService, public CSenderAuthority {
public:
  static constexpr int kObjectType = 1;
  static constexpr int32_t kObjectId = 1;
  static constexpr float kResendInterval = 0.5f;
  static constexpr float kRadarInterval = 1.0f;

  // Reuses the message layer a previous session made (its lines emptied),
  // or makes it and pushes it on top of the world's layers.
  CSessionManager();
  ~CSessionManager() override;
  const char* GetName() const override;
  bool HandleMessage(int32_t senderConnection, const GameMessage* message) override;
  // The session's step: only while running.
  void Update(float seconds) override;
  virtual void RequestTeamSwitch(int32_t playerId, int32_t teamId);
  virtual void SendVictory();

  // Creates the teams (the first named "Neutral"), a new radar map, takes
  // the settings and enters waiting, paused or running.
  void StartSession(SessionSettings settings);
  void EnterRunning();
  void EnterPaused();
  void EnterWaiting();
  void EndSession();
  // Fills the caller's recap (23 bytes or more) with the match result and
  // the states of teams 0 to 2 where this world decides them, and keeps a
  // copy for peers that join later.
  void EndGame(GameMessage* recap);

  void SendJoinRequest(const char* name, uint32_t rate, uint32_t teamIndex);
  void SendTextMessage(int32_t addressee, uint8_t scope, const char* text);

  // CSessionService.
  bool IsTeamId(int32_t objectId) const override;
  bool IsTeamObject(const CGameObject& object) const override;
  bool IsPlayerObject(const CGameObject& object) const override;
  CGameObject* GetLocalPlayerAvatar() const override;
  // Marks the lost connection's players disconnected and tells everyone.
  void OnPlayerDisconnected(int32_t connectionId) override;
  // The keys of the players a send to all peers reaches: connected, not
  // left out of broadcasts, with a key of a peer, not the local player.
  bool CollectBroadcastKeys(std::vector<int32_t>& keys) const override;
  int32_t GetPlayerConnectionKey(const CGameObject& player) const override;

  // CSenderAuthority. None of them allocates.
  // The player has that key and is still connected.
  bool IsPlayerOf(int32_t connectionKey, int32_t playerId) const override;
  // A connected player of that key has the object in its controlled list.
  bool ControlsObject(int32_t connectionKey, int32_t objectId) const override;
  bool IsPlayerObject(int32_t objectId) const override;
  bool IsTeamObject(int32_t objectId) const override;

  CPlayer* GetLocalPlayer() const;
  void SetLocalPlayerId(int32_t id) { iLocalPlayerId = id; }
  int32_t GetTeamId(int index) const;
  CTeam* GetTeam(int index) const;
  int GetTeamIndex(int32_t teamId) const;
  // The team with that ID, checked to be one of the session's.
  CTeam* GetTeamObject(int32_t teamId) const;
  size_t GetTeamCount() const { return viTeams.size(); }
  CPlayer* FindPlayerByAvatar(int32_t objectId) const;
  // ARGB; teams past the table and unknown teams at half brightness.
  uint32_t GetTeamColour(int32_t teamId) const;
  void AddTeam(int32_t teamId);
  void AddPlayer(int32_t playerId);
  void RemovePlayer(int32_t playerId);
  // Remote players that are still connected.
  int ComputeUpdateShare() const;
  // The least-loaded team other than the neutral one (lowest index on a
  // tie); team ID 0 with only the neutral team.
  int32_t PickTeamForJoin() const;

  SessionState GetState() const { return state; }
  const SessionSettings& GetSettings() const { return settings; }
  RadarContactMap* GetRadarMap() const { return pRadarMap.get(); }
  CRadarClient* GetRadarClient() const { return pRadarClient.get(); }
  CMessageManager* GetMessageLayer() const { return pMessageLayer; }
  const std::vector<uint8_t>& GetKeptRecap() const { return vKeptRecap; }

  // What the script triggers of the world objects do each running step;
  // set at start-up by the layer that has them.
  using TriggerUpdateFn = void (*)(float seconds);
  static void SetTriggerUpdate(TriggerUpdateFn update);
  // The optional aim-target tracker each session manager makes and owns;
  // set at start-up by the layer that has it (null: none is made).
  using TrackerFactoryFn = CSessionTracker* (*)();
  static void SetTrackerFactory(TrackerFactoryFn factory);
  CSessionTracker* GetTracker() const { return pTracker.get(); }

  std::vector<int32_t> viPlayers;
  std::vector<int32_t> viTeams;
  int32_t iLocalPlayerId = -1;
  int32_t iVictoryTeamId = -1;
  int32_t iMatchResult = 0;
  float fResendTimer = 0.0f;
  float fRadarTimer = 0.0f;

private:
  // message: the join request's own bytes, for its password field.
  void HandleJoin(int32_t sender, const GameMessage* message, const SessionMessageView& join);
  // Every remote player's connection carries everything again.
  void ResumeRemotePeers();
  void OnLocalPlayerId(int32_t id);
  void OnGameInfo(const SessionMessageView& info);
  void HandleTeamSwitch(const SessionMessageView& request);
  void OnTextMessage(int32_t sender, const SessionMessageView& text);
  void RouteTextMessage(int32_t addressee, uint8_t scope, const char* text);
  void ShowText(const char* text);
  void UpdateRadar(float seconds);
  void ResendChangedObjects(float seconds);
  void SendStateMessage(int32_t destination, uint8_t kind);

  SessionState state = SessionState::Initial;
  SessionSettings settings;
  std::vector<uint8_t> vKeptRecap;
  std::unique_ptr<RadarContactMap> pRadarMap;
  std::unique_ptr<CRadarClient> pRadarClient;
  std::vector<RadarContact> vRadarEntries;  // reused by every radar round
  std::vector<int32_t> viResendIds;         // reused by every resend round
  CMessageManager* pMessageLayer = nullptr;
  std::unique_ptr<CSessionTracker> pTracker;
};

// The world's object 1 as the session manager, or null.
CSessionManager* GetSessionManager(const CGameWorld* world);
